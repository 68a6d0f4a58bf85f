/*
 * Registers four integer fields over the panel's edits and boxes, then binds the panel to a client
 * object. AfterConstruction fills FFields and Init walks that same list, so a field must be
 * registered before Init to get its pick handler, mask or multi-select parameter. Changes travel
 * from FieldChanged through FNotifier to the owner, and picks into code edits pass through
 * cmb_RefToEdit.
 */
#include "Mub2SorPack/frames/AuBuLineWoWoSpendingAndKvrFilterFrame.h"

#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/ExpBudgetLines.h"

namespace mub2 {

void Tfr_AuBuLineWoWoSpendingAndKvrFilter::ReadResource() {
    Tfr_AuBuLineWoWoSpendingAndKvrFilter_Resource(*this);
}

void Tfr_AuBuLineWoWoSpendingAndKvrFilter::AfterConstruction() {
    TCustomFilterFrame::AfterConstruction();
    FFields.AddObject("KESR_CODE", new TLargeIntFieldDef(cmb_KESR, chk_KESR, ctCode));
    FFields.AddObject("INDUSTRYCODE_ID", new TLargeIntFieldDef(cmb_IndustryCode, chk_IndustryCode, ctRef));
    FFields.AddObject("FSR_ID", new TLargeIntFieldDef(cmb_FSR, chk_FSR, ctRef));
    FFields.AddObject("GRANTINVESTMENT_ID",
                      new TLargeIntFieldDef(cmb_GrantInvestment, chk_GrantInvestment, ctRef));
}

void Tfr_AuBuLineWoWoSpendingAndKvrFilter::Init(const hostapi::IClientObjectPtr& AObj,
                                                vcl::TNotifyEvent AOnChanged, vcl::TNotifyEvent AOnReference,
                                                bool AMultiSelect) {
    // The base gets this frame's FieldChanged instead of AOnChanged, so each change passes the
    // re-entry guard of FNotifier before it reaches the owner.
    TCustomFilterFrame::Init(AObj, vcl::Method(this, &Tfr_AuBuLineWoWoSpendingAndKvrFilter::FieldChanged),
                             {});
    rtl::Assert(BudgetDM != nullptr, "BudgetDM");
    const std::pair<vcl::TLabel*, const char*> labels[] = {{lbl_KESR, "KES"},
                                                           {lbl_IndustryCode, "INDUSTRYCODE_ID"},
                                                           {lbl_Fsr, "FSR"},
                                                           {lbl_GrantInvestment, "GRANTINVESTMENT_ID"}};
    // Edit and box can be null here: CaptionFilterRow touches them only when it hides a row, which
    // the last argument rules out.
    for (const auto& [label, coordinate] : labels)
        CaptionFilterRow(label, nullptr, nullptr, BudgetDM->GetProfileCoordCaption(cProfile, coordinate),
                         false);

    // Covers the fields a derived frame adds in its own AfterConstruction too, such as KVR_CODE.
    for (Integer i = 0; i < FFields.Count(); ++i) {
        auto* def = static_cast<TFieldDef*>(FFields.Objects(i));
        auto* edit = dynamic_cast<sor::TReferenceEdit*>(def->Control());
        if (!edit) continue;
        if (def->CtrlType() == ctCode) {
            edit->OnRefToEdit = vcl::Method(this, &Tfr_AuBuLineWoWoSpendingAndKvrFilter::cmb_RefToEdit);
            if (!AMultiSelect)
                edit->SetEditMask(MakeCodeEditMask(GetCodeMask(edit->RefName()), U'c', U'_', false));
        }
        if (AMultiSelect) edit->SetRefParams(edit->RefParams() + ",MULTISELECT=1");
    }
    // Must match the mask choice in the loop: cmb_RefToEdit hands it on, and dots are stripped
    // from a picked code only when it is true.
    FEditMask = !AMultiSelect;
    // The new handlers go in last, so a change raised while the edits are being set up does not
    // reach them.
    FNotifier.OnChanged = std::move(AOnChanged);
    FNotifier.OnReference = std::move(AOnReference);
}

void Tfr_AuBuLineWoWoSpendingAndKvrFilter::SetStoreParams(ril::TNDataStore* Store,
                                                          const String& ParamPrefix) {
    // The text is built before the store is touched, so an exception from an override of
    // GetFilterParams, such as a rejected group code, leaves the store's parameters as they were.
    SetDataStoreParams(Store, GetFilterParams(nullptr), false, ParamPrefix);
}

void Tfr_AuBuLineWoWoSpendingAndKvrFilter::FieldChanged(rtl::TObject* Sender) {
    (void)Sender;
    DoChanged();
}

void Tfr_AuBuLineWoWoSpendingAndKvrFilter::cmb_RefToEdit(rtl::TObject* Sender, Variant& LookupResult,
                                                         bool ToReference) {
    CodesFilterRefToEdit(Sender, LookupResult, ToReference, FEditMask);
}

void Tfr_AuBuLineWoWoSpendingAndKvrFilter::cmb_FSRKeyPress(rtl::TObject* Sender, char32_t& Key) {
    FSRKeyPress(Sender, Key);
}

}  // namespace mub2
