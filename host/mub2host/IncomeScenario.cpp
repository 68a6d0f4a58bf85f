/*
 * Prints the reference data of the income module and then the classification texts of sample
 * lines. The entry point runs two steps in order. The first walks data sets that belong to the
 * session's income module, so it moves their cursors. The second builds a small store of its own,
 * puts a data set over it and asks GetBudgetClassificationString for each row; a real expense line
 * follows only when a local kernel is present.
 */
#include "mub2host/IncomeScenario.h"

#include <memory>
#include <ostream>

#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Income_DM.h"
#include "hostapi/HostIntf.h"
#include "mub2host/Console.h"
#include "mub2host/Scenario.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

// An empty value is replaced by the common empty-cell mark, so that the reader can tell a value
// that is empty from a column that was forgotten.
String CellText(const String& Text) {
    return Text.empty() ? String(cEmptyCell) : Text;
}

String FieldText(ril::TNDataSet& DataSet, const char* Field) {
    return CellText(DataSet.FieldByName(Field)->DisplayText());
}

// Shows three lists in turn. The two walks use the module's own data sets and leave each of them
// at Eof, so code that runs later has to position them again before it reads a row.
void WriteIncomeModule(mub2::TIncomeDM& Income, std::ostream& Out) {
    WriteHeading(Out, "Модуль доходов: периоды распределения доходов бюджета");
    TConsoleTable periods({{"ID", caRight}, {"наименование"}, {"с даты"}});
    ril::TNDataSet& period = sor::OpenedDataSet(Income.cds_IncSplitPeriod);
    for (period.First(); !period.Eof(); period.Next())
        periods.AddRow(
            {FieldText(period, "ID"), FieldText(period, "CAPTION"), FieldText(period, "START_DATE")});
    periods.Write(Out);

    WriteHeading(Out, "Шаблоны распределения доходов");
    WriteParagraph(Out,
                   "шаблоны всех бюджетов (хранилище без параметров); наименование — как его находит "
                   "GetPatternCaption по ID шаблона.",
                   true);
    TConsoleTable patterns({{"ID", caRight}, {"бюджет", caRight}, {"период", caRight}, {"наименование"}});
    ril::TNDataSet& pattern = sor::OpenedDataSet(Income.cds_IncSplitPattern);
    // The caption is asked for by ID within the walk, not read from the row. The loop relies on
    // that call leaving the cursor on the same pattern; otherwise Next would skip or repeat rows.
    for (pattern.First(); !pattern.Eof(); pattern.Next())
        patterns.AddRow({FieldText(pattern, "ID"), FieldText(pattern, "BUDGET_ID"),
                         FieldText(pattern, "INCSPLITPERIOD_ID"),
                         CellText(Income.GetPatternCaption(pattern.FieldByName("ID")->AsLargeInt()))});
    patterns.Write(Out);
    // Asks for an ID expected to be absent. The note prints whatever comes back, so an unexpected
    // caption would show in the output.
    const String missing = Income.GetPatternCaption(99);
    WriteNote(Out, "шаблона с ID 99 нет: GetPatternCaption(99) даёт " +
                       (missing.empty() ? String("пустой текст.") : "«" + missing + "»."));

    WriteHeading(Out, "Счета списания по кодам КОСГУ");
    TConsoleTable accounts({{"КОСГУ"}, {"счёт", caRight}});
    // The settings are read by row number straight from the store, so there is no cursor to
    // position or restore.
    const ril::TNDataStore& setup = *Income.DebAccSetup;
    for (Integer row = 0; row < setup.RowCount(); ++row)
        accounts.AddRow({CellText(setup.GetAsString(row, setup.FieldIndexByName("KES_CODE"))),
                         CellText(setup.GetAsString(row, setup.FieldIndexByName("ACCOUNT_ID")))});
    accounts.Write(Out);
}

// One line of each side, in a store of the step's own.
struct TSampleLine {
    const char* What;
    rtl::Int64 Kind;
    // The codes stand in the order of cLineFields, since they are added to the row by position. An
    // empty string means that the line has no such coordinate.
    const char* Codes[5];  // KD_CODE, KDD_CODE, KI_CODE, KDI_CODE, KDT_CODE
};

