/*
 * Prints, step by step, what the package's modules make of the sample server's data. A step reads
 * through the session's modules or the code registry and writes headed tables;
 * StandardScenarioSteps fixes the order and RunStandardScenario walks it. The steps here that deal
 * with budget lines open a store of their own, let SomeLines choose a few rows and take the
 * coordinates from ProfileCoords. The session must be started first, because the client parameters
 * and the server interface are used here without being set up. An exception that leaves a step
 * ends the run.
 */
#include "mub2host/Scenario.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <ostream>

#include "Mub2SorPack/core/ApplyProfile.h"
#include "Mub2SorPack/core/BudgConstraint.h"
#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Budget_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Expressions.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "Mub2SorPack/core/MubConst.h"
#include "Mub2SorPack/core/ValueLookuper.h"
#include "hostapi/HostIntf.h"
#include "mub2host/BudgetLineUtilsScenario.h"
#include "mub2host/BudgetScenario.h"
#include "mub2host/ChequeScenario.h"
#include "mub2host/ClientScenario.h"
#include "mub2host/Console.h"
#include "mub2host/CoordinateScenario.h"
#include "mub2host/DocListScenario.h"
#include "mub2host/EditorScenario.h"
#include "mub2host/EditorSettingsScenario.h"
#include "mub2host/FilterScenario.h"
#include "mub2host/GridScenario.h"
#include "mub2host/HostWindowsScenario.h"
#include "mub2host/IncomeScenario.h"
#include "mub2host/OrgFrameScenario.h"
#include "mub2host/OrganisationScenario.h"
#include "mub2host/RTFScenario.h"
#include "mub2host/ReportsScenario.h"
#include "mub2host/TaxPeriodScenario.h"
#include "rilpack/NDataSet.h"
#include "rilpack/NDataStore.h"
#include "rilpack/Servintf.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sample_server/SampleServer.h"
#include "sorpack/NReferenceField.h"
#include "sorpack/StdCachedDM.h"
#include "xml/XMLDoc.h"

