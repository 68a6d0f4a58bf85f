// The component resources of the income and source budget-code filter frames:
// Tfr_IncFullBudgetCodesFilter and Tfr_SrcBudgetCodesFilter (which
// Tfr_CashOperSummarySrcBudgetCodesFilter takes unchanged).
#include "Mub2SorPack/frames/IncFullBudgetCodesFilter_Frame.h"
#include "Mub2SorPack/frames/SrcBudgetCodesFilter_Frame.h"
#include "Mub2SorPack/resources/FilterFrameRows.h"
#include "vcl/Builder.h"

namespace mub2 {

namespace {

// The box lands at 130 + 280 + 6 = 416 and ends at 433, which fits the width of 440 both frames
// set.
const res::TFilterRowLayout cLayout = {130, 280};

// The rows at 4, 28, ..., then the action list and the button "Бюджет" under them.
template <class TFrame>
void LineRows(TFrame& Self, const std::vector<res::TFilterRowDef>& Rows) {
    using namespace vcl;
    // TFrame has to supply ActionList, actBudgetRef, btnBudgetRef and actBudgetRefExecute under
    // these names, since the template reaches them directly.
    TBuilder b(Self);
    Integer top = 4;
    Integer tabOrder = 0;
    for (const res::TFilterRowDef& r : Rows) {
        // FilterRow takes tabOrder by reference and moves it on by two, so row n (from 0) gets 2n
        // for its edit and 2n + 1 for its box.
        res::FilterRow(b, Self, r, cLayout, top, tabOrder);
        top += 24;
    }
    // The list is not a visual control, so it has no parent. It must exist before the action,
    // which is placed in it.
    b.Create<TActionList>(&Self, nullptr, "ActionList", &Self.ActionList);
    b.Create<TAction>(&Self, Self.ActionList, "actBudgetRef", &Self.actBudgetRef, [&](TAction& c) {
        c.SetCaption("Бюджет");
        c.OnExecute = Method(&Self, &TFrame::actBudgetRefExecute);
    });
    b.Create<TButton>(&Self, &Self, "btnBudgetRef", &Self.btnBudgetRef, [&](TButton& c) {
        // top has already moved past the last row: ten rows leave it at 244, seven at 172.
        c.SetBounds(4, top, 75, 25);
        c.SetTabOrder(tabOrder);
        // The button takes its caption and its click from the action, so neither is set on it
        // directly.
        c.SetAction(Self.actBudgetRef);
    });
    // Button height 25 plus a margin of 8. The height follows the number of rows, giving 277 for
    // ten and 205 for seven, so adding a row needs no change here.
    Self.SetHeight(top + 33);
}

}  // namespace

// The base resource runs first so that the sizes set afterwards win. The table holds addresses of
// the frame's fields, which LineRows fills; the loops and the key handler after it dereference
// those fields and so cannot move above it. Clearing a hint leaves ShowHint on, but an empty hint
// displays nothing.
void Tfr_IncFullBudgetCodesFilter_Resource(Tfr_IncFullBudgetCodesFilter& Self) {
    using TFrame = Tfr_IncFullBudgetCodesFilter;
    TCustomFilterFrame_Resource(Self);
    Self.SetWidth(440);
    // Bevel is dereferenced here, so it has to exist by the time the base resource returns.
    Self.Bevel->SetVisible(false);
    // clang-format off
    LineRows(Self, {
        {"lblKADMD", &Self.lblKADMD, "Гл. администратор:", "edtKADMD", &Self.edtKADMD, "KADMD", "CODE", "CODE", "",
         "chkKADMD", &Self.chkKADMD},
        {"lblKD", &Self.lblKD, "КВД:", "edtKD", &Self.edtKD, "KD", "CODE", "CODE", "", "chkKD", &Self.chkKD},
        {"lblKES", &Self.lblKES, "КОСГУ:", "edtKES", &Self.edtKES, "KESD", "CODE", "CODE", "", "chkKES", &Self.chkKES},
        {"lblKDD", &Self.lblKDD, "Доп.КД:", "edtKDD", &Self.edtKDD, "KDD", "CODE", "CODE", "", "chkKDD", &Self.chkKDD},
        {"lblFinsource", &Self.lblFinsource, "КВФО:", "edtFinsource", &Self.edtFinsource, "FINSOURCE", "ID", "ID", "",
         "chkFinsource", &Self.chkFinsource},
        {"lblTerritory", &Self.lblTerritory, "Территория:", "edtTerritory", &Self.edtTerritory, "TERRITORY", "ID",
         "CAPTION", "MULTISELECT=1", "chkTerritory", &Self.chkTerritory},
        {"lblReceiver", &Self.lblReceiver, "Получатель:", "edtReceiver", &Self.edtReceiver, "RECEIVER", "ID", "CAPTION",
         "CAPTION=Получатели доходов,MULTISELECT=1", "chkReceiver", &Self.chkReceiver},
        {"lblPayer", &Self.lblPayer, "Плательщик:", "edtPayer", &Self.edtPayer, "ORG", "ID", "CAPTION",
         "CAPTION=Организации-плательщики,MULTISELECT=1", "chkPayer", &Self.chkPayer},
        {"lblKDT", &Self.lblKDT, "Тип дохода:", "edtKDT", &Self.edtKDT, "KDT", "CODE", "DESCRIPTION", "", "chkKDT",
         &Self.chkKDT},
        {"lbl_PURPOSEFULGRANT", &Self.lbl_PURPOSEFULGRANT, "Код цели:", "cmb_PURPOSEFULGRANT",
         &Self.cmb_PURPOSEFULGRANT, "MUBPURPOSEFULGRANT", "ID", "CODE", "MULTISELECT=1", "chk_PURPOSEFULGRANT",
         &Self.chk_PURPOSEFULGRANT},
    });
    // clang-format on
    // Typed values are taken in the code, financing-source and income-type rows.
    for (sor::TReferenceEdit* edit :
         {Self.edtKADMD, Self.edtKD, Self.edtKES, Self.edtKDD, Self.edtFinsource, Self.edtKDT})
        edit->SetRefOnly(false);
    // Only the purpose box carries the exclusion hint.
    for (vcl::TCheckBox* box : {Self.chkKADMD, Self.chkKD, Self.chkKES, Self.chkKDD, Self.chkFinsource,
                                Self.chkTerritory, Self.chkReceiver, Self.chkPayer, Self.chkKDT})
        box->SetHint("");
    // This row uses ID as both key and result field, and it accepts typing, so the handler sees
    // the keys typed as an identifier.
    Self.edtFinsource->OnKeyPress = vcl::Method(&Self, &TFrame::edtFinsourceKeyPress);
}

// Follows the same order as the income frame, with differences to keep in mind: the bevel is left
// as the base resource set it, every box keeps its exclusion hint, and all seven edits accept
// typed values, including the counterparty and purpose rows, whose income counterparts are not
// switched to typing.
void Tfr_SrcBudgetCodesFilter_Resource(Tfr_SrcBudgetCodesFilter& Self) {
    using TFrame = Tfr_SrcBudgetCodesFilter;
    TCustomFilterFrame_Resource(Self);
    Self.SetWidth(440);
    // clang-format off
    LineRows(Self, {
        {"lbl1", &Self.lbl1, "Гл. администратор:", "edt_KADMI", &Self.edt_KADMI, "KADM", "CODE", "CODE", "",
         "chk_KADMI", &Self.chk_KADMI},
        {"lbl2", &Self.lbl2, "КВИ:", "edt_KI", &Self.edt_KI, "KI", "CODE", "CODE", "", "chk_KI", &Self.chk_KI},
        {"Label1", &Self.Label1, "КОСГУ:", "edt_KESI", &Self.edt_KESI, "KESI", "CODE", "CODE", "", "chk_KESI",
         &Self.chk_KESI},
        {"lblKDI", &Self.lblKDI, "Доп. КИ:", "edt_KDI", &Self.edt_KDI, "KDI", "CODE", "CODE", "", "chk_KDI",
         &Self.chk_KDI},
        {"lbl3", &Self.lbl3, "Контрагент:", "edt_CounterAgent", &Self.edt_CounterAgent, "ORG", "ID", "CAPTION", "",
         "chk_CounterAgent", &Self.chk_CounterAgent},
        {"lblFinsource", &Self.lblFinsource, "КВФО:", "edt_Finsource", &Self.edt_Finsource, "FINSOURCE", "ID", "ID", "",
         "chk_Finsource", &Self.chk_Finsource},
        {"lbl_PURPOSEFULGRANT", &Self.lbl_PURPOSEFULGRANT, "Код цели:", "cmb_PURPOSEFULGRANT",
         &Self.cmb_PURPOSEFULGRANT, "MUBPURPOSEFULGRANT", "ID", "CODE", "MULTISELECT=1", "chk_PURPOSEFULGRANT",
         &Self.chk_PURPOSEFULGRANT},
    });
    // clang-format on
    for (sor::TReferenceEdit* edit : {Self.edt_KADMI, Self.edt_KI, Self.edt_KESI, Self.edt_KDI,
                                      Self.edt_CounterAgent, Self.edt_Finsource, Self.cmb_PURPOSEFULGRANT})
        edit->SetRefOnly(false);
    // Bound after LineRows because edt_Finsource is filled there; the other edits get no key
    // handler here.
    Self.edt_Finsource->OnKeyPress = vcl::Method(&Self, &TFrame::edt_FinsourceKeyPress);
}

}  // namespace mub2
