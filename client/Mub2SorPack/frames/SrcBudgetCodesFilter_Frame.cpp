/*
 * Sets up a filter panel over budget lines by telling the base class which edit and check box
 * stand for which field, which rows have captions and which coordinate a reference name stands
 * for. The base gets its profile in the constructor and the fields in AfterConstruction;
 * CaptionRows and RowCoordinate supply the rest. KESI_CODE is registered in a step of its own, so
 * that a derived filter can leave it out.
 */
#include "Mub2SorPack/frames/SrcBudgetCodesFilter_Frame.h"

#include "Mub2SorPack/core/BudgetCodeEdits.h"

namespace mub2 {

Tfr_SrcBudgetCodesFilter::Tfr_SrcBudgetCodesFilter(vcl::TComponent* AOwner)
    : TLineCodesFilterFrame(AOwner, {"SOURCE_LINE",
                                     "I",
                                     "SRCBUDGET",
                                     {"COUNTERAGENT_ID", "PURPOSEFULGRANT_ID", "PURPOSEFULGRANTI_ID",
                                      "PURPOSEFULGRANT_CODE", "PURPOSEFULGRANTI_CODE"}}) {
    FChildNames = {cBudgetLineRef};
}

void Tfr_SrcBudgetCodesFilter::ReadResource() {
    Tfr_SrcBudgetCodesFilter_Resource(*this);
}

void Tfr_SrcBudgetCodesFilter::AfterConstruction() {
    TLineCodesFilterFrame::AfterConstruction();
    AddField("KADMI_CODE", edt_KADMI, chk_KADMI, ctCode, MultiBudget());
    AddField("KI_CODE", edt_KI, chk_KI, ctCode, MultiBudget());
    // This virtual call cannot move into the constructor: there it would reach this class's
    // version, and a derived override that drops the field would have no effect.
    AddKesiCodeToFields();
    AddField("KDI_CODE", edt_KDI, chk_KDI, ctCode, MultiBudget());
    AddField("FSI_ID", edt_Finsource, chk_Finsource, ctRef);
    AddField("COUNTERAGENT_ID", edt_CounterAgent, chk_CounterAgent, ctRef);
}

void Tfr_SrcBudgetCodesFilter::AddKesiCodeToFields() {
    AddField("KESI_CODE", edt_KESI, chk_KESI, ctCode, MultiBudget());
}

std::vector<TLineCodesFilterFrame::TCaptionRow> Tfr_SrcBudgetCodesFilter::CaptionRows(
    const hostapi::IClientObjectPtr& AObj) {
    std::vector<TCaptionRow> rows = {{lbl1, edt_KADMI, chk_KADMI}, {lbl2, edt_KI, chk_KI}};
    // Pos gives 0 when the word is not found and a position from 1 otherwise; a null object leaves
    // the row out too.
    if (AObj && rtl::Pos("CASHOPERSUMMARY", AObj->GetTextProperty("Text")) > 0)
        rows.push_back({Label1, edt_KESI, chk_KESI});
    rows.insert(rows.end(), {{lblKDI, edt_KDI, chk_KDI},
                             {lbl3, edt_CounterAgent, chk_CounterAgent},
                             {lblFinsource, edt_Finsource, chk_Finsource},
                             {lbl_PURPOSEFULGRANT, cmb_PURPOSEFULGRANT, chk_PURPOSEFULGRANT}});
    return rows;
}

String Tfr_SrcBudgetCodesFilter::RowCoordinate(const String& RefName) const {
    if (RefName == "KADMI") return "KADM";
    if (RefName == "KESI") return "KES";
    if (RefName == "FINSOURCE") return "FSI";
    if (RefName == "ORG") return "COUNTERAGENT_ID";
    if (RefName == "MUBPURPOSEFULGRANT") return "PURPOSEFULGRANT";
    // A name without a mapping is its own coordinate, for example KI or KDI.
    return RefName;
}

void Tfr_SrcBudgetCodesFilter::actBudgetRefExecute(rtl::TObject* Sender) {
    (void)Sender;
    OpenBudgetLineRef(cBudgetLineRef);
}

void Tfr_SrcBudgetCodesFilter::edt_FinsourceKeyPress(rtl::TObject* Sender, char32_t& Key) {
    FSRKeyPress(Sender, Key);
}

}  // namespace mub2
