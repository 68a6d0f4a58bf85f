/*
 * Adds one more code row to the inherited filter. KVR_CODE joins FFields in AfterConstruction, so
 * the loop of the inherited Init sets up its edit and only the caption is left to do here.
 */
#include "Mub2SorPack/frames/AuBuLineWoWoSpendingFilterFrame.h"

#include "Mub2SorPack/core/Budget_DM.h"

namespace mub2 {

void Tfr_AuBuLineWoWoSpendingFilter::ReadResource() {
    Tfr_AuBuLineWoWoSpendingFilter_Resource(*this);
}

void Tfr_AuBuLineWoWoSpendingFilter::AfterConstruction() {
    Tfr_AuBuLineWoWoSpendingAndKvrFilter::AfterConstruction();
    FFields.AddObject("KVR_CODE", new TLargeIntFieldDef(cmb_KVR, chk_KVR, ctCode));
}

void Tfr_AuBuLineWoWoSpendingFilter::Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
                                          vcl::TNotifyEvent AOnReference, bool AMultiSelect) {
    // Checked here as well, because BudgetDM is used before the inherited Init reaches its own
    // check.
    rtl::Assert(BudgetDM != nullptr, "BudgetDM");
    CaptionFilterRow(lbl_KVR, nullptr, nullptr, BudgetDM->GetProfileCoordCaption(cProfile, "KVR"), false);
    Tfr_AuBuLineWoWoSpendingAndKvrFilter::Init(AObj, std::move(AOnChanged), std::move(AOnReference),
                                               AMultiSelect);
}

}  // namespace mub2
