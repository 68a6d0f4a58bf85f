/*
 * Sends both write moments through WriteTyped, which clears Modified, so unchanged text is not
 * written twice.
 */
#include "mub_lib_rt/QvDBMemo.h"

namespace qv {

TQvDBMemo::TQvDBMemo(vcl::TComponent* AOwner) : TQvDBText<vcl::TMemo>(AOwner) {
    FDataLink.OnUpdateData = [this] { WriteTyped(); };
}

void TQvDBMemo::DoExit() {
    WriteTyped();
    vcl::TMemo::DoExit();
}

}  // namespace qv