namespace mub2host {

namespace {

using rtl::Variant;

// The text of a field of the store's row whose ID is Id; empty when there is no such row.
String FieldOfRow(const ril::TNDataStore* Store, Int64 Id, const String& Field) {
    // A store that is missing or not open counts as one without the row, so a module that has not
    // loaded leaves an empty text and raises no error.
    if (!Store || !Store->Active()) return String();
    const Integer row = Store->FindFirstRow("ID", {Variant(Id)});
    return row < 0 ? String() : Store->GetAsString(row, Store->FieldIndexByName(Field));
}

// The client parameters the package installed; rtl::EAssertionFailed without them.
mub2::TMub2ClientParams& ClientParams() {
    rtl::Assert(mub2::Mub2ClientParams != nullptr, "Параметры клиента пакета не установлены");
    return *mub2::Mub2ClientParams;
}

// The test goes byte by byte, so a letter outside ASCII counts as well, since its UTF-8 bytes lie
// outside 0 to 9. An empty code has no such character and gives false.
bool HasNonDigit(const String& Code) {
    for (const char c : Code)
        if (c < '0' || c > '9') return true;
    return false;
}

// Of Count rows: the first, the middle, the last, and the first for which Special holds (when one
// does), each once, in ascending order.
std::vector<Integer> SomeRows(Integer Count, const std::function<bool(Integer)>& Special) {
    // With 10 rows and Special first true for row 3 the picks are 0, 5, 9 and 3, and the result is
    // 0, 3, 5, 9. One row gives 0 three times, which becomes a single pick.
    std::vector<Integer> picks = {0, Count / 2, Count - 1};
    for (Integer i = 0; i < Count; ++i) {
        // The search stops at the first match, which may be a row already picked; the duplicate
        // goes away below.
        if (Special(i)) {
            picks.push_back(i);
            break;
        }
    }
    // unique merges only neighbours, so the picks have to be sorted before it.
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    // For no rows the picks are 0, 0 and -1, and none of them exists; this filter turns them into
    // an empty result, which the callers take as nothing to show.
    std::erase_if(picks, [&](Integer i) { return i < 0 || i >= Count; });
    return picks;
}

// The first, the middle and the last code of the type, and the first code with a character that is
// no digit (when the type has one), in catalogue order.
std::vector<const mub2::TCode*> SomeCodes(const mub2::TCodeType& Type) {
    // The pointers refer to codes the type holds, so they are good only while the type keeps its
    // catalogue unchanged.
    std::vector<const mub2::TCode*> codes;
    for (const Integer i :
         SomeRows(Type.CodeCount(), [&](Integer Index) { return HasNonDigit(Type.Codes(Index).Code()); }))
        codes.push_back(&Type.Codes(i));
    return codes;
}

// ---- Profiles and budget lines ----

const char* const cLineProfile = "EXPENSE_LINE";
// cLineProfile shapes the store FetchBudgetLines makes and gives the lines their keys. This
// profile gives the classification beside the yearly amounts, the key a line is searched by, and
// the fields of the store that WriteProfileShapedLines builds.
const char* const cKBKProfile = "EXPENSE_KBK";
// The quarter amounts of a budget line, I to IV.
const std::vector<String> cQuarterFields = {"Q1_AMT", "Q2_AMT", "Q3_AMT", "Q4_AMT"};

// Coordinate TYPE values, as the value lookupers read them.
const char* const cCodeCoord = "1";
// The types are compared as text because the profile rows come as strings. Only the code type
// changes how a field is declared; the reference type decides whether a coordinate can be shown.
const char* const cReferenceCoord = "2";

// A type other than 1, 2 and 3 is shown with its own number and the word for a plain coordinate.
String CoordTypeText(const String& Type) {
    if (Type == cCodeCoord) return "1 код";
    if (Type == cReferenceCoord) return "2 справочник";
    if (Type == "3") return "3 флажок";
    return Type + " простая";
}

// One coordinate of a profile, with each value as the text the profile row holds. Length becomes a
// number only where FetchBudgetLines declares a field with it.
struct TCoord {
    String Order, Name, Field, Caption, Type, Length;
};

// The coordinates of the profile, in profile order, as the profile module expands it.
std::vector<TCoord> ProfileCoords(THostSession& Session, const String& Profile) {
    std::vector<TCoord> coords;
    // The indexes 0 to 5 below follow the order of the names asked for here; a name added or moved
    // in this list needs the same change in the initialiser.
    for (const rtl::TStringDynArray& row : *Session.Budget().ProfileCoordRows(
             Profile, {"ORDER", "NAME", "FIELD_NAME", "CAPTION", "TYPE", "LENGTH"}))
        coords.push_back({row[0], row[1], row[2], row[3], row[4], row[5]});
    return coords;
}

// The lines a step shows: the first, the first whose quarter amounts are not all equal, the middle
// and the last, in store order.
std::vector<Integer> SomeLines(const ril::TNDataStore& Store) {
    // The other quarters are compared with the first one. Amounts of 10, 10, 10 and 20 make a line
    // special, four times 10 do not; in a line with equal quarters, swapped columns could not be
    // noticed.
    const Integer q1 = Store.FieldIndexByName(cQuarterFields.front());
    return SomeRows(Store.RowCount(), [&](Integer Row) {
        return std::any_of(cQuarterFields.begin() + 1, cQuarterFields.end(), [&](const String& Field) {
            return Store.GetAsCurrency(Row, Store.FieldIndexByName(Field)) != Store.GetAsCurrency(Row, q1);
        });
    });
}

String LineID(const ril::TNDataStore& Store, Integer Row) {
    return Store.GetAsString(Row, Store.FieldIndexByName("ID"));
}

// The lookuper stays the expense module's property, so the reference must not be kept beyond the
// session.
mub2::TValueLookuper& LineLookuper(THostSession& Session) {
    mub2::TValueLookuper* lookuper = Session.Expense().ExpenseLineLookuper();
    rtl::Assert(lookuper != nullptr, "У модуля расходов нет подстановщика строк");
    return *lookuper;
}

// Reference coordinates show what the host's reference objects hold; they are shown only when the
// host has installed a kernel that makes them.
bool ShowsReferences() {
    return hostapi::LocalKernel != nullptr;
}

// The names of the profile's coordinates that the step can show through the lookuper.
mub2::TProfileList ShownCoords(const std::vector<TCoord>& Coords, std::vector<String>* LeftOut = nullptr) {
    // Only reference coordinates can be left out, and only while no kernel is installed. Their
    // names go to LeftOut in profile order, which is the list WriteReferencesLeftOut prints; with
    // a kernel the result is the whole profile and LeftOut stays as it was.
    mub2::TProfileList shown;
    for (const TCoord& c : Coords) {
        if (c.Type == cReferenceCoord && !ShowsReferences()) {
            if (LeftOut) LeftOut->push_back(c.Name);
            continue;
        }
        shown.push_back(c.Name);
    }
    return shown;
}

String JoinText(const std::vector<String>& Items, const String& Separator) {
    String text;
    // The separator goes before each item except the first, so one item comes out as itself and an
    // empty list as empty text.
    for (std::size_t i = 0; i < Items.size(); ++i) text += (i ? Separator : String()) + Items[i];
    return text;
}

// Says which reference coordinates or fields (What) a step could not show without a host kernel.
void WriteReferencesLeftOut(std::ostream& Out, const String& What, const std::vector<String>& LeftOut) {
    if (LeftOut.empty()) return;
    WriteParagraph(Out, "Справочные " + What + " (" + JoinText(LeftOut, ", ") +
                            ") показывают наименования объектов справочников хоста; этот хост не "
                            "устанавливает ядро, которое их создаёт, поэтому они не показаны.");
}

String DataTypeText(ril::TNDataType Type) {
    // The words are indexed directly by the normalised type, so they must stand in the order of
    // the enumeration, and a normalised type must lie between 0 and 7.
    static const char* const names[] = {"текст", "целое",    "целое 64 бит", "сумма",
                                        "BCD",   "двоичное", "дата и время", "мемо"};
    const auto t = static_cast<std::size_t>(ril::NormalizeDataType(Type));
    return names[t];
}

// Any kind other than a data or a lookup field is shown as calculated.
String FieldKindText(const vcl::TField& Field) {
    switch (Field.FieldKind()) {
        case vcl::fkData:
            return "данные";
        case vcl::fkLookup:
            return "подстановка";
        default:
            return "вычисляемое";
    }
}

// True when an item of the comma text stands twice.
bool HasRepeatedItem(const String& CommaText) {
    rtl::TStringList items;
    items.SetCommaText(CommaText);
    // Each item is compared with those before it, so for "a,b,a" the repeat is found at the third
    // item. An empty list or a single item gives false.
    for (Integer i = 0; i < items.Count(); ++i)
        for (Integer j = 0; j < i; ++j)
            if (items.Strings(i) == items.Strings(j)) return true;
    return false;
}

// The text of a store's value as the user reads it: amounts grouped with two decimals.
String ValueText(const ril::TNDataStore& Store, Integer Row, Integer Field) {
    const String text = Store.GetAsString(Row, Field);
    // The type is normalised first, so variants of one type meet in one case. Only the two amount
    // types are reformatted; other values stay as the store gives them.
    switch (ril::NormalizeDataType(Store.FieldDefs()[Field].DataType())) {
        case ril::ndtCurrency:
        case ril::ndtBCD:
            return FormatAmountText(text);
        default:
            return text;
    }
}

}  // namespace

// Builds the store in a fixed order: name, provider, parameter, fields, and Open at the end,
// because the fields declared by then are those the store is opened with. The caller owns the
// result, and each call makes a new store.
std::unique_ptr<ril::TNDataStore> FetchBudgetLines(THostSession& Session) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("st_BudgetLine");
    sor::SetupCachedStore(*store, "BUDGETLINE");
    // The lines are asked for the session's current budget alone, so a step run after a change of
    // budget would show other lines.
    store->Params().Add("BUDGET_ID", ril::ndtLargeInt).SetAsInt64(Session.Sys().CurBudgetID());
    for (const TCoord& c : ProfileCoords(Session, cLineProfile)) {
        // A code becomes text of the length the profile states, with 0 when that length is no
        // number. The other types, references included, are declared as 64-bit integers.
        if (c.Type == cCodeCoord)
            store->AddFieldDef(c.Field, ril::ndtString, rtl::StrToIntDef(c.Length, 0));
        else
            store->AddFieldDef(c.Field, ril::ndtLargeInt);
    }
    for (const String& field : cQuarterFields) store->AddFieldDef(field, ril::ndtCurrency);
    store->Open();
    return store;
}

