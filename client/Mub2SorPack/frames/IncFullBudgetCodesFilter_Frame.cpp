/*
 * Describes the income budget line filter to TLineCodesFilterFrame, which does the work. The
 * constructor supplies the profile and the names of the budget line references, AfterConstruction
 * registers the fields, and the overrides answer the questions the base asks while captioning rows
 * and taking over a picked line. The purpose fields are not registered here, because their names
 * depend on an argument of Init.
 */
#include "Mub2SorPack/frames/IncFullBudgetCodesFilter_Frame.h"

#include "Mub2SorPack/core/BudgetCodeEdits.h"

namespace mub2 {

// The last list names the fields that get no code mask or code conversion. It holds both spellings
// of the purpose fields, as Init registers just one of them. FSD_ID is left out, so it is treated
// as a code although it is registered as ctRef.
Tfr_IncFullBudgetCodesFilter::Tfr_IncFullBudgetCodesFilter(vcl::TComponent* AOwner)
    : TLineCodesFilterFrame(AOwner,
                            {"INCOME_LINE",
                             "D",
                             "INCBUDGET",
                             {"KDT_CODE", "PAYER_ID", "RECEIVER_ID", "TERRITORY_ID", "PURPOSEFULGRANT_ID",
                              "PURPOSEFULGRANTD_ID", "PURPOSEFULGRANT_CODE", "PURPOSEFULGRANTD_CODE"}}) {
    // The base NotifyEvent ignores results from references not listed here, so a new budget line
    // reference must be added too.
    FChildNames = {cBudgetLineRef, cBudgetLineRef2};
}

void Tfr_IncFullBudgetCodesFilter::ReadResource() {
    Tfr_IncFullBudgetCodesFilter_Resource(*this);
}

void Tfr_IncFullBudgetCodesFilter::AfterConstruction() {
    TLineCodesFilterFrame::AfterConstruction();
    // The edit pointers are stored by value and are still null in the constructor, so registration
    // waits until this point.
    AddField("KADMD_CODE", edtKADMD, chkKADMD, ctCode);
    AddField("KD_CODE", edtKD, chkKD, ctCode);
    AddField("KESD_CODE", edtKES, chkKES, ctCode);
    AddField("KDD_CODE", edtKDD, chkKDD, ctCode);
    AddField("FSD_ID", edtFinsource, chkFinsource, ctRef);
    AddField("RECEIVER_ID", edtReceiver, chkReceiver, ctRef);
    AddField("KDT_CODE", edtKDT, chkKDT, ctRef);
    AddField("PAYER_ID", edtPayer, chkPayer, ctRef);
    AddField("TERRITORY_ID", edtTerritory, chkTerritory, ctRef);
}

std::vector<TLineCodesFilterFrame::TCaptionRow> Tfr_IncFullBudgetCodesFilter::CaptionRows(
    const hostapi::IClientObjectPtr&) {
    return {{lblKADMD, edtKADMD, chkKADMD},
            {lblKD, edtKD, chkKD},
            {lblKES, edtKES, chkKES},
            {lblKDD, edtKDD, chkKDD},
            {lblFinsource, edtFinsource, chkFinsource},
            {lblTerritory, edtTerritory, chkTerritory},
            {lblReceiver, edtReceiver, chkReceiver},
            {lblPayer, edtPayer, chkPayer},
            {lblKDT, edtKDT, chkKDT},
            {lbl_PURPOSEFULGRANT, cmb_PURPOSEFULGRANT, chk_PURPOSEFULGRANT}};
}

// Init passes an edit's RefName to get the catalogue coordinate of its caption: "KADMD" gives
// "KADM", while "KD" has no entry and comes back unchanged.
String Tfr_IncFullBudgetCodesFilter::RowCoordinate(const String& RefName) const {
    if (RefName == "KADMD") return "KADM";
    if (RefName == "KESD") return "KES";
    if (RefName == "FINSOURCE") return "FSD";
    if (RefName == "TERRITORY") return "TERRITORY_ID";
    if (RefName == "RECEIVER") return "RECEIVER_ID";
    if (RefName == "ORG") return "PAYER_ID";
    if (RefName == "KDT") return "KDT_CODE";
    if (RefName == "MUBPURPOSEFULGRANT") return "PURPOSEFULGRANT";
    return RefName;
}

std::vector<sor::TReferenceEdit*> Tfr_IncFullBudgetCodesFilter::KeptByPick(const String& ChildName) const {
    if (ChildName == cBudgetLineRef) return {edtTerritory, edtPayer, edtKDT};
    return {};
}

void Tfr_IncFullBudgetCodesFilter::actBudgetRefExecute(rtl::TObject* Sender) {
    (void)Sender;
    OpenBudgetLineRef(cBudgetLineRef);
}

void Tfr_IncFullBudgetCodesFilter::actBudgetRefExecute2(rtl::TObject* Sender) {
    (void)Sender;
    OpenBudgetLineRef(cBudgetLineRef2);
}

void Tfr_IncFullBudgetCodesFilter::edtFinsourceKeyPress(rtl::TObject* Sender, char32_t& Key) {
    FSRKeyPress(Sender, Key);
}

}  // namespace mub2
