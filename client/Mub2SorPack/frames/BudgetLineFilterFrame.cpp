/*
 * Adds an estimate row and a recipient row to the inherited budget-code filter. AfterConstruction
 * registers both fields in the inherited list, Init captions the rows and extends the parameters
 * their references open with, and the two pick handlers pass the chosen key to inherited setters.
 * AfterConstruction and Init run the inherited version first and build on what it leaves.
 */
#include "Mub2SorPack/frames/BudgetLineFilterFrame.h"

#include "Mub2SorPack/core/Budget_DM.h"

namespace mub2 {

namespace {

constexpr const char* cLineProfile = "EXPENSE_LINE";

}  // namespace

void Tfr_ExpBudgetLineFilter::ReadResource() {
    Tfr_ExpBudgetLineFilter_Resource(*this);
}

void Tfr_ExpBudgetLineFilter::AfterConstruction() {
    Tfr_ExpBudgetCodesFilter::AfterConstruction();
    FFields.AddObject("ESTIMATE_ID", new TLargeIntFieldDef(cmb_Estimate, chk_Estimate, ctRef));
    FFields.AddObject("RECIPIENT_ID", new TLargeIntFieldDef(cmb_Recipient, chk_Recipient, ctRef));
}

void Tfr_ExpBudgetLineFilter::Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
                                   vcl::TNotifyEvent AOnReference, bool AMultiSelect) {
    Tfr_ExpBudgetCodesFilter::Init(AObj, std::move(AOnChanged), std::move(AOnReference), AMultiSelect);
    lblEstimate1->SetCaption(BudgetDM->GetProfileCoordCaption(cLineProfile, "ESTIMATE_ID"));
    lblRecipient1->SetCaption(BudgetDM->GetProfileCoordCaption(cLineProfile, "RECIPIENT_ID"));
    // The suffix goes behind whatever the edit holds after the inherited Init, so those parameters
    // stay in front.
    cmb_Estimate->SetRefParams(cmb_Estimate->RefParams() + ",ESTIMATES");
    cmb_Recipient->SetRefParams(cmb_Recipient->RefParams() + ",CAPTION=Бюджетополучатели");
}

void Tfr_ExpBudgetLineFilter::cmb_EstimateRefToEdit(rtl::TObject* Sender, Variant& LookupResult,
                                                    bool ToReference) {
    (void)LookupResult;
    if (ToReference) return;
    // Clearing first leaves the estimate Null, not at its earlier pick, when Sender is no
    // reference edit.
    SetEstimate(rtl::Null());
    if (auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(Sender)) SetEstimate(edit->Value());
}

void Tfr_ExpBudgetLineFilter::cmb_RecipientRefToEdit(rtl::TObject* Sender, Variant& LookupResult,
                                                     bool ToReference) {
    (void)LookupResult;
    if (ToReference) return;
    SetRecipient(rtl::Null());
    if (auto* edit = dynamic_cast<sor::TCustomReferenceEdit*>(Sender)) SetRecipient(edit->Value());
}

}  // namespace mub2