void WriteSession(THostSession& Session, std::ostream& Out) {
    sample::TSampleServer& server = Session.Server();
    mub2::TMub2SysDM& sys = Session.Sys();
    mub2::TExpenseDM& expense = Session.Expense();

    WriteHeading(Out, "Сеанс");
    TConsoleTable session({{"что"}, {"значение"}});
    session.AddRow({"база данных", server.DatabasePath()});
    session.AddRow(
        {"её состояние", server.Created() ? "построена сейчас из файлов примера" : "открыта как была"});
    session.AddRow({"файл настроек", Session.SettingsFile()});
    // The name is looked up by ID in the loaded store; when the row is absent, the cell shows the
    // number alone.
    session.AddRow(
        {"пользователь", rtl::IntToStr(sys.UserID()) + " " + FieldOfRow(sys.Users, sys.UserID(), "NAME")});
    session.AddRow({"бюджет", rtl::IntToStr(sys.CurBudgetID()) + " " +
                                  FieldOfRow(expense.ExpBudget, sys.CurBudgetID(), "CAPTION")});
    session.AddRow({"финансовый год", rtl::IntToStr(sys.FinYear())});
    session.Write(Out);

    WriteHeading(Out, "Модули данных, загруженные менеджером кэша");
    TConsoleTable modules({{"модуль"}, {"хранилищ", caRight}, {"загружено", caRight}, {"строк", caRight}});
    for (sor::TStdCachedDM* module : Session.Modules()) {
        Integer active = 0;
        Int64 rows = 0;
        const std::vector<ril::TNDataStore*> stores = module->Stores();
        for (const ril::TNDataStore* store : stores) {
            // A store that is not open still counts in the module's number of stores, but adds
            // nothing to the loaded stores or to the rows, so the table shows how much of a module
            // was really loaded.
            if (!store->Active()) continue;
            ++active;
            rows += store->RowCount();
        }
        modules.AddRow({module->ClassName(), rtl::IntToStr(static_cast<Integer>(stores.size())),
                        rtl::IntToStr(active), rtl::IntToStr(rows)});
    }
    modules.Write(Out);
}

void WriteCodeTypes(THostSession&, std::ostream& Out) {
    WriteHeading(Out, "Типы кодов");
    TConsoleTable types(
        {{"имя"}, {"метка"}, {"наименование"}, {"маска"}, {"позиций", caRight}, {"кодов", caRight}});
    for (const String& name : mub2::RegisteredCodeTypes()) {
        // A registered name may have no type object. Its row then shows 0 codes, while the mask,
        // label and caption are still asked for by name.
        const mub2::TCodeType* type = mub2::FindCodeType(name);
        const String mask = mub2::GetCodeMask(name);
        types.AddRow({name, mub2::GetCodeLabel(name), mub2::GetCodeCaption(name), mask,
                      rtl::IntToStr(mub2::GetMaskLength(mask)), rtl::IntToStr(type ? type->CodeCount() : 0)});
    }
    types.Write(Out);

    WriteHeading(Out, "Имена, которые читаются как другие типы кодов");
    TConsoleTable aliases({{"имя"}, {"читается как"}, {"метка"}, {"маска"}});
    // Label and mask are asked for with the listed name itself and not with the result of
    // CodeTypeAlias, so the table shows what a caller gets who passes the other name directly.
    for (const char* name : {"KADMR", "KADMI", "KADMD", "KESR", "KESI", "KESD"})
        aliases.AddRow({name, mub2::CodeTypeAlias(name), mub2::GetCodeLabel(name), mub2::GetCodeMask(name)});
    aliases.Write(Out);
}

void WriteFormattedCodes(THostSession&, std::ostream& Out) {
    const bool userDots = ClientParams().DisplayDotInCodes();
    WriteHeading(Out, "Коды в отформатированном виде");
    WriteParagraph(Out, "DisplayDotInCodes (параметр клиента пользователя): " + OnOff(userDots) +
                            "; FormatCode даёт вид «с точками», когда он включён, и «без точек», когда "
                            "выключен; реестр хранит тот вид, что был построен при регистрации типа кода.");
    for (const String& name : mub2::RegisteredCodeTypes()) {
        const mub2::TCodeType* type = mub2::FindCodeType(name);
        // Without a type object there is neither a tree mask to format by nor a catalogue to pick
        // codes from.
        if (!type) continue;
        // The two forms FormatCode gives, as DisplayDotInCodes is on and off; the setting is only
        // read.
        struct TPick {
            // One picked code with the form the registry keeps and the two forms built now. The
            // comparison below decides from these whether the registry's form needs a column.
            String Code, Registered, WithDots, WithoutDots, Description;
        };
        // Both formatters are called directly with the same mask and the same further arguments,
        // so the two forms can stand side by side whatever the user's setting is.
        std::vector<TPick> picks;
        for (const mub2::TCode* code : SomeCodes(*type))
            picks.push_back({code->Code(), mub2::GetFormattedCode(name, code->Code()),
                             mub2::FormatCodeWithDots(type->TreeMask(), code->Code(), U'0', true),
                             mub2::FormatCodeNoDots(type->TreeMask(), code->Code(), U'0', true),
                             code->Description()});
        // True when the registered form of each picked code equals the form the member pointer
        // names. For a type without codes it is true for both forms, and the text then names the
        // one with dots, which is asked first.
        const auto all = [&](String TPick::*Form) {
            return std::all_of(picks.begin(), picks.end(),
                               [&](const TPick& p) { return p.Registered == p.*Form; });
        };
        // The registry's form is one of the two as a rule; a column of its own when it is not.
        const String registered = all(&TPick::WithDots)      ? "вид «с точками»"
                                  : all(&TPick::WithoutDots) ? "вид «без точек»"
                                                             : "свой вид (столбец «в реестре»)";
        Out << '\n';
        WriteParagraph(Out, name + " (маска " + type->TreeMask() + "): в реестре — " + registered);
        // One form has to fit the whole set of picks. If some codes match only the form with dots
        // and others only the form without, the column appears as well.
        const bool own = !all(&TPick::WithDots) && !all(&TPick::WithoutDots);
        std::vector<TConsoleColumn> columns = {{"код"}, {"с точками"}, {"без точек"}};
        if (own) columns.push_back({"в реестре"});
        columns.push_back({"наименование", caLeft, 0, 2});
        TConsoleTable codes(columns);
        for (const TPick& p : picks) {
            std::vector<String> cells = {p.Code, p.WithDots, p.WithoutDots};
            // This cell has to be added under the same condition and at the same place as its
            // column, between the two built forms and the description; otherwise the description
            // would slip under a wrong heading.
            if (own) cells.push_back(p.Registered);
            cells.push_back(p.Description);
            codes.AddRow(cells);
        }
        codes.Write(Out);
    }
}

