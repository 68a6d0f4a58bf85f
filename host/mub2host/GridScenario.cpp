/*
 * Shows how a budget profile shapes a grid of document lines and what the expense module answers
 * to its lookups. WriteLinesGrid builds a chain of store, data set, data source and grid, applies
 * the profile along it, appends a line with the codes of the first budget line, fills in the
 * defaults and prints columns, values and hints; WriteFilledElement does the same defaults on an
 * XML element. WriteExpenseLookups prints the module's directories, with unknown IDs or codes
 * added to several tables to show the fallback answers. Both entry points work on the session's
 * current budget.
 */
#include "mub2host/GridScenario.h"

#include <functional>
#include <memory>
#include <ostream>

#include "Mub2SorPack/core/ApplyProfile.h"
#include "Mub2SorPack/core/ApplyProfileToGrid.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/DefaultSources.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "hostapi/HostIntf.h"
#include "mub2host/Console.h"
#include "mub2host/Scenario.h"
#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NError.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sorpack/NReferenceField.h"
#include "sorpack/StdCachedDM.h"
#include "sorpack/StdDM.h"
#include "vcl/StdCtrls.h"
#include "xml/XMLDoc.h"

namespace mub2host {

namespace {

// The store, the data set, the grid and the list of copied fields all use this one name. With
// different profiles the grid could ask for fields the store does not have.
const char* const cLineProfile = "EXPENSE_LINE";

// The columns a document's lines show beside the profile's: data the server sends with a line.
struct TExtraColumn {
    const char* Field;
    const char* Caption;
};
// Each entry is added to the store, the data set and the grid as a large integer, so a field
// listed here has to hold a whole number.
const TExtraColumn cExtraColumns[] = {
    {"FSR_ID", "Источник финансирования"},
    {"GRANTINVESTMENT_ID", "Код субсидии"},
    {"INDUSTRYCODE_ID", "Отраслевой код"},
    {"DISABLED_CHECKS", "Отключённые проверки"},
};
// The checks 0 and 1 switched off in the document's line.
constexpr Int64 cDisabledChecks = 3;

// The fields a line's defaults fill.
const char* const cDefaultFields[] = {"FSR_ID", "PURPOSEFULGRANT_ID", "INDUSTRYCODE_ID",
                                      "GRANTINVESTMENT_ID"};

String Text(const vcl::TDataSet& DataSet, const String& Field) {
    return DataSet.FieldByName(Field)->AsString();
}

// The text of the answer a call gives, or the message of the error it raises.
String TextOrError(const std::function<String()>& Call) {
    // Lets one failed lookup fill its own table cell instead of ending the table. Exceptions not
    // derived from rtl::Exception still pass through.
    try {
        return Call();
    } catch (const rtl::Exception& e) {
        return "ошибка: " + e.Message();
    }
}

void WriteColumns(const ril::TNDBGrid& Grid, std::ostream& Out) {
    TConsoleTable columns({{"поле"},
                           {"заголовок", caLeft, 28},
                           {"ширина", caRight},
                           {"видна"},
                           {"подсказка заголовка", caLeft, 36}});
    // Goes over all columns, hidden ones included, which is why the table has a column for
    // visibility; WriteHints goes over the visible ones only.
    for (Integer i = 0; i < Grid.Columns().Count(); ++i) {
        const ril::TNColumn* c = Grid.Column(i);
        columns.AddRow({c->FieldName(), c->Title().Caption(), rtl::IntToStr(c->Width()), YesNo(c->Visible()),
                        c->Title().Hint()});
    }
    columns.Write(Out);
}

// The hint the grid shows over each visible cell of its first record.
void WriteHints(ril::TNDBGrid& Grid, std::ostream& Out) {
    TConsoleTable hints({{"поле"}, {"в ячейке", caLeft, 30}, {"подсказка", caLeft, 44}});
    // There is no count of visible columns here: the loop ends at the first index for which the
    // grid returns null.
    for (Integer x = 0; Grid.VisibleColumn(x); ++x) {
        const ehlib::TColumnEh* column = Grid.VisibleColumn(x);
        // Row 0 of the grid holds the titles, so row 1 is the first record. The grid needs at
        // least one record for the hints to mean anything.
        const vcl::TRect cell = Grid.CellRect(x, 1);
        const vcl::TField* field = column->Field();
        // The point lies one pixel inside the cell's corner, so that it falls in this cell and not
        // on its border. A column without a field gets an empty text.
        hints.AddRow({column->FieldName(), field ? field->DisplayText() : String(),
                      Grid.DataHint(cell.Left + 1, cell.Top + 1)});
    }
    hints.Write(Out);
}

void WriteFilledElement(THostSession& Session, const String& Estimate, std::ostream& Out) {
    const Int64 budget = Session.Sys().CurBudgetID();
    xml::TXMLDocument document;
    // The attributes set below cover different starting states: FSR_ID has a value,
    // PURPOSEFULGRANT_ID is "0", INDUSTRYCODE_ID is empty and GRANTINVESTMENT_ID is not there at
    // all.
    const xml::TXMLElement line = document.AppendChild(document.CreateElement("LINE"));
    line.SetAttribute("ESTIMATE_ID", Estimate);
    line.SetAttribute("FSR_ID", "2");
    line.SetAttribute("PURPOSEFULGRANT_ID", "0");
    line.SetAttribute("INDUSTRYCODE_ID", "");
    // The text is written out now because the calls below change this same element in place.
    WriteParagraph(Out, "строка документа в XML до: " + line.XML());
    // An estimate that is not a number is passed as 0 instead of raising an exception.
    mub2::SetDefaultFinSource(line, rtl::StrToInt64Def(Estimate, 0));
    mub2::SetDefaultExpPurposefulGrant(line);
    mub2::SetDefaultIndustryCode(line, "INDUSTRYCODE_ID", budget);
    mub2::SetDefaultGrantInvestment(line, "GRANTINVESTMENT_ID", budget);
    WriteParagraph(Out, "и после: " + line.XML(), true);
}

}  // namespace

void WriteLinesGrid(THostSession& Session, std::ostream& Out) {
    const Int64 budget = Session.Sys().CurBudgetID();
    // Used only as the source of the codes for the new line. The grid works on a separate store,
    // so appending a line there does not touch the fetched ones.
    const std::unique_ptr<ril::TNDataStore> source = FetchBudgetLines(Session);

    // The document's lines: a store of the client's own, the data set and the grid over it.
    vcl::TComponent owner(nullptr);
    // This store and the components below belong to the local owner, which frees them when the
    // function is left, also by the early return for a budget without lines.
    auto* store = vcl::Create<ril::TNDataStore>(&owner);
    store->SetName("st_DocLines");
    mub2::ApplyProfileToDataStoreFields(store, cLineProfile, "", "", "", ril::ndtLargeInt, 0, "");
    auto* lines = vcl::Create<ril::TNDataSet>(&owner);
    lines->SetName("cdsDocLines");
    lines->SetDataStore(store);
    mub2::ApplyProfileToDataSetBudget(lines, cLineProfile, false);
    auto* dataSource = vcl::Create<vcl::TDataSource>(&owner);
    dataSource->SetDataSet(lines);
    auto* grid = vcl::Create<ril::TNDBGrid>(&owner);
    grid->SetDataSource(dataSource);
    // The great width keeps the columns from running past the right edge. WriteHints needs a
    // rectangle for each visible cell, and a column out of view might have none.
    grid->SetBounds(0, 0, 100000, 400);
    mub2::ApplyProfileToGrid(*grid, cLineProfile);
    // ApplyFieldToGrid takes all three objects because a column can show a value only if its field
    // exists in the data set and in the store under it.
    for (const TExtraColumn& extra : cExtraColumns)
        mub2::ApplyFieldToGrid(store, lines, *grid, extra.Field, extra.Caption, ril::ndtLargeInt, 0, true);
    mub2::ApplySignFieldsToGrid(store, lines, *grid);
    // Counted when the profile's, the extra and the signature columns are all in place, so that
    // the count after the second ApplyProfileToGrid can be compared with it.
    const Integer columns = grid->Columns().Count();
    mub2::ApplyProfileToGrid(*grid, cLineProfile);

    WriteHeading(Out, "Колонки таблицы строк документа по профилю " + String(cLineProfile));
    WriteParagraph(Out,
                   "колонка на каждую координату профиля показывает её поле отображения (_LU); подсказка "
                   "заголовка — описание координаты. Ширина кода — по его нулевому коду или подписи, "
                   "измеренным шрифтом колонки (здесь каждый символ шириной 8 точек): подпись шире — её "
                   "ширина + 10, иначе ширина кода + 20; у ссылки — 200. Рядом — поля, что сервер "
                   "присылает со строкой, и скрытые колонки электронной подписи.",
                   true);
    WriteColumns(*grid, Out);
    WriteParagraph(Out, "профиль применён к таблице ещё раз: колонок было " + rtl::IntToStr(columns) +
                            ", стало " + rtl::IntToStr(grid->Columns().Count()) +
                            " — колонки, что уже есть, не добавляются.");

    WriteHeading(Out, "Новая строка документа и значения по умолчанию");
    // Opened only after the fields have been defined, and the store first, because the data set
    // reads from it.
    store->Open();
    lines->Open();
    // Without a budget line there are no codes to copy, so the defaults and the hints, which need
    // a line, are left out.
    if (source->RowCount() == 0) {
        WriteParagraph(Out, "(строк бюджета нет)");
        return;
    }
    lines->Append();
    // GetProfileFields returns the profile's field names joined by semicolons, which are split
    // again here. The values are copied as text, so the field types of the two stores need not be
    // the same.
    for (const String& field :
         rtl::SplitString(mub2::GetProfileFields({"#" + String(cLineProfile)}, ";"), ';'))
        lines->FieldByName(field)->SetAsString(source->GetAsString(0, source->FieldIndexByName(field)));
    // The value is a set of bits, one for each check: 3 is 1 + 2, that is bit 0 and bit 1, so
    // checks 0 and 1 are off.
    lines->FieldByName("DISABLED_CHECKS")->SetAsLargeInt(cDisabledChecks);
    const String estimate = Text(*lines, "ESTIMATE_ID");
    std::vector<String> before;
    // Taken before the defaults are set, since they overwrite the fields in place. The order of
    // cDefaultFields is kept, so that before[i] belongs to cDefaultFields[i] in the table below.
    for (const char* field : cDefaultFields) before.push_back(Text(*lines, field));
    // The financing source depends on the estimate, so ESTIMATE_ID has to be copied into the line
    // before this call. The industry and grant codes below depend on the budget instead.
    mub2::SetDefaultFinSource(lines, lines->FieldByName("ESTIMATE_ID")->AsLargeInt());
    mub2::SetDefaultExpPurposefulGrant(lines);
    mub2::SetDefaultIndustryCode(lines, "INDUSTRYCODE_ID", budget);
    mub2::SetDefaultGrantInvestment(lines, "GRANTINVESTMENT_ID", budget);
    // The defaults have to be set before this, while the appended line is still being edited. The
    // table and the hints below then read the posted record.
    lines->Post();
    WriteParagraph(Out,
                   "строка взяла коды первой строки бюджета (бланк " + estimate +
                       "); пустые поля получили значения по умолчанию бюджета " + rtl::IntToStr(budget) +
                       ": источник — бланка (системный параметр budget.finsource.setdefault: " +
                       OnOff(mub2::FinSourceOption()) +
                       "), код цели, отраслевой код и код субсидии — нулевые коды бюджета.",
                   true);
    TConsoleTable filled({{"поле"}, {"было"}, {"стало"}});
    for (std::size_t i = 0; i < std::size(cDefaultFields); ++i)
        filled.AddRow({cDefaultFields[i], before[i], Text(*lines, cDefaultFields[i])});
    filled.Write(Out);
    WriteParagraph(Out, "");
    // Gets the same estimate as the grid's line, so that the defaults set through XML can be
    // compared with those set through the data set.
    WriteFilledElement(Session, estimate, Out);

    WriteHeading(Out, "Подсказки над ячейками строки документа");
    WriteParagraph(Out,
                   "над кодом — его описание, над отключёнными проверками — их названия, над источником, "
                   "кодом субсидии и отраслевым кодом — их наименования; иначе таблица показывает текст "
                   "ячейки.",
                   true);
    WriteHints(*grid, Out);
    WriteNote(Out,
              "коды КОСГУ и КВСР строки — координаты KESR и KADMR: их маски берутся у типов KES и KADM, а "
              "описание кода ищется по имени координаты как есть, поэтому над ними подсказка — текст "
              "ячейки.");
    // Without a kernel there are no reference objects to give names, and the note explains the
    // empty cells to the reader of the output.
    if (!hostapi::LocalKernel)
        WriteNote(Out,
                  "ссылочные координаты (бланк, получатель, код цели) показывают наименования объектов-"
                  "справочников хоста; этот хост их не создаёт, поэтому их ячейки и подсказки пусты.");
}

// ---------------------------------------------------------------------------------------------

namespace {

void WriteKesCodes(mub2::TExpenseDM& Expense, std::ostream& Out) {
    WriteHeading(Out, "Направление и вид аналитики кодов КОСГУ");
    WriteParagraph(Out,
                   "направление — -1 для поступлений (DIRECTION 2), иначе 1, также для кода, которого нет в "
                   "справочнике; как есть — 0 для такого кода.",
                   true);
    TConsoleTable kes({{"код"}, {"направление", caRight}, {"как есть", caRight}, {"вид аналитики", caRight}});
    // 999 is there as a code the directory does not have. It makes the two direction columns
    // differ: the first falls back to 1, the second to 0.
    for (const char* code : {"211", "130", "610", "000", "999"})
        kes.AddRow({code, rtl::IntToStr(Expense.getKES_Direction(code)),
                    rtl::IntToStr(Expense.getRealKES_Direction(code)),
                    rtl::IntToStr(Expense.getKES_AnalKind(code))});
    kes.Write(Out);
}

void WriteAccounts(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    WriteHeading(Out, "Счета организаций: тип и признак бюджетного счёта");
    WriteNote(Out, "счёт, которого модуль не знает, считается бюджетным.");
    TConsoleTable accounts({{"счёт", caRight}, {"номер"}, {"тип", caRight}, {"бюджетный"}});
    // The IDs are gathered first and looked up afterwards, so that the walk through the data set
    // does not depend on what the lookups do to its current record.
    std::vector<Int64> ids;
    ril::TNDataSet& orgAccounts = sor::OpenedDataSet(expense.cds_OrgAccount);
    for (orgAccounts.First(); !orgAccounts.Eof(); orgAccounts.Next())
        ids.push_back(orgAccounts.FieldByName("ID")->AsLargeInt());
    // An ID meant to be unknown, which shows the fallback: such an account is reported as a budget
    // one. If the sample data ever contained 999, this row would no longer show that.
    ids.push_back(999);
    for (const Int64 id : ids)
        accounts.AddRow({rtl::IntToStr(id), Session.Org().GetOrgAccountCaption(id),
                         rtl::IntToStr(expense.OrgAccountType(id)), YesNo(expense.IsBudgetOrgAccount(id))});
    accounts.Write(Out);

    const Int64 budget = Session.Sys().CurBudgetID();
    ril::TInt64List all, own;
    // Organisation 0 asks for the accounts of all organisations; the loop below asks again with a
    // real organisation.
    expense.GetAutonomAccList(0, all);
    WriteParagraph(Out, "");
    WriteParagraph(Out, "счета автономных учреждений бюджета " + rtl::IntToStr(budget) + ": первый — " +
                            rtl::IntToStr(expense.GetAutonomAccID(budget)) + ", все — " +
                            rtl::IntToStr(all.Count()) + ":");
    TConsoleTable autonomous(
        {{"счёт", caRight}, {"организация", caRight}, {"её счета автономных учреждений"}});
    // Goes from the account to its organisation and back to all accounts of that organisation. An
    // organisation with two such accounts therefore gets two rows with the same list.
    for (const Int64 account : all.Values()) {
        const Int64 org = Session.Org().GetOrgFromAccount(account);
        // The same list object serves each pass, so the code relies on the call replacing its
        // contents and not adding to them.
        expense.GetAutonomAccList(org, own);
        String list;
        // The separator goes before each ID except the first: accounts 5 and 7 give "5, 7", and no
        // accounts give an empty cell.
        for (const Int64 id : own.Values()) list += (list.empty() ? "" : ", ") + rtl::IntToStr(id);
        autonomous.AddRow({rtl::IntToStr(account), rtl::IntToStr(org), list});
    }
    autonomous.Write(Out);
}

void WriteGrantsAndIndustries(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    WriteHeading(Out, "Коды субсидий и отраслевые коды");
    TConsoleTable grants({{"код субсидии", caRight},
                          {"код"},
                          {"наименование", caLeft, 40},
                          {"организация", caRight},
                          {"объект ФАИП", caRight}});
    std::vector<Int64> ids;
    ril::TNDataSet& investments = sor::OpenedDataSet(expense.cds_GrantInvestment_);
    for (investments.First(); !investments.Eof(); investments.Next())
        ids.push_back(investments.FieldByName("ID")->AsLargeInt());
    // Adds a row for a code that is meant to be missing, to show what each getter returns then.
    ids.push_back(999);
    for (const Int64 id : ids)
        grants.AddRow({rtl::IntToStr(id), expense.GetGrantInvestmentCode(id),
                       expense.GetGrantInvestmentCaption(id),
                       rtl::IntToStr(expense.GetGrantInvestmentCodeOrg(id)),
                       rtl::IntToStr(expense.GetGrantInvestmentCodePlFaipObj(id))});
    grants.Write(Out);
    WriteParagraph(Out, "");
    TConsoleTable industries({{"отраслевой код", caRight}, {"код"}, {"организация", caRight}});
    // The vector is used again for the second table; without clearing it the grant codes' IDs
    // would be looked up as industry codes.
    ids.clear();
    ril::TNDataSet& codes = sor::OpenedDataSet(expense.cds_IndustryCode_);
    for (codes.First(); !codes.Eof(); codes.Next()) ids.push_back(codes.FieldByName("ID")->AsLargeInt());
    ids.push_back(999);
    for (const Int64 id : ids)
        industries.AddRow({rtl::IntToStr(id), expense.GetIndustryCodeCode(id),
                           rtl::IntToStr(expense.GetIndustryCodeOrg(id))});
    industries.Write(Out);
}

void WriteDefaultCodes(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    WriteHeading(Out, "Главный счёт и коды по умолчанию бюджетов");
    WriteParagraph(Out,
                   "код по умолчанию — код из одних нулей длины маски своего типа в справочнике бюджета; "
                   "справочники модуля хранят коды текущего бюджета " +
                       rtl::IntToStr(Session.Sys().CurBudgetID()) + ", у других бюджетов их нет.",
                   true);
    TConsoleTable defaults({{"бюджет", caRight},
                            {"главный счёт", caRight},
                            {"КОСГУ", caLeft, 20},
                            {"КВР", caLeft, 20},
                            {"отраслевой код", caLeft, 20},
                            {"код субсидии", caLeft, 20}});
    // The two budgets are there for contrast, as the directories hold the codes of the current
    // budget only. For the other one the lookups of default codes may raise an error, which
    // TextOrError puts into the cell. The main account is asked for directly, so an error there
    // would end the step.
    for (const Int64 budget : {Int64(1), Int64(2)}) {
        defaults.AddRow({rtl::IntToStr(budget), rtl::IntToStr(expense.GetMainAccID(budget)),
                         TextOrError([&] { return expense.GetDefKesCode(budget); }),
                         TextOrError([&] { return expense.GetDefKvrCode(budget); }),
                         TextOrError([&] { return rtl::IntToStr(expense.GetDefIndustryCode(budget)); }),
                         TextOrError([&] { return rtl::IntToStr(expense.GetDefGrantInvestment(budget)); })});
    }
    defaults.Write(Out);
}

// The combo box's items: number, text, and which is selected.
void WriteCombo(const String& Title, const vcl::TComboBox& Combo, std::ostream& Out) {
    WriteParagraph(Out, Title + (Combo.ItemIndex() < 0 ? String(" (ничего не выбрано)") : String()));
    TConsoleTable items({{"номер", caRight}, {"наименование"}, {"выбрано"}});
    // ItemTag is the number kept with the item, not its position. With ItemIndex at -1 no row is
    // marked, and the title says that nothing is selected.
    for (Integer i = 0; i < Combo.Items().Count(); ++i)
        items.AddRow({rtl::IntToStr(Combo.ItemTag(i)), Combo.Items()[i], i == Combo.ItemIndex() ? "да" : ""});
    items.Write(Out);
}

void WriteClarifications(THostSession& Session, std::ostream& Out) {
    mub2::TExpenseDM& expense = Session.Expense();
    // One pair of boxes serves all the calls below, so what a call leaves in them is still there
    // for the next. The failed request relies on this to show that the lists are unchanged.
    vcl::TComboBox kinds(nullptr), directions(nullptr);
    WriteHeading(Out, "Вид аналитики и направление уведомления об уточнении");
    struct TCase {
        const char* Kes;
        bool Certificate;
        const char* Shows;
    };
    const TCase cases[] = {
        {"211", false, "КОСГУ 211 в уведомлении (класс документа 501, платёжного 31)"},
        {"610", true, "КОСГУ 610 в справке об операциях (FOR_AUBUOPERATION_CERTIFICATE)"},
    };
    for (const TCase& c : cases) {
        // Refills both boxes for this case, so they have to be written out before the next pass
        // replaces their contents.
        expense.SetCrData(c.Kes, 501, 31, &kinds, &directions, c.Certificate);
        WriteParagraph(Out,
                       String(c.Shows) + ": списки с сервера (get_cr_data), выбраны значения по умолчанию");
        WriteCombo("виды аналитики", kinds, Out);
        WriteCombo("направления", directions, Out);
        WriteParagraph(Out, "");
    }
    try {
        expense.SetCrData("999", 501, 31, &kinds, &directions, false);
        // Reached only if the server accepts the unknown code. The handler below catches
        // ril::ENError, so this plain rtl::Exception goes past it and ends the step with an error.
        throw rtl::Exception("Сервер ответил на запрос get_cr_data с кодом КОСГУ, которого нет: 999");
    } catch (const ril::ENError& e) {
        // The counts are those left by the last case of the loop, КОСГУ 610, because the failed
        // request did not touch the boxes.
        WriteParagraph(Out,
                       "КОСГУ 999 сервер не знает: «" + e.Message() + "»; списки остались как были (видов " +
                           rtl::IntToStr(kinds.Items().Count()) + ", направлений " +
                           rtl::IntToStr(directions.Items().Count()) + ").",
                       true);
    }
    // Comes after the failed request, since it replaces the lists whose counts were just reported.
    expense.SetDefCrData(&kinds, &directions, 501);
    WriteParagraph(Out, "постоянные списки (без сервера), без выбора:");
    WriteCombo("виды аналитики", kinds, Out);
    WriteCombo("направления", directions, Out);
}

}  // namespace

void WriteExpenseLookups(THostSession& Session, std::ostream& Out) {
    WriteKesCodes(Session.Expense(), Out);
    WriteAccounts(Session, Out);
    WriteGrantsAndIndustries(Session, Out);
    WriteDefaultCodes(Session, Out);
    WriteClarifications(Session, Out);
}

}  // namespace mub2host
