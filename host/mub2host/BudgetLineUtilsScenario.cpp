/*
 * Prints, as headed tables and notes, what the budget-line routines of mub2 answer for a fixed set
 * of inputs. WriteBudgetLineUtilities runs the steps in order: widths of code columns, labels and
 * texts of code fields, facts of accounts and estimates, and the codes that lines share. The width
 * and account steps need no lines. The other two work over one open data set and move its cursor,
 * so each places the cursor itself before it reads the current row. Several notes under the tables
 * explain particular inputs of the table above them, so the two have to change together.
 */
#include "mub2host/BudgetLineUtilsScenario.h"

#include <memory>
#include <ostream>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/BudgetLineUtils.h"
#include "mub2host/Console.h"
#include "mub2host/Scenario.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "vcl/Graphics.h"

namespace mub2host {

namespace {

String Text(const String& Value) {
    return Value.empty() ? String(cEmptyCell) : Value;
}

String Number(Int64 Value) {
    return rtl::IntToStr(Value);
}

void WriteWidths(std::ostream& Out) {
    WriteHeading(Out, "Ширина колонок кодов");
    WriteParagraph(
        Out,
        "в пикселях текстового измерителя хоста: точки маски (на одну меньше, чем в маске символов, "
        "без ведущего «$») и позиции кода; «наибольшая» — по маскам всех бюджетов.",
        true);
    // One canvas measures all the types, so the widths in the table are comparable with one
    // another.
    vcl::TCanvas canvas;
    TConsoleTable widths({{"тип"}, {"маска"}, {"ширина", caRight}, {"наибольшая", caRight}});
    for (const char* type : {"KFSR", "KCSR", "KVR", "KES", "KD", "KI"})
        widths.AddRow({type, Text(mub2::GetCodeMask(type)), Number(mub2::GetMaskWidthOnCanvas(type, canvas)),
                       Number(mub2::GetMaxMaskWidthOnCanvas(type, canvas))});
    widths.Write(Out);
}

void WriteCodeFields(ril::TNDataSet& Lines, std::ostream& Out) {
    WriteHeading(Out, "Метки полей кодов бюджетной строки");
    TConsoleTable labels({{"поле"}, {"метка"}, {"выравнивание"}});
    for (const char* name : {"KFSR_CODE", "KCSR_CODE", "KVR_CODE", "KESR_CODE", "KADMR_CODE", "KDR_CODE"}) {
        vcl::TField* field = Lines.FieldByName(name);
        // The call changes the field itself; the row below then reads the label and the alignment
        // back from it.
        mub2::FormatCodeFieldView(field);
        labels.AddRow(
            {name, field->DisplayLabel(), field->Alignment() == vcl::taCenter ? "по центру" : "иное"});
    }
    labels.Write(Out);
    WriteNote(Out, "метку даёт тип кода до «_CODE»; KESR и KADMR читаются как KES и KADM.");

    WriteHeading(Out, "Текст кода по имени поля");
    TConsoleTable texts({{"поле"}, {"значение"}, {"текст"}});
    const struct {
        const char* Field;
        const char* Value;
    } cases[] = {{"KFSR_CODE", "0104"}, {"KCSR_ID", "9910000190"}, {"KVR_X", "244"},
                 {"KESR_CODE", "211"},  {"KFSR", "0104"},          {"KFSR_CODE", ""}};
    for (const auto& c : cases) {
        // An empty string in the cases stands for Null: *c.Value is then the terminating zero,
        // which counts as false. The last case, KFSR_CODE with "", so passes rtl::Null() and shows
        // "Null" in the value column, while "0104" goes in as a string.
        const rtl::Variant value = *c.Value ? rtl::Variant(String(c.Value)) : rtl::Null();
        texts.AddRow(
            {c.Field, *c.Value ? c.Value : "Null", Text(mub2::GetFormattedCodeText(c.Field, value))});
    }
    texts.Write(Out);
    WriteNote(
        Out,
        "тип кода — часть имени до первого «_», без замены имён: у KESR_CODE типа KESR нет, у имени без "
        "«_» типа нет вовсе, поэтому их текст пуст.");
    // This form of GetFormattedCodeText takes only the field and so reads the current row; the
    // cursor has to stand on the first line for the caption to be true.
    Lines.First();
    WriteParagraph(
        Out, "KCSR_CODE первой строки: " + Text(mub2::GetFormattedCodeText(Lines.FieldByName("KCSR_CODE"))));
}

void WriteAccountsAndEstimates(std::ostream& Out) {
    WriteHeading(Out, "Счета организаций: тип, ФК, ФО, признак распределения");
    TConsoleTable accounts(
        {{"счёт", caRight}, {"тип", caRight}, {"ФК"}, {"ФО"}, {"распределительный", caRight}});
    // Id 99 is the account that does not exist; the note below the table tells its answers.
    for (const Int64 id : {1, 2, 4, 6, 99})
        accounts.AddRow({Number(id), Number(mub2::GetOrgAccType(id)), YesNo(mub2::IsOrgAccountFK(id)),
                         YesNo(mub2::IsOrgAccountFO(id)), Number(mub2::GetOrgAccDistrFlag(id))});
    accounts.Write(Out);
    WriteNote(Out, "счёта 99 нет: тип и признак -1, ни ФК, ни ФО.");

    WriteHeading(Out, "Прямые бланки расходов (виды 1, 2 и 4)");
    TConsoleTable estimates({{"бланк", caRight}, {"прямой"}});
    for (const Int64 id : {1, 2, 3, 99}) estimates.AddRow({Number(id), YesNo(mub2::IsDirectEstimate(id))});
    estimates.Write(Out);
}

void WriteSharedCodes(ril::TNDataSet& Lines, std::ostream& Out) {
    WriteHeading(Out, "Общий источник и код цели строк");
    const String field = mub2::FindFinSrcFieldName();
    WriteParagraph(Out, "поле источника финансирования по параметру «ufk.finsrc.code»: " +
                            (field.empty() ? String("нет (параметр не задан)") : field) +
                            "; без поля FindFinSourceCode даёт " +
                            Number(mub2::FindFinSourceCode(&Lines, nullptr, {})) + ".");
    // The grid is given no data set here; it only carries the bookmarks of the selected rows to
    // the routines.
    vcl::TFreeOnExit<ril::TNDBGrid> grid(vcl::Create<ril::TNDBGrid>(nullptr));
    Lines.First();
    // Taking the bookmarks of rows 1 and 2 moves the cursor, so its position is kept here and put
    // back after the loop, before the later calls use the same data set.
    const Integer recNo = Lines.RecNo();
    for (const Integer row : {1, 2}) {
        Lines.SetRecNo(row);
        grid->SelectedRows().Add(Lines.GetBookmark());
    }
    Lines.SetRecNo(recNo);
    TConsoleTable shared({{"по полю"}, {"строки"}, {"код", caRight}});
    // The filter gets no row as an argument: it tests the row on which Lines stands at the moment
    // of the call.
    const mub2::TFilterFunc payroll = [&] { return Lines.FieldByName("KESR_CODE")->AsString() == "211"; };
    shared.AddRow({"KVR_CODE", "все", Number(mub2::FindFinSourceCode(&Lines, nullptr, {}, "KVR_CODE"))});
    shared.AddRow({"KADMR_CODE", "все", Number(mub2::FindFinSourceCode(&Lines, nullptr, {}, "KADMR_CODE"))});
    shared.AddRow(
        {"KADMR_CODE", "КОСГУ 211", Number(mub2::FindFinSourceCode(&Lines, nullptr, payroll, "KADMR_CODE"))});
    shared.AddRow(
        {"KVR_CODE", "выбраны 1 и 2", Number(mub2::FindFinSourceCode(&Lines, grid.get(), {}, "KVR_CODE"))});
    shared.AddRow(
        {"KFSR_CODE", "выбраны 1 и 2", Number(mub2::FindFinSourceCode(&Lines, grid.get(), {}, "KFSR_CODE"))});
    shared.Write(Out);
    WriteParagraph(Out, "код цели (PURPOSEFULGRANT_ID) выбранных строк 1 и 2: " +
                            Number(mub2::GetPG_ID(&Lines, grid.get())) +
                            "; текущей строки: " + Number(mub2::GetPG_ID(&Lines, nullptr)) +
                            " (у строк примера код цели не задан: он берётся из бюджета по умолчанию).");
    WriteNote(Out, "-2 — коды строк различаются, -1 — у строки кода нет, 0 — ни одна строка не рассмотрена.");
}

}  // namespace

void WriteBudgetLineUtilities(THostSession& Session, std::ostream& Out) {
    WriteWidths(Out);
    // The store is declared before the data set that points to it, so it is destroyed after it.
    std::unique_ptr<ril::TNDataStore> store = FetchBudgetLines(Session);
    vcl::TFreeOnExit<ril::TNDataSet> lines(vcl::Create<ril::TNDataSet>(nullptr));
    lines->SetDataStore(store.get());
    lines->Open();
    WriteCodeFields(*lines, Out);
    WriteAccountsAndEstimates(Out);
    WriteSharedCodes(*lines, Out);
}

}  // namespace mub2host
