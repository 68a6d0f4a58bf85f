// BudgetLineFilterFrame: Tfr_ExpBudgetLineFilter, the expense budget-code filter with two more rows:
// the estimate (lblEstimate1, cmb_Estimate, chk_Estimate; reference ESTIMATE, field ESTIMATE_ID; the
// edit hidden in the resource, so the field takes no part in the filter while it stays so) and the
// budget recipient (lblRecipient1, cmb_Recipient, chk_Recipient; reference ORG, field RECIPIENT_ID),
// both integer fields read from the picked key (ctRef), registered after the inherited ones.
//
// Init: the inherited Init, then the two labels take the captions of ESTIMATE_ID and RECIPIENT_ID in
// the profile EXPENSE_LINE as they are (no ":", nothing hidden), and the estimate reference opens
// with ",ESTIMATES" and the recipient reference with ",CAPTION=Бюджетополучатели" appended. A pick in
// either edit makes its key the frame's Estimate or Recipient.
#pragma once

#include "Mub2SorPack/frames/BudgetCodesFilterFrame.h"

namespace mub2 {

class Tfr_ExpBudgetLineFilter : public Tfr_ExpBudgetCodesFilter {
public:
    explicit Tfr_ExpBudgetLineFilter(vcl::TComponent* AOwner) : Tfr_ExpBudgetCodesFilter(AOwner) {}

    // Published components.
    vcl::TLabel* lblEstimate1 = nullptr;
    sor::TReferenceEdit* cmb_Estimate = nullptr;
    vcl::TCheckBox* chk_Estimate = nullptr;
    vcl::TLabel* lblRecipient1 = nullptr;
    sor::TReferenceEdit* cmb_Recipient = nullptr;
    vcl::TCheckBox* chk_Recipient = nullptr;

    void Init(const hostapi::IClientObjectPtr& AObj, vcl::TNotifyEvent AOnChanged,
              vcl::TNotifyEvent AOnReference, bool AMultiSelect) override;
    using Tfr_ExpBudgetCodesFilter::Init;

    // A pick (not a value handed to the reference): Estimate (Recipient) becomes the edit's value.
    void cmb_EstimateRefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference);
    void cmb_RecipientRefToEdit(rtl::TObject* Sender, Variant& LookupResult, bool ToReference);

protected:
    void ReadResource() override;
    void AfterConstruction() override;
};

void Tfr_ExpBudgetLineFilter_Resource(Tfr_ExpBudgetLineFilter& Self);

}  // namespace mub2
