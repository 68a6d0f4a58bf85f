/*
 * Puts the expense code filter panel on a bare form, lists its rows, sets two filters as a user
 * would and prints the filter as parameter text and as XML. The same panel then supplies the
 * parameters of a data store, so the output shows both the filter and the budget lines it selects.
 * WriteExpenseFilter owns the form and has to run Init and set the values before it passes the
 * frame to WriteSelectedLines, which also takes the current budget from the session.
 */
#include "mub2host/FilterScenario.h"

#include <ostream>
#include <vector>

#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/frames/BudgetCodesFilterFrame.h"
#include "mub2host/Console.h"
#include "rilpack/NDataStore.h"
#include "rtl/SysUtils.h"
#include "sample_server/BudgetEditorProviders.h"
#include "sorpack/StdCachedDM.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

using rtl::Integer;
using rtl::String;

// The fields the store must have. KDF_CODE, KDE_CODE and KDR_CODE are requested but not among the
// columns printed below.
const char* const cLineFields[] = {"ID",       "ESTIMATE_ID", "KFSR_CODE",  "KCSR_CODE",
                                   "KVR_CODE", "KESR_CODE",   "KADMR_CODE", "KDF_CODE",
                                   "KDE_CODE", "KDR_CODE",    "Q1_AMT"};

// The budget lines of the current budget that the sample server gives a store taking the filter.
void WriteSelectedLines(THostSession& Session, mub2::Tfr_ExpBudgetCodesFilter& Frame, std::ostream& Out) {
    ril::TNDataStore store;
    store.SetName("st_FilteredLines");
    sor::SetupCachedStore(store, sample::cExpBudgetLinesProvider);
    store.Params().Add("BUDGET_ID", ril::ndtString).SetAsString(rtl::IntToStr(Session.Sys().CurBudgetID()));
    // The store takes every parameter of the filter's text.
    rtl::TStringList params;
    // The text is read here for the names alone. The values follow with SetStoreParams, once the
    // store has a parameter for each name.
    params.SetCommaText(Frame.GetFilterParams(nullptr));
    for (Integer i = 0; i < params.Count(); ++i) store.Params().Add(params.Names(i), ril::ndtString);
    // SetupCachedStore may have defined some of the fields already, so a field is added only if
    // its index is negative. Amounts need the currency type; the codes and IDs are kept as text.
    for (const char* field : cLineFields)
        if (store.GetFieldIndex(field) < 0)
            store.AddFieldDef(field, String(field) == "Q1_AMT" ? ril::ndtCurrency : ril::ndtString);
    Frame.SetStoreParams(&store, "");
    // Opened last, because the request is made with the parameters and fields the store has at
    // this moment.
    store.Open();
    WriteParagraph(Out,
                   "строки провайдера " + String(sample::cExpBudgetLinesProvider) +
                       ", которые сервер примера дал по этим параметрам: " + rtl::IntToStr(store.RowCount()));
    TConsoleTable lines({{"строка", caRight},
                         {"бланк", caRight},
                         {"КФСР"},
                         {"КЦСР"},
                         {"КВР"},
                         {"КОСГУ"},
                         {"КВСР"},
                         {"I квартал", caRight}});
    for (Integer row = 0; row < store.RowCount(); ++row) {
        std::vector<String> cells;
        // The order has to follow the column headings above, as the cells are matched to them by
        // position alone.
        for (const char* field :
             {"ID", "ESTIMATE_ID", "KFSR_CODE", "KCSR_CODE", "KVR_CODE", "KESR_CODE", "KADMR_CODE", "Q1_AMT"})
            cells.push_back(store.GetAsString(row, store.FieldIndexByName(field)));
        lines.AddRow(std::move(cells));
    }
    lines.Write(Out);
}

}  // namespace

void WriteExpenseFilter(THostSession& Session, std::ostream& Out) {
    WriteHeading(Out, "Панель фильтра по кодам расходов (Tfr_ExpBudgetCodesFilter)");
    // The form has no owner, so the guard frees it, and the frame goes with it as its owned
    // component.
    vcl::TFreeOnExit<vcl::TForm> form(vcl::Create<vcl::TForm>(nullptr));
    auto* frame = vcl::Create<mub2::Tfr_ExpBudgetCodesFilter>(form.get());
    frame->SetParent(form.get());
    Integer changes = 0;
    // The handler counts the change notices the panel sends its owner; the total is printed after
    // the values are typed.
    frame->Init(
        nullptr, [&changes](rtl::TObject*) { ++changes; }, {}, false);

    struct TRow {
        vcl::TLabel* Label;
        sor::TReferenceEdit* Edit;
    };
    // The label names do not tell which edit they belong to, so the pairs are written out here. A
    // row added to the panel appears in the table only when it is added to this list.
    const TRow panelRows[] = {
        {frame->QvLabel1, frame->cmb_KFSR},  {frame->QvLabel8, frame->cmb_KCSR},
        {frame->QvLabel11, frame->cmb_KVR},  {frame->QvLabel12, frame->cmb_KESR},
        {frame->QvLabel9, frame->cmb_KADMR}, {frame->QvLabel10, frame->cmb_KDF},
        {frame->QvLabel13, frame->cmb_KDE},  {frame->QvLabel14, frame->cmb_KDR},
        {frame->Label1, frame->cmb_FSR},     {frame->lbl_PURPOSEFULGRANT, frame->cmb_PURPOSEFULGRANT},
    };
    WriteParagraph(Out, "строки панели после Init: подпись из профиля, справочник поля, маска ввода кода");
    TConsoleTable table({{"поле"}, {"подпись"}, {"справочник"}, {"маска"}, {"видно"}});
    for (const TRow& r : panelRows)
        table.AddRow({r.Edit->Name(), r.Label->Caption(), r.Edit->RefName(), r.Edit->EditMask(),
                      r.Edit->Visible() ? "да" : "нет"});
    table.Write(Out);

    // The user types a KFSR code with its dot and excludes a KVR code.
    frame->cmb_KFSR->SetText("01.04");
    frame->cmb_KFSR->Click();
    frame->cmb_KVR->SetText("121");
    frame->chk_KVR->SetChecked(true);
    WriteParagraph(Out,
                   "набрано: КФСР «01.04»; КВР «121» с флажком «Кроме выбранных значений»; сообщений "
                   "владельцу об изменении фильтра: " +
                       rtl::IntToStr(changes));
    // One state of the panel in three forms. The flag of GetFilterXML switches from the first
    // value of a field to its whole list.
    Out << HangingText("  параметры (GetFilterParams):", frame->GetFilterParams(nullptr), 4)
        << HangingText("  FILTER (первые значения):", frame->GetFilterXML(false), 4)
        << HangingText("  FILTER (списки):", frame->GetFilterXML(true), 4) << '\n';
    WriteSelectedLines(Session, *frame, Out);
}

}  // namespace mub2host