void WriteBudgetMasks(THostSession&, std::ostream& Out) {
    WriteHeading(Out, "Словарь масок бюджета");
    TConsoleTable masks({{"буква"}, {"цифровая"}, {"допустимые символы"}});
    // Without a dictionary the table keeps its heading and has no rows, and the line with the mask
    // letters is still written.
    if (const mub2::TBudgetMasks* dictionary = mub2::BudgetMasks()) {
        for (Integer i = 0; i < dictionary->Count(); ++i) {
            // The mask's name is a single code point, so it is turned into text before it goes
            // into a cell.
            const mub2::TBudgetMask& mask = dictionary->Items(i);
            masks.AddRow({rtl::FromCodePoint(mask.Name()), YesNo(mask.IsNumber()), mask.Dictionary()});
        }
    }
    masks.Write(Out);
    WriteParagraph(Out, "буквы масок: " + mub2::GetBudgetMaskNameChars() +
                            "; допустимы в любом месте кода: " + mub2::GetCodeAllowedChars());
}

void WriteSystemParameters(THostSession& Session, std::ostream& Out) {
    mub2::TMub2SysDM& sys = Session.Sys();
    // Needed for the name of the online mode parameter that holds for one budget: for budget 5 it
    // is planning.online_mode.5. The general name is listed before it.
    const String budget = rtl::IntToStr(sys.CurBudgetID());

    WriteHeading(Out, "Системные параметры");
    TConsoleTable params({{"параметр"}, {"задан"}, {"значение", caLeft, 0, 1}});
    for (const String& key : std::vector<String>{"planning.online_mode", "planning.online_mode." + budget,
                                                 "planning.online.assign_only", "limdoc.controls.enabled",
                                                 "aubuExecProductionEnabled", "economyOnPurchaseEnabled",
                                                 "estimate.partially_edit", "budgetline.columns"}) {
        // Presence is asked of the store, because GetSysParamValue is given an empty default here,
        // and its answer alone could not tell a missing parameter from one set to empty text.
        const bool set = sys.SysParams && sys.SysParams->FindFirstRow("NAME", {Variant(key)}) >= 0;
        params.AddRow({key, YesNo(set), sys.GetSysParamValue(key, false, "")});
    }
    params.Write(Out);

    WriteHeading(Out, "Что из них выводит системный модуль");
    TConsoleTable rules({{"правило"}, {"ответ"}});
    // These answers come from the system module's own methods and are not worked out from the
    // table above, so the two tables can be compared when a rule seems to ignore a parameter.
    rules.AddRow({"онлайн-планирование расходов", OnOff(sys.ExpenseOnlineEnabled())});
    rules.AddRow({"модуль лимитных документов", OnOff(sys.LimDocModuleEnabled())});
    rules.AddRow({"модуль исполнения производства автономных учреждений",
                  OnOff(sys.AuBuExecProductionModuleEnabled())});
    rules.AddRow({"модуль экономии на закупках", OnOff(sys.EconomyOnPurchaseModuleEnabled())});
    rules.AddRow({"может менять ассигнования", YesNo(sys.CanChangeAssign())});
    rules.AddRow({"может менять лимиты", YesNo(sys.CanChangeLimit())});
    rules.AddRow({"режим доступа к ESTIMATE", rtl::IntToStr(sys.GetAccessMode("ESTIMATE"))});
    rules.AddRow({"режим доступа к KFSR", rtl::IntToStr(sys.GetAccessMode("KFSR"))});
    rules.AddRow({"домен пользователя и домены над ним", sys.GetUpperDomens()});
    rules.Write(Out);
}

void WriteProfiles(THostSession& Session, std::ostream& Out) {
    const ril::TNDataStore* profiles = Session.Budget().Profile;
    // Fails with a clear message before the column indexes are read from a store that was not
    // loaded.
    rtl::Assert(profiles && profiles->Active(), "Модуль профилей не загрузил профили");
    const Integer name = profiles->FieldIndexByName("NAME");
    const Integer description = profiles->FieldIndexByName("DESCRIPTION");

    WriteHeading(Out, "Профили");
    TConsoleTable table({{"профиль"}, {"описание"}, {"объект клиента"}, {"координат", caRight}});
    // The names are collected while the summary is filled, so that the tables of coordinates can
    // follow it in the same order.
    std::vector<String> names;
    for (Integer row = 0; row < profiles->RowCount(); ++row) {
        names.push_back(profiles->GetAsString(row, name));
        // The number of coordinates is taken from ProfileCoords, as are the tables below, so it
        // equals the number of rows shown for the profile.
        table.AddRow({names.back(), profiles->GetAsString(row, description),
                      mub2::GetProfileClientObject(names.back()),
                      rtl::IntToStr(static_cast<Integer>(ProfileCoords(Session, names.back()).size()))});
    }
    table.Write(Out);

    for (const String& profile : names) {
        WriteHeading(Out, "Координаты профиля " + profile);
        TConsoleTable coords(
            {{"порядок", caRight}, {"имя"}, {"поле"}, {"наименование"}, {"тип"}, {"длина", caRight}});
        for (const TCoord& c : ProfileCoords(Session, profile))
            coords.AddRow({c.Order, c.Name, c.Field, c.Caption, CoordTypeText(c.Type), c.Length});
        coords.Write(Out);
    }
}