// The order matters here too: the rows are added in this order and later matched to their entries
// by index.
const TSampleLine cLines[] = {
    {"строка доходов", 1, {"18210102010011000110", "000", "", "", "010100"}},
    {"строка источников", 3, {"", "", "00001050201050000510", "000", "010000"}},
    {"вид 4 (такого модуля нет)", 4, {"18210102010011000110", "000", "", "", "010100"}},
};
const char* const cLineFields[] = {"KD_CODE", "KDD_CODE", "KI_CODE", "KDI_CODE", "KDT_CODE"};

void WriteClassifications(THostSession& Session, std::ostream& Out) {
    WriteHeading(Out, "Классификация строк через подстановщики модулей строк");
    WriteParagraph(Out,
                   "GetBudgetClassificationString: тексты координат профиля строки через «;» — вид 1 доходы "
                   "(INCOME_LINE), 2 расходы (EXPENSE_LINE), 3 источники (SOURCE_LINE).",
                   true);
    // The store is declared before the data set, so it is destroyed after it. The data set gets
    // only a raw pointer and must not outlive the store.
    std::unique_ptr<ril::TNDataStore> store = std::make_unique<ril::TNDataStore>(nullptr);
    for (const char* field : cLineFields) store->AddFieldDef(field, ril::ndtString, 20);
    store->Open();
    for (const TSampleLine& line : cLines) {
        ril::TNRowItems items;
        // An empty code is stored as Null, not as an empty string, and the listing below skips
        // Null fields. The income line is thus shown as KD_CODE=18210102010011000110 KDD_CODE=000
        // KDT_CODE=010100.
        for (const char* code : line.Codes) items.push_back(*code ? rtl::Variant(String(code)) : rtl::Null());
        store->AddRow(items);
    }
    vcl::TFreeOnExit<ril::TNDataSet> dataSet(vcl::Create<ril::TNDataSet>(nullptr));
    dataSet->SetDataStore(store.get());
    dataSet->Open();

    TConsoleTable texts({{"строка"}, {"вид", caRight}, {"коды строки"}, {"классификация"}});
    Integer index = 0;
    // The index advances together with the cursor to recover the caption and the kind, which are
    // not in the store. This holds while the data set returns the rows in the order they were
    // added.
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next(), ++index) {
        const TSampleLine& line = cLines[index];
        String codes;
        for (const char* field : cLineFields)
            if (!dataSet->FieldByName(field)->IsNull())
                codes += (codes.empty() ? "" : " ") + String(field) + "=" +
                         dataSet->FieldByName(field)->AsString();
        texts.AddRow({line.What, rtl::IntToStr(line.Kind), codes,
                      CellText(mub2::GetBudgetClassificationString(line.Kind, dataSet.get()))});
    }
    texts.Write(Out);

    // A budget line of expenses: its profile has reference coordinates, which need the host's kernel.
    if (!hostapi::LocalKernel) {
        WriteNote(Out,
                  "бюджетная строка расходов (вид 2) не показана: профиль EXPENSE_LINE содержит ссылочные "
                  "координаты, которые показывают объекты-справочники хоста, а этот хост не устанавливает "
                  "ядро, которое их создаёт.");
        return;
    }
    // The data set borrows the fetched lines, which stay owned here until the function ends.
    // Nothing moves the cursor after Open, so the text is that of the row the data set opens on.
    std::unique_ptr<ril::TNDataStore> lines = FetchBudgetLines(Session);
    vcl::TFreeOnExit<ril::TNDataSet> expense(vcl::Create<ril::TNDataSet>(nullptr));
    expense->SetDataStore(lines.get());
    expense->Open();
    WriteParagraph(Out, "первая бюджетная строка расходов (вид 2): " +
                            CellText(mub2::GetBudgetClassificationString(2, expense.get())));
}

}  // namespace

void WriteIncomeAndSourceModules(THostSession& Session, std::ostream& Out) {
    WriteIncomeModule(Session.Income(), Out);
    WriteClassifications(Session, Out);
}

}  // namespace mub2host
