// The component resource of Tfr_ExpBudgetLineFilter.
#include "Mub2SorPack/frames/BudgetLineFilterFrame.h"

#include "Mub2SorPack/resources/FilterFrameRows.h"
#include "vcl/Builder.h"

namespace mub2 {

// Extends the budget codes frame with an estimate row and a recipient row, slipped in between the
// inherited code rows and the button. The base resource has to run first, since the button's place
// and tab order are the starting point for the new rows.
void Tfr_ExpBudgetLineFilter_Resource(Tfr_ExpBudgetLineFilter& Self) {
    using TFrame = Tfr_ExpBudgetLineFilter;
    Tfr_ExpBudgetCodesFilter_Resource(Self);
    vcl::TBuilder b(Self);
    Self.SetHeight(185);
    // Read before the button moves: the first new row takes its old top, 244, the second 268, and
    // the button goes to 292. The 48 is two rows of 24, as is the growth in height from 137 to
    // 185.
    const Integer top = Self.btnBudgetRef->Top();
    Self.btnBudgetRef->SetTop(top + 48);
    Integer tabOrder = Self.btnBudgetRef->TabOrder();

    sor::TReferenceEdit& estimate = res::FilterRow(
        b, Self,
        {"lblEstimate1", &Self.lblEstimate1, "Бланк расходов:", "cmb_Estimate", &Self.cmb_Estimate,
         "ESTIMATE", "ID", "CAPTION", "", "chk_Estimate", &Self.chk_Estimate},
        {96, 300}, top, tabOrder);
    estimate.SetVisible(false);
    // Accepts typed text although the row is keyed by ID, unlike the identifier rows of the base
    // frame.
    estimate.SetRefOnly(false);
    estimate.OnRefToEdit = vcl::Method(&Self, &TFrame::cmb_EstimateRefToEdit);
    sor::TReferenceEdit& recipient = res::FilterRow(
        b, Self,
        {"lblRecipient1", &Self.lblRecipient1, "Бюджетополучатель:", "cmb_Recipient", &Self.cmb_Recipient,
         "ORG", "ID", "CAPTION", "", "chk_Recipient", &Self.chk_Recipient},
        {96, 300}, top + 24, tabOrder);
    recipient.OnRefToEdit = vcl::Method(&Self, &TFrame::cmb_RecipientRefToEdit);
}

}  // namespace mub2