void WriteBudgetLines(THostSession& Session, std::ostream& Out) {
    mub2::TValueLookuper& lookuper = LineLookuper(Session);
    const std::unique_ptr<ril::TNDataStore> store = FetchBudgetLines(Session);
    const std::vector<Integer> lines = SomeLines(*store);
    const std::vector<TCoord> coords = ProfileCoords(Session, cLineProfile);
    std::vector<String> leftOut;
    // leftOut collects the reference coordinates that cannot be shown, and they are named under
    // the table of texts instead of appearing there with empty cells.
    const mub2::TProfileList shown = ShownCoords(coords, &leftOut);

    WriteHeading(Out, "Бюджетные строки и их ключи профиля");
    WriteParagraph(Out,
                   "провайдер BUDGETLINE, бюджет " + rtl::IntToStr(Session.Sys().CurBudgetID()) + ": строк " +
                       rtl::IntToStr(store->RowCount()) + "; ключ строки — её ключ профиля " + cLineProfile +
                       ".",
                   true);
    TConsoleTable keys({{"строка", caRight}, {"ключ профиля"}});
    // The key is read straight from the store's row. The profile is passed as one item, its name
    // with # in front; the search further down passes its profile the same way.
    for (const Integer row : lines)
        keys.AddRow(
            {LineID(*store, row), mub2::GetProfileKey({String("#") + cLineProfile}, store.get(), row)});
    keys.Write(Out);

    WriteHeading(Out, "Бюджетные строки, как их показывает подстановщик модуля расходов");
    std::vector<TConsoleColumn> columns = {{"координата"}, {"наименование"}};
    for (const Integer row : lines) columns.push_back({"строка " + LineID(*store, row)});
    TConsoleTable texts(columns);
    // The table has a row for each coordinate and a column for each line, so the accessors are
    // made once, before the loop over coordinates. They read the store through the pointer given
    // to them and must not outlive it.
    std::vector<std::unique_ptr<mub2::TDataStoreValueAccessor>> accessors;
    for (const Integer row : lines)
        accessors.push_back(std::make_unique<mub2::TDataStoreValueAccessor>(store.get(), row));
    for (const TCoord& c : coords) {
        // The loop goes over the full list because it needs the captions, which the list of shown
        // names does not carry.
        if (std::find(shown.begin(), shown.end(), c.Name) == shown.end()) continue;
        std::vector<String> cells = {c.Name, c.Caption};
        for (const auto& accessor : accessors) cells.push_back(lookuper.Lookup(c.Name, *accessor));
        texts.AddRow(cells);
    }
    texts.Write(Out);
    WriteReferencesLeftOut(Out, "координаты", leftOut);

    // Without lines there is no last line to take a key from; the tables above were still written,
    // with their fixed columns only.
    if (lines.empty()) return;

    // The KBK of the last line, read from that line as an XML row, locates the first line with it.
    const Integer last = lines.back();
    const xml::TXMLDocument doc;
    const xml::TXMLElement element = doc.CreateElement("ROW");
    // Here the key is read from an XML row, while the table of keys above read it from the store,
    // so the step goes through both ways GetProfileKey takes a row.
    store->GetXMLRow(last, element);
    rtl::TStringList kbk;
    const String key = mub2::GetProfileKey({String("#") + cKBKProfile}, element, &kbk);
    // kbk receives the parts of the key that LocateByKey searches by. When it is empty there is
    // nothing to search for, so the step says so and ends without an error.
    if (kbk.Count() == 0) {
        WriteParagraph(
            Out, "у строки " + LineID(*store, last) + " нет ключа " + cKBKProfile + ", чтобы найти её.");
        return;
    }
    Integer found = -1;
    // The key was read from a line of this same store, so finding no line at all means that key
    // and store disagree, and the step fails. The row found need not be the last one: an earlier
    // line with the same classification is found first.
    if (!mub2::LocateByKey(store.get(), kbk, found))
        throw rtl::Exception("Ключ бюджетной строки не находит ни одной строки: " + key);

    WriteHeading(Out, "Бюджетная строка, найденная по ключу");
    WriteParagraph(Out, "ключ (" + String(cKBKProfile) + ", прочитан из строки " + LineID(*store, last) +
                            " как XML): " + key);
    WriteParagraph(Out, "LocateByKey: строка хранилища " + rtl::IntToStr(found) + " из " +
                            rtl::IntToStr(store->RowCount()) + " — бюджетная строка " +
                            LineID(*store, found));
    WriteNote(Out, "LocateByKey называет строку хранилища, считая с нуля: строка " + rtl::IntToStr(found) +
                       " — это " + rtl::IntToStr(found + 1) + "-я по счёту.");
    Out << '\n';
    TConsoleTable row({{"поле"}, {"значение"}});
    for (Integer f = 0; f < store->FieldDefs().Count(); ++f)
        row.AddRow({store->FieldDefs()[f].Name(), ValueText(*store, found, f)});
    row.Write(Out);
}

void WriteProfileShapedLines(THostSession& Session, std::ostream& Out) {
    // The store: no field declared by hand but the amounts; the profile gives the others.
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("st_ProfileLines");
    sor::SetupCachedStore(*store, "BUDGETLINE");
    store->Params().Add("BUDGET_ID", ril::ndtLargeInt).SetAsInt64(Session.Sys().CurBudgetID());
    // Has to run before Open, as the fields are part of what the store is opened with. ndtLargeInt
    // is the type for coordinates that are not codes, the same choice FetchBudgetLines makes by
    // hand.
    mub2::ApplyProfileToDataStoreFields(store.get(), cKBKProfile, "", "", "", ril::ndtLargeInt, 0, "");
    for (const String& field : cQuarterFields) store->AddFieldDef(field, ril::ndtCurrency);

    WriteHeading(Out, "Хранилище строк, поля которого дал профиль " + String(cKBKProfile));
    WriteParagraph(Out,
                   "кэшируемое хранилище объявляет свой ID, это — ещё и квартальные суммы; профиль добавляет "
                   "поле на каждую координату (код — текстом своей длины, остальные — типом, что задаёт "
                   "вызывающий) до того, как хранилище откроется.",
                   true);
    TConsoleTable fields({{"поле"}, {"тип"}, {"размер", caRight}, {"запрашивается"}});
    // The definitions are listed while the store is still closed, so the table shows the
    // declaration alone. A size of 0 is left blank, as such a field has no length of its own.
    for (Integer i = 0; i < store->FieldDefs().Count(); ++i) {
        const ril::TNFieldDef& def = store->FieldDefs()[i];
        fields.AddRow({def.Name(), DataTypeText(def.DataType()),
                       def.Size() > 0 ? rtl::IntToStr(def.Size()) : "", YesNo(def.Fetched())});
    }
    fields.Write(Out);
    store->Open();
    WriteParagraph(Out, "открыто: строк " + rtl::IntToStr(store->RowCount()) + " провайдера BUDGETLINE");

    // The data set: a data field and a display field per coordinate.
    vcl::TComponent owner(nullptr);
    // The owner frees the data set. It is declared after the store and so is destroyed before it,
    // which means the data set does not outlive the store it reads.
    auto* lines = vcl::Create<ril::TNDataSet>(&owner);
    lines->SetName("cdsProfileLines");
    lines->SetDataStore(store.get());
    // The fields are made while the data set is closed; Open then works with the fields the
    // profile gave.
    mub2::ApplyProfileToDataSetBudget(lines, cKBKProfile, false);
    lines->Open();
    const std::vector<Integer> shownLines = SomeLines(*store);
    WriteHeading(Out, "Поля набора данных строк из профиля " + String(cKBKProfile));
    TConsoleTable dataSet({{"поле"}, {"вид"}, {"класс"}, {"метка"}, {"по умолчанию"}});
    std::vector<TConsoleColumn> columns = {{"поле"}};
    for (const Integer row : shownLines) columns.push_back({"строка " + LineID(*store, row)});
    TConsoleTable texts(columns);
    std::vector<String> leftOut;
    // One pass fills both tables. A field whose texts cannot be shown still has its row in the
    // table of definitions and is missing only from the table of texts.
    for (const vcl::TField* field : lines->Fields()) {
        dataSet.AddRow({field->FieldName(), FieldKindText(*field), field->ClassName(), field->DisplayLabel(),
                        field->DefaultExpression()});
        // Fields of this class take their text from the host's reference objects, so without a
        // kernel they are named below the table instead.
        if (dynamic_cast<const sor::TNReferenceStringField*>(field) && !ShowsReferences()) {
            leftOut.push_back(field->FieldName());
            continue;
        }
        std::vector<String> cells = {field->FieldName()};
        for (const Integer row : shownLines) {
            // DisplayText answers for the current record, so the cursor has to be moved before
            // each read. Record numbers begin at 1 and store rows at 0: row 4 is record 5.
            lines->SetRecNo(row + 1);  // the data set shows the store's rows in store order
            cells.push_back(field->DisplayText());
        }
        texts.AddRow(cells);
    }
    dataSet.Write(Out);
    WriteHeading(Out, "Что показывают поля набора данных строк");
    texts.Write(Out);
    WriteReferencesLeftOut(Out, "поля", leftOut);
}

