// SrcBudgetCodesFilter_Frame: Tfr_SrcBudgetCodesFilter, the filter panel over the budget lines of
// financing sources (TLineCodesFilterFrame with the profile SOURCE_LINE, the letter "I", the class
// SRCBUDGET, the reference "src_budget_line_ref"). Rows, in the order Init captions them:
//   lbl1         edt_KADMI        KADM       chk_KADMI        KADMI_CODE (ctCode)   KADM
//   lbl2         edt_KI           KI         chk_KI           KI_CODE (ctCode)      KI
//   Label1       edt_KESI         KESI       chk_KESI         KESI_CODE (ctCode)    KES
//   lblKDI       edt_KDI          KDI        chk_KDI          KDI_CODE (ctCode)     KDI
//   lbl3         edt_CounterAgent ORG        chk_CounterAgent COUNTERAGENT_ID       COUNTERAGENT_ID
//   lblFinsource edt_Finsource    FINSOURCE  chk_Finsource    FSI_ID                FSI
//   lbl_PURPOSEFULGRANT cmb_PURPOSEFULGRANT MUBPURPOSEFULGRANT chk_PURPOSEFULGRANT (purpose fields)
// registered in the order KADMI_CODE, KI_CODE, KESI_CODE (AddKesiCodeToFields), KDI_CODE, FSI_ID,
// COUNTERAGENT_ID, then the purpose fields by Init; the code fields take the frame's MultiBudget as it
// is when the frame is made (off). The reference fields: COUNTERAGENT_ID and the purpose fields.
//
// The KOSGU row is captioned (and hidden by an empty caption) only for a client object whose text
// (its text property "Text") contains "CASHOPERSUMMARY"; otherwise it keeps its resource caption and
// stays visible.
#pragma once

#include "Mub2SorPack/frames/LineCodesFilterFrame.h"

namespace mub2 {

class Tfr_SrcBudgetCodesFilter : public TLineCodesFilterFrame {
public:
    explicit Tfr_SrcBudgetCodesFilter(vcl::TComponent* AOwner);

    vcl::TLabel* lbl1 = nullptr;
    sor::TReferenceEdit* edt_KADMI = nullptr;
    vcl::TCheckBox* chk_KADMI = nullptr;
    vcl::TLabel* lbl2 = nullptr;
    sor::TReferenceEdit* edt_KI = nullptr;
    vcl::TCheckBox* chk_KI = nullptr;
    vcl::TLabel* Label1 = nullptr;
    sor::TReferenceEdit* edt_KESI = nullptr;
    vcl::TCheckBox* chk_KESI = nullptr;
    vcl::TLabel* lblKDI = nullptr;
    sor::TReferenceEdit* edt_KDI = nullptr;
    vcl::TCheckBox* chk_KDI = nullptr;
    vcl::TLabel* lbl3 = nullptr;
    sor::TReferenceEdit* edt_CounterAgent = nullptr;
    vcl::TCheckBox* chk_CounterAgent = nullptr;
    vcl::TLabel* lblFinsource = nullptr;
    sor::TReferenceEdit* edt_Finsource = nullptr;
    vcl::TCheckBox* chk_Finsource = nullptr;

    void actBudgetRefExecute(rtl::TObject* Sender);
    void edt_FinsourceKeyPress(rtl::TObject* Sender, char32_t& Key);

    static constexpr const char* cBudgetLineRef = "src_budget_line_ref";

protected:
    void ReadResource() override;
    void AfterConstruction() override;
    // Registers KESI_CODE over edt_KESI and chk_KESI.
    virtual void AddKesiCodeToFields();
    std::vector<TCaptionRow> CaptionRows(const hostapi::IClientObjectPtr& AObj) override;
    String RowCoordinate(const String& RefName) const override;
};

// The source filter of the cash-operation summary: the KOSGU edit takes no part in the filter.
class Tfr_CashOperSummarySrcBudgetCodesFilter : public Tfr_SrcBudgetCodesFilter {
public:
    explicit Tfr_CashOperSummarySrcBudgetCodesFilter(vcl::TComponent* AOwner)
        : Tfr_SrcBudgetCodesFilter(AOwner) {}

protected:
    void AddKesiCodeToFields() override {}
};

void Tfr_SrcBudgetCodesFilter_Resource(Tfr_SrcBudgetCodesFilter& Self);

}  // namespace mub2
