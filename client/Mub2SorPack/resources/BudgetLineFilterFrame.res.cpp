// The component resource of Tfr_ExpBudgetLineFilter.
#include "Mub2SorPack/frames/BudgetLineFilterFrame.h"

#include "vcl/Builder.h"

namespace mub2 {

void Tfr_ExpBudgetLineFilter_Resource(Tfr_ExpBudgetLineFilter& Self) {
    using namespace vcl;
    Tfr_ExpBudgetCodesFilter_Resource(Self);
    TBuilder b(Self);
    Self.SetHeight(185);
    const Integer top = Self.btnBudgetRef->Top();
    Self.btnBudgetRef->SetTop(top + 48);

    b.Create<TLabel>(&Self, &Self, "lblEstimate1", &Self.lblEstimate1, [&](TLabel& c) {
        c.SetBounds(4, top + 3, 90, 13);
        c.SetCaption("Бланк расходов:");
    });
    b.Create<sor::TReferenceEdit>(
        &Self, &Self, "cmb_Estimate", &Self.cmb_Estimate, [&](sor::TReferenceEdit& c) {
            c.SetBounds(96, top, 300, 21);
            c.SetVisible(false);
            c.SetRefName("ESTIMATE");
            c.SetKeyFieldName("ID");
            c.SetResultFieldName("CAPTION");
            c.SetRefOnly(false);
            c.OnRefToEdit = Method(&Self, &Tfr_ExpBudgetLineFilter::cmb_EstimateRefToEdit);
        });
    b.Create<TCheckBox>(&Self, &Self, "chk_Estimate", &Self.chk_Estimate, [&](TCheckBox& c) {
        c.SetBounds(402, top + 2, 17, 17);
        c.SetHint("Кроме выбранных значений");
        c.SetShowHint(true);
    });
    b.Create<TLabel>(&Self, &Self, "lblRecipient1", &Self.lblRecipient1, [&](TLabel& c) {
        c.SetBounds(4, top + 27, 90, 13);
        c.SetCaption("Бюджетополучатель:");
    });
    b.Create<sor::TReferenceEdit>(
        &Self, &Self, "cmb_Recipient", &Self.cmb_Recipient, [&](sor::TReferenceEdit& c) {
            c.SetBounds(96, top + 24, 300, 21);
            c.SetRefName("ORG");
            c.SetKeyFieldName("ID");
            c.SetResultFieldName("CAPTION");
            c.OnRefToEdit = Method(&Self, &Tfr_ExpBudgetLineFilter::cmb_RecipientRefToEdit);
        });
    b.Create<TCheckBox>(&Self, &Self, "chk_Recipient", &Self.chk_Recipient, [&](TCheckBox& c) {
        c.SetBounds(402, top + 26, 17, 17);
        c.SetHint("Кроме выбранных значений");
        c.SetShowHint(true);
    });
}

}  // namespace mub2