void WriteGroupCodes(THostSession& Session, std::ostream& Out) {
    const std::unique_ptr<ril::TNDataStore> store = FetchBudgetLines(Session);
    const std::vector<Integer> lines = SomeLines(*store);
    WriteHeading(Out, "Родительские коды кодов бюджетной строки");
    if (lines.empty()) {
        WriteParagraph(Out, "(строк нет)");
        return;
    }
    // The last of the chosen lines is the last row of the store, and it alone serves as the
    // example.
    const Integer last = lines.back();
    WriteParagraph(Out,
                   "строка " + LineID(*store, last) +
                       ": код каждой координаты-кода, он же с родителями сверху вниз, и его конечные "
                       "нулевые группы в виде прочерков.",
                   true);
    TConsoleTable parents({{"поле"}, {"маска"}, {"код"}, {"с родителями"}, {"группы прочерками"}});
    String groupMask;
    bool repeated = false;
    for (const TCoord& c : ProfileCoords(Session, cLineProfile)) {
        if (c.Type != cCodeCoord) continue;
        const String mask = mub2::GetCodeMaskForField(c.Field);
        const String code = store->GetAsString(last, store->FieldIndexByName(c.Field));
        // The first mask with two dots or more is kept for the checks below, because their
        // patterns reach up to three groups: a mask such as 00.0.00 qualifies, 00.00 does not.
        if (groupMask.empty() && std::count(mask.begin(), mask.end(), '.') >= 2) groupMask = mask;
        const String withParents = mub2::GetParentCodes(code, c.Field, true);
        // Remembered across the coordinates, so that the note on repeated parents is written only
        // when the table really holds an example.
        repeated = repeated || HasRepeatedItem(withParents);
        // Without a mask a code cannot be split into groups, so the last cell stays empty for such
        // a field.
        parents.AddRow({c.Field, mask, code, withParents,
                        mask.empty() ? String() : mub2::FormatCodeWithDotsAndGroups(mask, code)});
    }
    parents.Write(Out);
    if (repeated)
        WriteNote(Out,
                  "родитель повторяется, когда группа кода нулевая: родитель по такой группе совпадает "
                  "с родителем по группе перед ней (так строит список GetParentCodes); у кода без "
                  "значащих цифр родителей нет.");
    // No coordinate had a mask of three groups, so there is nothing to build the filter codes on.
    if (groupMask.empty()) return;

    WriteHeading(Out, "Групповые коды фильтра, маска " + groupMask);
    WriteParagraph(Out,
                   "«*» — любые символы своей группы, «-» — пропущенная группа; в группе символы только "
                   "одного вида.",
                   true);
    // Inputs built on the mask: the group lengths decide them.
    std::vector<std::size_t> groups;
    // Splits the mask at its dots and keeps the length of each group: 00.0.00 gives 2, 1 and 2.
    std::size_t length = 0;
    for (const char ch : groupMask) {
        if (ch == '.') {
            groups.push_back(length);
            length = 0;
        } else {
            ++length;
        }
    }
    // No dot follows the last group, so its length has to be added after the loop.
    groups.push_back(length);
    // Builds an input that fits the mask, with one kind of character for each group. '0' stands
    // for the digits 1 to 9 in turn, any other kind fills the group with itself. With groups of 2,
    // 1 and 2 and the kinds '0' and '*' the text is 12.*.**.
    auto input = [&](const std::vector<char>& Kinds) {
        String text;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g) text += '.';
            // Groups beyond the end of Kinds repeat its last kind, so a short pattern covers a
            // long mask; Kinds must therefore not be empty.
            const char kind = g < Kinds.size() ? Kinds[g] : Kinds.back();
            for (std::size_t i = 0; i < groups[g]; ++i)
                text += kind == '0' ? String(1, static_cast<char>('1' + i % 9)) : String(1, kind);
        }
        return text;
    };
    TConsoleTable checks({{"ввод"}, {"ответ"}});
    for (const std::vector<char>& kinds :
         {std::vector<char>{'0', '*', '-'}, std::vector<char>{'0', '0', '*'}, std::vector<char>{'*', '0'},
          std::vector<char>{'-', '*'}, std::vector<char>{'0', '-', '0'}}) {
        const String text = input(kinds);
        String answer = "допустим";
        // The validator gives its verdict by raising or not raising the exception. The answer is
        // preset to the word for allowed, and the exception's message replaces it.
        try {
            mub2::ValidateGroupCode(groupMask, text, true);
        } catch (const mub2::ValidateGroupCodeException& e) {
            answer = e.Message();
        }
        checks.AddRow({text, answer});
    }
    // A group mixing a digit with a dash.
    String mixed = input({'0'});
    // The digits of the first group are broken by a dash: 12.1.12 becomes -2.1.12. The group mixes
    // two kinds only when it is longer than one character; a group of one would become a plain
    // dash.
    mixed[0] = '-';
    try {
        mub2::ValidateGroupCode(groupMask, mixed, true);
        checks.AddRow({mixed, "допустим"});
    } catch (const mub2::ValidateGroupCodeException& e) {
        checks.AddRow({mixed, e.Message()});
    }
    checks.Write(Out);
}

