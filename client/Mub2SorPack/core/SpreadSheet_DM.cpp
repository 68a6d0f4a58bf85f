/*
 * Ties the module to the global SpreadSheetDM and leaves the reading of its resource to
 * TSpreadSheetDM_Resource.
 */
#include "Mub2SorPack/core/SpreadSheet_DM.h"

namespace mub2 {

TSpreadSheetDM* SpreadSheetDM = nullptr;

TSpreadSheetDM::TSpreadSheetDM(vcl::TComponent* AOwner) : sor::TStdCachedDM(AOwner) {}

TSpreadSheetDM::~TSpreadSheetDM() {
    if (SpreadSheetDM == this) SpreadSheetDM = nullptr;
}

void TSpreadSheetDM::ReadResource() {
    TSpreadSheetDM_Resource(*this);
}

}  // namespace mub2
