/*
 * Sends the edit's click and change notifications only while its state allows them.
 */
#include "rilpack/ExtDBEdit.h"

namespace ril {

void TButtonEdit::ButtonClick() {
    if (FButtonEnabled && CanInteract() && OnButtonClick) OnButtonClick(this);
}

void TButtonEdit::LeechValue(bool) {}

void TButtonEdit::Change() {
    if (!ChangesMasked()) vcl::TCustomMaskEdit::Change();
}

}  // namespace ril