void WriteCalculatedAmounts(THostSession& Session, std::ostream& Out) {
    // The classification as the KBK profile names and shows it.
    mub2::TValueLookuper lookuper(cKBKProfile);
    std::vector<String> leftOut;
    // The lookuper is given these names only, so without a kernel the classification consists of
    // the coordinates that can be shown, and the rest are named below the table.
    const mub2::TProfileList classification = ShownCoords(ProfileCoords(Session, cKBKProfile), &leftOut);
    const std::unique_ptr<ril::TNDataStore> store = FetchBudgetLines(Session);

    // year := Q1_AMT + Q2_AMT + Q3_AMT + Q4_AMT, as amounts.
    mub2::TExpressionList expressions;
    // The nodes are handed to the expression list and are not deleted here, so the list has to
    // live as long as year is evaluated.
    mub2::TExpression* year = new mub2::TFieldValueExpression(&expressions, cQuarterFields.front());
    // The sum grows to the left: after q = 1 it is Q1 + Q2, and after q = 3 it is ((Q1 + Q2) + Q3)
    // + Q4. Each turn takes the tree made so far as its left operand.
    for (std::size_t q = 1; q < cQuarterFields.size(); ++q)
        year = new mub2::TCurrAdditionExpression(
            &expressions, year, new mub2::TFieldValueExpression(&expressions, cQuarterFields[q]));

    WriteHeading(Out, "Годовые суммы, вычисленные выражением");
    WriteParagraph(Out,
                   "год = " + JoinText(cQuarterFields, " + ") +
                       " (сложение сумм над значениями полей), вычислено над строкой хранилища каждой "
                       "бюджетной строки.",
                   true);
    std::vector<TConsoleColumn> columns = {{"строка", caRight}, {"классификация (EXPENSE_KBK)"}};
    // The captions come from cQuarts and the cells from cQuarterFields, so the two must agree in
    // number and order or the amounts would stand under wrong headings.
    for (Integer q = mub2::cQuarts.LowIndex(); q <= mub2::cQuarts.HighIndex(); ++q)
        columns.push_back({mub2::cQuarts[q], caRight});
    columns.push_back({"год", caRight});
    TConsoleTable amounts(columns);
    for (const Integer row : SomeLines(*store)) {
        // The classification, the quarter amounts and the expression read the same row through
        // this one accessor, so the year belongs to the amounts shown beside it.
        mub2::TDataStoreValueAccessor accessor(store.get(), row);
        std::vector<String> cells = {LineID(*store, row), lookuper.Lookup(classification, accessor, " ")};
        for (const String& field : cQuarterFields)
            cells.push_back(FormatAmountText(accessor.GetValue(field)));
        // The first cell holds the line's ID as text; it is turned back into a number for
        // Evaluate, and -1 is passed if it is no number.
        cells.push_back(
            FormatAmountText(year->Evaluate(accessor, rtl::StrToInt64Def(cells.front(), -1)).AsString()));
        amounts.AddRow(cells);
    }
    amounts.Write(Out);
    WriteReferencesLeftOut(Out, "координаты классификации", leftOut);

    std::vector<String> months;
    for (Integer m = mub2::cMonths.LowIndex(); m <= mub2::cMonths.HighIndex(); ++m)
        months.push_back(mub2::cMonths[m]);
    WriteParagraph(Out, "месяцы: " + JoinText(months, ", "));
}

void WriteBudgetChecks(THostSession& Session, std::ostream& Out) {
    const bool limDocs = Session.Sys().LimDocModuleEnabled();
    // Builds a mask from the numbers of its bits: 5 and 7 give 32 + 128 = 160. The 1 is widened
    // before the shift, because bit 31 would not fit a signed 32-bit number.
    const auto bits = [](std::initializer_list<Integer> Orders) {
        Int64 mask = 0;
        for (const Integer order : Orders) mask |= Int64(1) << order;
        return mask;
    };
    // An empty mask, one with two checks, and one that includes bits 0 and 31, the ends of the low
    // 32 bits. The last one is 1 + 32 + 128 + 16384 + 2147483648 = 2147500193.
    const std::vector<Int64> masks = {0, bits({5, 7}), bits({0, 5, 7, 14, 31})};

    WriteHeading(Out, "Отключённые проверки бюджетного контроля");
    WriteParagraph(Out,
                   "модуль лимитных документов " + OnOff(limDocs) +
                       (limDocs ? ": его проверки считаются вместе с проверками бюджета расходов"
                                : ": считаются только проверки бюджета расходов"),
                   true);
    // The first text column names the expense budget's checks alone. The second is also given the
    // limit documents' checks and whether their module is on, so the two columns can differ for
    // the same mask.
    TConsoleTable table({{"маска", caRight}, {"проверки бюджета расходов"}, {"как их видит пользователь"}});
    for (const Int64 mask : masks)
        table.AddRow({rtl::IntToStr(mask), mub2::DisabledChecksString(mask, mub2::BudgConstraints),
                      mub2::DisabledChecksString(mask, mub2::BudgConstraints, mub2::LimDocsConstraints,
                                                 limDocs, false, ";")});
    table.Write(Out);

    // The hint gives the captions of the checks in the order the numbers come in.
    const Int64 mask = masks.back();
    rtl::TStringList numbers;
    numbers.SetDelimiter(';');
    // As in the VCL, a strict delimiter makes the semicolon the only separator; without it blanks
    // would split an item too, and the count compared below would be wrong.
    numbers.SetStrictDelimiter(true);
    // Uses the arguments of the table's last column, so these are the numbers the user sees for
    // this mask.
    numbers.SetDelimitedText(mub2::DisabledChecksString(mask, mub2::BudgConstraints, mub2::LimDocsConstraints,
                                                        limDocs, false, ";"));
    rtl::TStringList hint;
    hint.SetText(mub2::DisabledChecksHint(mask, mub2::BudgConstraints, mub2::LimDocsConstraints, limDocs));
    // Numbers and captions are paired by position in the loop below, which needs two lists of the
    // same length.
    rtl::Assert(numbers.Count() == hint.Count(), "Подсказка маски не называет её проверок");
    Out << '\n';
    WriteParagraph(Out, "подсказка маски " + rtl::IntToStr(mask) + ":", true);
    TConsoleTable captions({{"проверка", caRight}, {"наименование"}});
    for (Integer i = 0; i < hint.Count(); ++i) captions.AddRow({numbers.Strings(i), hint.Strings(i)});
    captions.Write(Out);
}

