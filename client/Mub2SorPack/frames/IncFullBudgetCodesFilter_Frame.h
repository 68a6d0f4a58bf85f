// IncFullBudgetCodesFilter_Frame: Tfr_IncFullBudgetCodesFilter, the filter panel over income budget
// lines (TLineCodesFilterFrame with the profile INCOME_LINE, the letter "D", the class INCBUDGET).
// Rows, in the order Init captions them (label, edit and its RefName, box, field, coordinate):
//   lblKADMD     edtKADMD     KADMD      chkKADMD     KADMD_CODE (ctCode)   KADM
//   lblKD        edtKD        KD         chkKD        KD_CODE (ctCode)      KD
//   lblKES       edtKES       KESD       chkKES       KESD_CODE (ctCode)    KES
//   lblKDD       edtKDD       KDD        chkKDD       KDD_CODE (ctCode)     KDD
//   lblFinsource edtFinsource FINSOURCE  chkFinsource FSD_ID                FSD
//   lblTerritory edtTerritory TERRITORY  chkTerritory TERRITORY_ID          TERRITORY_ID
//   lblReceiver  edtReceiver  RECEIVER   chkReceiver  RECEIVER_ID           RECEIVER_ID
//   lblPayer     edtPayer     ORG        chkPayer     PAYER_ID              PAYER_ID
//   lblKDT       edtKDT       KDT        chkKDT       KDT_CODE              KDT_CODE
//   lbl_PURPOSEFULGRANT cmb_PURPOSEFULGRANT MUBPURPOSEFULGRANT chk_PURPOSEFULGRANT (purpose fields)
// registered in the order KADMD_CODE, KD_CODE, KESD_CODE, KDD_CODE, FSD_ID, RECEIVER_ID, KDT_CODE,
// PAYER_ID, TERRITORY_ID, then the purpose fields by Init. The reference fields (no code masks):
// KDT_CODE, PAYER_ID, RECEIVER_ID, TERRITORY_ID and the purpose fields.
//
// Two budget-line references: "inc_budget_line_ref" (actBudgetRef, actBudgetRefExecute), whose pick
// leaves the territory, the payer and the income type as they were, and "inc_budget_line_ref2"
// (actBudgetRefExecute2, for owners to bind), whose pick takes every field over.
#pragma once

#include "Mub2SorPack/frames/LineCodesFilterFrame.h"

namespace mub2 {

class Tfr_IncFullBudgetCodesFilter : public TLineCodesFilterFrame {
public:
    explicit Tfr_IncFullBudgetCodesFilter(vcl::TComponent* AOwner);

    vcl::TLabel* lblKADMD = nullptr;
    sor::TReferenceEdit* edtKADMD = nullptr;
    vcl::TCheckBox* chkKADMD = nullptr;
    vcl::TLabel* lblKD = nullptr;
    sor::TReferenceEdit* edtKD = nullptr;
    vcl::TCheckBox* chkKD = nullptr;
    vcl::TLabel* lblKES = nullptr;
    sor::TReferenceEdit* edtKES = nullptr;
    vcl::TCheckBox* chkKES = nullptr;
    vcl::TLabel* lblKDD = nullptr;
    sor::TReferenceEdit* edtKDD = nullptr;
    vcl::TCheckBox* chkKDD = nullptr;
    vcl::TLabel* lblFinsource = nullptr;
    sor::TReferenceEdit* edtFinsource = nullptr;
    vcl::TCheckBox* chkFinsource = nullptr;
    vcl::TLabel* lblTerritory = nullptr;
    sor::TReferenceEdit* edtTerritory = nullptr;
    vcl::TCheckBox* chkTerritory = nullptr;
    vcl::TLabel* lblReceiver = nullptr;
    sor::TReferenceEdit* edtReceiver = nullptr;
    vcl::TCheckBox* chkReceiver = nullptr;
    vcl::TLabel* lblPayer = nullptr;
    sor::TReferenceEdit* edtPayer = nullptr;
    vcl::TCheckBox* chkPayer = nullptr;
    vcl::TLabel* lblKDT = nullptr;
    sor::TReferenceEdit* edtKDT = nullptr;
    vcl::TCheckBox* chkKDT = nullptr;

    const String& ExtraRefParams() const { return ExtraParams(); }
    void SetExtraRefParams(const String& Value) { SetExtraParams(Value); }

    void actBudgetRefExecute(rtl::TObject* Sender);
    void actBudgetRefExecute2(rtl::TObject* Sender);
    void edtFinsourceKeyPress(rtl::TObject* Sender, char32_t& Key);

    static constexpr const char* cBudgetLineRef = "inc_budget_line_ref";
    static constexpr const char* cBudgetLineRef2 = "inc_budget_line_ref2";

protected:
    void ReadResource() override;
    void AfterConstruction() override;
    std::vector<TCaptionRow> CaptionRows(const hostapi::IClientObjectPtr& AObj) override;
    String RowCoordinate(const String& RefName) const override;
    std::vector<sor::TReferenceEdit*> KeptByPick(const String& ChildName) const override;
};

void Tfr_IncFullBudgetCodesFilter_Resource(Tfr_IncFullBudgetCodesFilter& Self);

}  // namespace mub2