void WriteServerErrors(THostSession&, std::ostream& Out) {
    struct TCase {
        // The text shown for the case. It is kept apart from Send because a case need not be raw
        // XML: the last one opens a store and is only described here.
        String Request;
        std::function<void()> Send;
    };
    // The returned lambda holds its own copy of the request, because exec's parameter may refer to
    // a string that is gone by the time the case is sent.
    const auto exec = [](const String& Request) { return [Request] { ril::Servintf->ExecXML(Request); }; };
    // The requests fail for different reasons: this one is an element that is not closed, the next
    // puts a row inside a fetch, and the third asks for the action "drop".
    const String noXml = R"(<DATASTORE action="fetch" provider="KFSR")";
    const String badContent = R"(<DATASTORE action="fetch" provider="KFSR"><ROW/></DATASTORE>)";
    const String unknownAction = R"(<DATASTORE action="drop" provider="KFSR"/>)";
    const std::vector<TCase> cases = {
        {noXml, exec(noXml)},
        {badContent, exec(badContent)},
        {unknownAction, exec(unknownAction)},
        {"выборка хранилища st_Unknown, провайдер NO_SUCH_PROVIDER",
         [] {
             // This request is made by a store when it opens, so the error travels the way a data
             // module would meet it and not through a direct ExecXML call.
             ril::TNDataStore store;
             store.SetName("st_Unknown");
             sor::SetupCachedStore(store, "NO_SUCH_PROVIDER");
             store.AddFieldDef("CODE", ril::ndtString);
             store.Open();
         }},
    };

    WriteHeading(Out, "Запросы, которые сервер отклоняет");
    TConsoleTable errors({{"код", caRight}, {"запрос", caLeft, 44}, {"ошибка, которую выдаёт пакет"}});
    for (const TCase& c : cases) {
        try {
            c.Send();
        } catch (const ril::ENError& e) {
            // Only ril::ENError counts as the expected refusal; an exception of another type
            // leaves the step.
            errors.AddRow({rtl::IntToStr(e.Code()), c.Request, e.Message()});
            continue;
        }
        // Reached only when Send returned normally. The step must not pass over an accepted
        // request, since its table would then lack the case without a word.
        throw rtl::Exception("Сервер ответил на запрос, который должен отклонить: " + c.Request);
    }
    errors.Write(Out);
}

const std::vector<TScenarioStep>& StandardScenarioSteps() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // good. The order here is the order of the output, and each entry pairs the function with the
    // text that describes it.
    static const std::vector<TScenarioStep> steps = {
        {WriteSession, "сеанс: база данных, файл настроек, пользователь, бюджет, год; загруженные модули"},
        {WriteCodeTypes, "типы кодов с метками и масками; имена, что читаются как другие типы"},
        {WriteFormattedCodes, "несколько кодов каждого типа с точками и без"},
        {WriteBudgetMasks, "словарь масок бюджета"},
        {WriteSystemParameters, "системные параметры и что из них выводит системный модуль"},
        {WriteProfiles, "профили и их координаты"},
        {WriteBudgetLines, "бюджетные строки: ключи профиля, тексты координат, строка, найденная по ключу"},
        {WriteProfileShapedLines, "хранилище и набор данных строк, чьи поля дал профиль"},
        {WriteGroupCodes, "родительские коды строки и групповые коды фильтра"},
        {WriteCalculatedAmounts, "годовые суммы строк, сложенные выражением из квартальных"},
        {WriteBudgetChecks, "маски отключённых проверок бюджетного контроля"},
        {WriteBudgetsAndEstimates,
         "бюджет, дерево бланков, маршрут финансирования, плановые периоды, колонки"},
        {WriteBudgetLinesTree, "дерево строк каждого бланка и что о них говорят проверки сервера"},
        {WriteLinesGrid, "колонки строк по профилю, строка документа со значениями по умолчанию, подсказки"},
        {WriteExpenseLookups,
         "КОСГУ, счета, коды субсидий, коды по умолчанию, списки уведомления об уточнении"},
        {WriteClientModule,
         "модуль клиента: целевые средства, получатели, валюта, счета и действия со счетами"},
        {WriteGrantsPricesAndRequirements,
         "целевые средства кодов доходов и пар кодов расходов, цены товаров, требования к ИНН и КПП"},
        {WriteOrganisations, "модуль организаций: организация, счета, маски, банки, ответственные лица"},
        {WriteOrganisationFrame,
         "рамка плательщика: организация, смена счёта и казначейские реквизиты, проверка"},
        {WriteFormattedText, "форматированный текст в рамке RTF и его формы: XML, простой XML, RTF, текст"},
        {WriteTaxPeriods, "налоговые периоды и даты, набранные в поля: верные и неверные"},
        {WriteChequeAndRespPersons, "чек, карта и ответственные лица на строке кассового документа"},
        {WriteExpenseFilter,
         "панель фильтра по кодам расходов: строки, параметры, FILTER и отобранные строки"},
        {WriteBudgetEditorStep,
         "редактор бюджетных строк: дерево категорий и строки узла с суммами документов"},
        {WriteEditorSettingsStep,
         "настройки редактора бюджетных строк, его диалога и профиль настроек пользователя"},
        {WriteNoticeListStep, "список уведомлений по бланку расходов с подведомственными бланками и без"},
        {WriteCoordinatePanelStep, "панель координат профиля: элементы окна координат, связанные со строкой"},
        {WriteBudgetLineUtilities,
         "ширина колонок кодов, метки и тексты полей кодов, счета, бланки, общий код строк"},
        {WriteIncomeAndSourceModules,
         "модуль доходов: периоды, шаблоны, счета; классификация строк доходов и источников"},
        {WriteHostWindows, "окна бюджетов хоста: редакторы, просмотр, окна строки — вызовы ядра"},
        {WriteReports, "настройки отчётов, подписи полей, команды аналитических отчётов из файлов"},
        {WriteServerErrors, "запросы, которые сервер отклоняет, с ошибками пакета"},
    };
    return steps;
}

// Output goes straight to Out as the steps run, so when one of them throws, what was written
// before it remains.
void RunStandardScenario(THostSession& Session, std::ostream& Out) {
    for (const TScenarioStep& step : StandardScenarioSteps()) step.Run(Session, Out);
}

void WriteRequest(THostSession& Session, const String& Request, std::ostream& Out) {
    // Checked before ril::Servintf is used, so a call without a session fails with this message
    // and sends no request.
    rtl::Assert(Session.Started(), "Сеанс хоста не начат");
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(Request);
    // The answer is parsed and written anew with indents, so the output has the content of the
    // server's answer but not its exact characters. An error from the request passes to the caller
    // with nothing written.
    Out << answer.FormattedXML() << '\n';
}

}  // namespace mub2host
