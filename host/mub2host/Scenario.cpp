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
#include "mub2host/BudgetScenario.h"
#include "mub2host/ClientScenario.h"
#include "mub2host/Console.h"
#include "mub2host/EditorScenario.h"
#include "mub2host/OrganisationScenario.h"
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
    if (!Store || !Store->Active()) return String();
    const Integer row = Store->FindFirstRow("ID", {Variant(Id)});
    return row < 0 ? String() : Store->GetAsString(row, Store->FieldIndexByName(Field));
}

String OnOff(bool Value) {
    return Value ? "on" : "off";
}

// The client parameters the package installed; rtl::EAssertionFailed without them.
mub2::TMub2ClientParams& ClientParams() {
    rtl::Assert(mub2::Mub2ClientParams != nullptr, "The package's client parameters are not installed");
    return *mub2::Mub2ClientParams;
}

// DisplayDotInCodes set to Value; nothing is written when it has that value already.
void SetDisplayDots(bool Value) {
    if (ClientParams().DisplayDotInCodes() != Value) ClientParams().SetDisplayDotInCodes(Value);
}

bool HasNonDigit(const String& Code) {
    for (const char c : Code)
        if (c < '0' || c > '9') return true;
    return false;
}

// Of Count rows: the first, the middle, the last, and the first for which Special holds (when one
// does), each once, in ascending order.
std::vector<Integer> SomeRows(Integer Count, const std::function<bool(Integer)>& Special) {
    std::vector<Integer> picks = {0, Count / 2, Count - 1};
    for (Integer i = 0; i < Count; ++i) {
        if (Special(i)) {
            picks.push_back(i);
            break;
        }
    }
    std::sort(picks.begin(), picks.end());
    picks.erase(std::unique(picks.begin(), picks.end()), picks.end());
    std::erase_if(picks, [&](Integer i) { return i < 0 || i >= Count; });
    return picks;
}

// The first, the middle and the last code of the type, and the first code with a character that is
// no digit (when the type has one), in catalogue order.
std::vector<const mub2::TCode*> SomeCodes(const mub2::TCodeType& Type) {
    std::vector<const mub2::TCode*> codes;
    for (const Integer i :
         SomeRows(Type.CodeCount(), [&](Integer Index) { return HasNonDigit(Type.Codes(Index).Code()); }))
        codes.push_back(&Type.Codes(i));
    return codes;
}

// ---- Profiles and budget lines ----

const char* const cLineProfile = "EXPENSE_LINE";
const char* const cKBKProfile = "EXPENSE_KBK";
// The quarter amounts of a budget line, I to IV.
const std::vector<String> cQuarterFields = {"Q1_AMT", "Q2_AMT", "Q3_AMT", "Q4_AMT"};

// Coordinate TYPE values, as the value lookupers read them.
const char* const cCodeCoord = "1";
const char* const cReferenceCoord = "2";

String CoordTypeText(const String& Type) {
    if (Type == cCodeCoord) return "1 code";
    if (Type == cReferenceCoord) return "2 reference";
    if (Type == "3") return "3 check box";
    return Type + " plain";
}

struct TCoord {
    String Order, Name, Field, Caption, Type, Length;
};

// The coordinates of the profile, in profile order, as the profile module expands it.
std::vector<TCoord> ProfileCoords(THostSession& Session, const String& Profile) {
    std::vector<TCoord> coords;
    for (const rtl::TStringDynArray& row : *Session.Budget().ProfileCoordRows(
             Profile, {"ORDER", "NAME", "FIELD_NAME", "CAPTION", "TYPE", "LENGTH"}))
        coords.push_back({row[0], row[1], row[2], row[3], row[4], row[5]});
    return coords;
}

// The budget lines of the session's budget, fetched from the provider BUDGETLINE as a cached store
// of the package fetches: a field per coordinate of the line profile (a code as text of the
// coordinate's length, ids and switches as 64-bit integers), and the quarter amounts.
std::unique_ptr<ril::TNDataStore> FetchBudgetLines(THostSession& Session) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("st_BudgetLine");
    sor::SetupCachedStore(*store, "BUDGETLINE");
    store->Params().Add("BUDGET_ID", ril::ndtLargeInt).SetAsInt64(Session.Sys().CurBudgetID());
    for (const TCoord& c : ProfileCoords(Session, cLineProfile)) {
        if (c.Type == cCodeCoord)
            store->AddFieldDef(c.Field, ril::ndtString, rtl::StrToIntDef(c.Length, 0));
        else
            store->AddFieldDef(c.Field, ril::ndtLargeInt);
    }
    for (const String& field : cQuarterFields) store->AddFieldDef(field, ril::ndtCurrency);
    store->Open();
    return store;
}

// The lines a step shows: the first, the first whose quarter amounts are not all equal, the middle
// and the last, in store order.
std::vector<Integer> SomeLines(const ril::TNDataStore& Store) {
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

mub2::TValueLookuper& LineLookuper(THostSession& Session) {
    mub2::TValueLookuper* lookuper = Session.Expense().ExpenseLineLookuper();
    rtl::Assert(lookuper != nullptr, "The expense module has no line lookuper");
    return *lookuper;
}

// Reference coordinates show what the host's reference objects hold; they are shown only when the
// host has installed a kernel that makes them.
bool ShowsReferences() {
    return hostapi::LocalKernel != nullptr;
}

// The names of the profile's coordinates that the step can show through the lookuper.
mub2::TProfileList ShownCoords(const std::vector<TCoord>& Coords, std::vector<String>* LeftOut = nullptr) {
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
    for (std::size_t i = 0; i < Items.size(); ++i) text += (i ? Separator : String()) + Items[i];
    return text;
}

// Says which reference coordinates or fields (What) a step could not show without a host kernel.
void WriteReferencesLeftOut(std::ostream& Out, const String& What, const std::vector<String>& LeftOut) {
    if (LeftOut.empty()) return;
    Out << "  Reference " << What << " (" << JoinText(LeftOut, ", ")
        << ") show captions of the host's reference objects; this host installs no kernel that makes "
           "them, so they are left out.\n";
}

String DataTypeText(ril::TNDataType Type) {
    static const char* const names[] = {"text", "integer", "64-bit integer", "currency",
                                        "BCD",  "binary",  "date-time",      "memo"};
    const auto t = static_cast<std::size_t>(ril::NormalizeDataType(Type));
    return names[t];
}

String FieldKindText(const vcl::TField& Field) {
    switch (Field.FieldKind()) {
        case vcl::fkData:
            return "data";
        case vcl::fkLookup:
            return "lookup";
        default:
            return "calculated";
    }
}

}  // namespace

void WriteSession(THostSession& Session, std::ostream& Out) {
    sample::TSampleServer& server = Session.Server();
    mub2::TMub2SysDM& sys = Session.Sys();
    mub2::TExpenseDM& expense = Session.Expense();

    WriteHeading(Out, "Session");
    TConsoleTable session({{"item"}, {"value"}});
    session.AddRow(
        {"database", server.DatabasePath() +
                         (server.Created() ? " (built now from the sample files)" : " (opened as it was)")});
    session.AddRow({"settings", Session.SettingsFile()});
    session.AddRow({"user", rtl::IntToStr(sys.UserID()) + " " + FieldOfRow(sys.Users, sys.UserID(), "NAME")});
    session.AddRow({"budget", rtl::IntToStr(sys.CurBudgetID()) + " " +
                                  FieldOfRow(expense.ExpBudget, sys.CurBudgetID(), "CAPTION")});
    session.AddRow({"fiscal year", rtl::IntToStr(sys.FinYear())});
    session.Write(Out);

    WriteHeading(Out, "Data modules loaded through the cache manager");
    TConsoleTable modules({{"module"}, {"stores", caRight}, {"loaded", caRight}, {"rows", caRight}});
    for (sor::TStdCachedDM* module : Session.Modules()) {
        Integer active = 0;
        Int64 rows = 0;
        const std::vector<ril::TNDataStore*> stores = module->Stores();
        for (const ril::TNDataStore* store : stores) {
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
    WriteHeading(Out, "Code types");
    TConsoleTable types(
        {{"name"}, {"label"}, {"caption", caLeft, 44}, {"mask"}, {"positions", caRight}, {"codes", caRight}});
    for (const String& name : mub2::RegisteredCodeTypes()) {
        const mub2::TCodeType* type = mub2::FindCodeType(name);
        const String mask = mub2::GetCodeMask(name);
        types.AddRow({name, mub2::GetCodeLabel(name), mub2::GetCodeCaption(name), mask,
                      rtl::IntToStr(mub2::GetMaskLength(mask)), rtl::IntToStr(type ? type->CodeCount() : 0)});
    }
    types.Write(Out);

    WriteHeading(Out, "Names read as other code types");
    TConsoleTable aliases({{"name"}, {"read as"}, {"label"}, {"mask"}});
    for (const char* name : {"KADMR", "KADMI", "KADMD", "KESR", "KESI", "KESD"})
        aliases.AddRow({name, mub2::CodeTypeAlias(name), mub2::GetCodeLabel(name), mub2::GetCodeMask(name)});
    aliases.Write(Out);
}

void WriteFormattedCodes(THostSession&, std::ostream& Out) {
    struct TPick {
        String Type, Mask, Code, Registered, WithDots, WithoutDots, Description;
    };
    std::vector<TPick> picks;
    for (const String& name : mub2::RegisteredCodeTypes()) {
        const mub2::TCodeType* type = mub2::FindCodeType(name);
        if (!type) continue;
        for (const mub2::TCode* code : SomeCodes(*type))
            picks.push_back({name,
                             type->TreeMask(),
                             code->Code(),
                             mub2::GetFormattedCode(name, code->Code()),
                             {},
                             {},
                             code->Description()});
    }

    // Both forms come from FormatCode, which reads DisplayDotInCodes at each call; the user's
    // setting is put back afterwards, also when formatting fails.
    const bool userDots = ClientParams().DisplayDotInCodes();
    std::exception_ptr error;
    try {
        SetDisplayDots(true);
        for (TPick& p : picks) p.WithDots = mub2::FormatCode(p.Mask, p.Code, U'0', true);
        SetDisplayDots(false);
        for (TPick& p : picks) p.WithoutDots = mub2::FormatCode(p.Mask, p.Code, U'0', true);
    } catch (...) {
        error = std::current_exception();
    }
    SetDisplayDots(userDots);
    if (error) std::rethrow_exception(error);

    WriteHeading(Out, "Formatted codes");
    Out << "  DisplayDotInCodes (the user's client parameter): " << OnOff(userDots)
        << "; the registry keeps the form built when the code type was registered.\n\n";
    TConsoleTable codes(
        {{"type"}, {"code"}, {"registered"}, {"dots on"}, {"dots off"}, {"description", caLeft, 56}});
    for (const TPick& p : picks)
        codes.AddRow({p.Type, p.Code, p.Registered, p.WithDots, p.WithoutDots, p.Description});
    codes.Write(Out);
}

void WriteBudgetMasks(THostSession&, std::ostream& Out) {
    WriteHeading(Out, "Budget-mask dictionary");
    TConsoleTable masks({{"letter"}, {"numeric"}, {"characters allowed"}});
    if (const mub2::TBudgetMasks* dictionary = mub2::BudgetMasks()) {
        for (Integer i = 0; i < dictionary->Count(); ++i) {
            const mub2::TBudgetMask& mask = dictionary->Items(i);
            masks.AddRow({rtl::FromCodePoint(mask.Name()), YesNo(mask.IsNumber()), mask.Dictionary()});
        }
    }
    masks.Write(Out);
    Out << "  letters: " << mub2::GetBudgetMaskNameChars()
        << "; allowed anywhere in a code: " << mub2::GetCodeAllowedChars() << '\n';
}

void WriteSystemParameters(THostSession& Session, std::ostream& Out) {
    mub2::TMub2SysDM& sys = Session.Sys();
    const String budget = rtl::IntToStr(sys.CurBudgetID());

    WriteHeading(Out, "System parameters");
    TConsoleTable params({{"parameter"}, {"set"}, {"value", caLeft, 60}});
    for (const String& key : std::vector<String>{"planning.online_mode", "planning.online_mode." + budget,
                                                 "planning.online.assign_only", "limdoc.controls.enabled",
                                                 "aubuExecProductionEnabled", "economyOnPurchaseEnabled",
                                                 "estimate.partially_edit", "budgetline.columns"}) {
        const bool set = sys.SysParams && sys.SysParams->FindFirstRow("NAME", {Variant(key)}) >= 0;
        params.AddRow({key, YesNo(set), sys.GetSysParamValue(key, false, "")});
    }
    params.Write(Out);

    WriteHeading(Out, "What the system module makes of them");
    TConsoleTable rules({{"rule"}, {"answer"}});
    rules.AddRow({"online planning of expenses", OnOff(sys.ExpenseOnlineEnabled())});
    rules.AddRow({"limit documents module", OnOff(sys.LimDocModuleEnabled())});
    rules.AddRow(
        {"production of autonomous institutions module", OnOff(sys.AuBuExecProductionModuleEnabled())});
    rules.AddRow({"economy on purchases module", OnOff(sys.EconomyOnPurchaseModuleEnabled())});
    rules.AddRow({"may change assignments", YesNo(sys.CanChangeAssign())});
    rules.AddRow({"may change limits", YesNo(sys.CanChangeLimit())});
    rules.AddRow({"access mode of ESTIMATE", rtl::IntToStr(sys.GetAccessMode("ESTIMATE"))});
    rules.AddRow({"access mode of KFSR", rtl::IntToStr(sys.GetAccessMode("KFSR"))});
    rules.AddRow({"the user's domain and those above it", sys.GetUpperDomens()});
    rules.Write(Out);
}

void WriteProfiles(THostSession& Session, std::ostream& Out) {
    const ril::TNDataStore* profiles = Session.Budget().Profile;
    rtl::Assert(profiles && profiles->Active(), "The profile module has not loaded its profiles");
    const Integer name = profiles->FieldIndexByName("NAME");
    const Integer description = profiles->FieldIndexByName("DESCRIPTION");

    WriteHeading(Out, "Profiles");
    TConsoleTable table({{"profile"}, {"description"}, {"client object"}, {"coordinates", caRight}});
    std::vector<String> names;
    for (Integer row = 0; row < profiles->RowCount(); ++row) {
        names.push_back(profiles->GetAsString(row, name));
        table.AddRow({names.back(), profiles->GetAsString(row, description),
                      mub2::GetProfileClientObject(names.back()),
                      rtl::IntToStr(static_cast<Integer>(ProfileCoords(Session, names.back()).size()))});
    }
    table.Write(Out);

    for (const String& profile : names) {
        WriteHeading(Out, "Coordinates of the profile " + profile);
        TConsoleTable coords(
            {{"order", caRight}, {"name"}, {"field"}, {"caption"}, {"type"}, {"length", caRight}});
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
    const mub2::TProfileList shown = ShownCoords(coords, &leftOut);

    WriteHeading(Out, "Budget lines and their profile keys");
    Out << "  provider BUDGETLINE, budget " << Session.Sys().CurBudgetID() << ": " << store->RowCount()
        << " lines; the key of a line is its profile key over " << cLineProfile << ".\n\n";
    TConsoleTable keys({{"line", caRight}, {"profile key"}});
    for (const Integer row : lines)
        keys.AddRow(
            {LineID(*store, row), mub2::GetProfileKey({String("#") + cLineProfile}, store.get(), row)});
    keys.Write(Out);

    WriteHeading(Out, "Budget lines as the expense module's lookuper shows them");
    std::vector<TConsoleColumn> columns = {{"coordinate"}, {"caption"}};
    for (const Integer row : lines) columns.push_back({"line " + LineID(*store, row)});
    TConsoleTable texts(columns);
    std::vector<std::unique_ptr<mub2::TDataStoreValueAccessor>> accessors;
    for (const Integer row : lines)
        accessors.push_back(std::make_unique<mub2::TDataStoreValueAccessor>(store.get(), row));
    for (const TCoord& c : coords) {
        if (std::find(shown.begin(), shown.end(), c.Name) == shown.end()) continue;
        std::vector<String> cells = {c.Name, c.Caption};
        for (const auto& accessor : accessors) cells.push_back(lookuper.Lookup(c.Name, *accessor));
        texts.AddRow(cells);
    }
    texts.Write(Out);
    WriteReferencesLeftOut(Out, "coordinates", leftOut);

    if (lines.empty()) return;

    // The KBK of the last line, read from that line as an XML row, locates the first line with it.
    const Integer last = lines.back();
    const xml::TXMLDocument doc;
    const xml::TXMLElement element = doc.CreateElement("ROW");
    store->GetXMLRow(last, element);
    rtl::TStringList kbk;
    const String key = mub2::GetProfileKey({String("#") + cKBKProfile}, element, &kbk);
    if (kbk.Count() == 0) {
        Out << "  line " << LineID(*store, last) << " has no " << cKBKProfile << " key to locate it by.\n";
        return;
    }
    Integer found = -1;
    if (!mub2::LocateByKey(store.get(), kbk, found))
        throw rtl::Exception("The key of a budget line locates no line: " + key);

    WriteHeading(Out, "A budget line located by its key");
    Out << "  key (" << cKBKProfile << ", read from line " << LineID(*store, last) << " as XML): " << key
        << '\n'
        << "  LocateByKey: row " << found << " of " << store->RowCount() << ", line " << LineID(*store, found)
        << "\n\n";
    TConsoleTable row({{"field"}, {"value"}});
    const rtl::TStringDynArray fields = store->GetFieldNames();
    const rtl::TStringDynArray values = store->GetRowStrings(found);
    for (std::size_t i = 0; i < fields.size(); ++i) row.AddRow({fields[i], values[i]});
    row.Write(Out);
}

void WriteProfileShapedLines(THostSession& Session, std::ostream& Out) {
    // The store: no field declared by hand but the amounts; the profile gives the others.
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("st_ProfileLines");
    sor::SetupCachedStore(*store, "BUDGETLINE");
    store->Params().Add("BUDGET_ID", ril::ndtLargeInt).SetAsInt64(Session.Sys().CurBudgetID());
    mub2::ApplyProfileToDataStoreFields(store.get(), cKBKProfile, "", "", "", ril::ndtLargeInt, 0, "");
    for (const String& field : cQuarterFields) store->AddFieldDef(field, ril::ndtCurrency);

    WriteHeading(Out, "A lines store shaped by the profile " + String(cKBKProfile));
    Out << "  a cached store declares its ID, this one the quarter amounts; the profile adds a field per "
           "coordinate "
           "(a code as text of its length, the others as the caller's type) before the store opens.\n\n";
    TConsoleTable fields({{"field"}, {"type"}, {"size", caRight}, {"fetched"}});
    for (Integer i = 0; i < store->FieldDefs().Count(); ++i) {
        const ril::TNFieldDef& def = store->FieldDefs()[i];
        fields.AddRow({def.Name(), DataTypeText(def.DataType()), rtl::IntToStr(def.Size()),
                       def.Fetched() ? "yes" : ""});
    }
    fields.Write(Out);
    store->Open();
    Out << "  opened: " << store->RowCount() << " lines of provider BUDGETLINE\n";

    // The data set: a data field and a display field per coordinate.
    vcl::TComponent owner(nullptr);
    auto* lines = vcl::Create<ril::TNDataSet>(&owner);
    lines->SetName("cdsProfileLines");
    lines->SetDataStore(store.get());
    mub2::ApplyProfileToDataSetBudget(lines, cKBKProfile, false);
    lines->Open();
    const std::vector<Integer> shownLines = SomeLines(*store);
    WriteHeading(Out, "The lines data set's fields from the profile " + String(cKBKProfile));
    std::vector<TConsoleColumn> columns = {{"field"}, {"kind"}, {"class"}, {"label"}, {"default"}};
    for (const Integer row : shownLines) columns.push_back({"line " + LineID(*store, row)});
    TConsoleTable dataSet(columns);
    std::vector<String> leftOut;
    for (const vcl::TField* field : lines->Fields()) {
        const bool reference = dynamic_cast<const sor::TNReferenceStringField*>(field) != nullptr;
        std::vector<String> cells = {field->FieldName(), FieldKindText(*field), field->ClassName(),
                                     field->DisplayLabel(), field->DefaultExpression()};
        if (reference && !ShowsReferences()) {
            leftOut.push_back(field->FieldName());
        } else {
            for (const Integer row : shownLines) {
                lines->SetRecNo(row + 1);  // the data set shows the store's rows in store order
                cells.push_back(field->DisplayText());
            }
        }
        dataSet.AddRow(cells);
    }
    dataSet.Write(Out);
    WriteReferencesLeftOut(Out, "fields", leftOut);
}

void WriteGroupCodes(THostSession& Session, std::ostream& Out) {
    const std::unique_ptr<ril::TNDataStore> store = FetchBudgetLines(Session);
    const std::vector<Integer> lines = SomeLines(*store);
    WriteHeading(Out, "Parent codes of a budget line's codes");
    if (lines.empty()) {
        Out << "  (no lines)\n";
        return;
    }
    const Integer last = lines.back();
    Out << "  line " << LineID(*store, last)
        << ": each code coordinate's code, its parents from the top, and its trailing zero groups as "
           "dashes.\n\n";
    TConsoleTable parents({{"field"}, {"mask"}, {"code"}, {"with its parents"}, {"groups as dashes"}});
    String groupMask;
    for (const TCoord& c : ProfileCoords(Session, cLineProfile)) {
        if (c.Type != cCodeCoord) continue;
        const String mask = mub2::GetCodeMaskForField(c.Field);
        const String code = store->GetAsString(last, store->FieldIndexByName(c.Field));
        if (groupMask.empty() && std::count(mask.begin(), mask.end(), '.') >= 2) groupMask = mask;
        parents.AddRow({c.Field, mask, code, mub2::GetParentCodes(code, c.Field, true),
                        mask.empty() ? String() : mub2::FormatCodeWithDotsAndGroups(mask, code)});
    }
    parents.Write(Out);
    if (groupMask.empty()) return;

    WriteHeading(Out, "Group codes of a filter, mask " + groupMask);
    Out << "  \"*\" stands for any characters of its group, \"-\" for a group left out; a group holds only "
           "one kind.\n\n";
    // Inputs built on the mask: the group lengths decide them.
    std::vector<std::size_t> groups;
    std::size_t length = 0;
    for (const char ch : groupMask) {
        if (ch == '.') {
            groups.push_back(length);
            length = 0;
        } else {
            ++length;
        }
    }
    groups.push_back(length);
    auto input = [&](const std::vector<char>& Kinds) {
        String text;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (g) text += '.';
            const char kind = g < Kinds.size() ? Kinds[g] : Kinds.back();
            for (std::size_t i = 0; i < groups[g]; ++i)
                text += kind == '0' ? String(1, static_cast<char>('1' + i % 9)) : String(1, kind);
        }
        return text;
    };
    TConsoleTable checks({{"input"}, {"answer"}});
    for (const std::vector<char>& kinds :
         {std::vector<char>{'0', '*', '-'}, std::vector<char>{'0', '0', '*'}, std::vector<char>{'*', '0'},
          std::vector<char>{'-', '*'}, std::vector<char>{'0', '-', '0'}}) {
        const String text = input(kinds);
        String answer = "valid";
        try {
            mub2::ValidateGroupCode(groupMask, text, true);
        } catch (const mub2::ValidateGroupCodeException& e) {
            answer = e.Message();
        }
        checks.AddRow({text, answer});
    }
    // A group mixing a digit with a dash.
    String mixed = input({'0'});
    mixed[0] = '-';
    try {
        mub2::ValidateGroupCode(groupMask, mixed, true);
        checks.AddRow({mixed, "valid"});
    } catch (const mub2::ValidateGroupCodeException& e) {
        checks.AddRow({mixed, e.Message()});
    }
    checks.Write(Out);
}

void WriteCalculatedAmounts(THostSession& Session, std::ostream& Out) {
    mub2::TValueLookuper& lookuper = LineLookuper(Session);
    const std::unique_ptr<ril::TNDataStore> store = FetchBudgetLines(Session);

    // year := Q1_AMT + Q2_AMT + Q3_AMT + Q4_AMT, as amounts.
    mub2::TExpressionList expressions;
    mub2::TExpression* year = new mub2::TFieldValueExpression(&expressions, cQuarterFields.front());
    for (std::size_t q = 1; q < cQuarterFields.size(); ++q)
        year = new mub2::TCurrAdditionExpression(
            &expressions, year, new mub2::TFieldValueExpression(&expressions, cQuarterFields[q]));

    WriteHeading(Out, "Year amounts calculated by an expression");
    Out << "  year = " << JoinText(cQuarterFields, " + ")
        << " (amount additions over field values), evaluated over each line's store row\n\n";
    std::vector<TConsoleColumn> columns = {{"line", caRight}, {"classification (EXPENSE_KBK)"}};
    for (Integer q = mub2::cQuarts.LowIndex(); q <= mub2::cQuarts.HighIndex(); ++q)
        columns.push_back({mub2::cQuarts[q], caRight});
    columns.push_back({"year", caRight});
    TConsoleTable amounts(columns);
    for (const Integer row : SomeLines(*store)) {
        mub2::TDataStoreValueAccessor accessor(store.get(), row);
        std::vector<String> cells = {LineID(*store, row),
                                     lookuper.Lookup({String("#") + cKBKProfile}, accessor, " ")};
        for (const String& field : cQuarterFields) cells.push_back(accessor.GetValue(field));
        cells.push_back(year->Evaluate(accessor, rtl::StrToInt64Def(cells.front(), -1)).AsString());
        amounts.AddRow(cells);
    }
    amounts.Write(Out);

    std::vector<String> months;
    for (Integer m = mub2::cMonths.LowIndex(); m <= mub2::cMonths.HighIndex(); ++m)
        months.push_back(mub2::cMonths[m]);
    Out << "  months: " << JoinText(months, ", ") << '\n';
}

void WriteBudgetChecks(THostSession& Session, std::ostream& Out) {
    const bool limDocs = Session.Sys().LimDocModuleEnabled();
    const auto bits = [](std::initializer_list<Integer> Orders) {
        Int64 mask = 0;
        for (const Integer order : Orders) mask |= Int64(1) << order;
        return mask;
    };
    const std::vector<Int64> masks = {0, bits({5, 7}), bits({0, 5, 7, 14, 31})};

    WriteHeading(Out, "Budget-control checks switched off");
    Out << "  the limit-documents module is " << OnOff(limDocs)
        << (limDocs ? ": its checks count with the expense budget checks"
                    : ": only the expense budget checks count")
        << "\n\n";
    TConsoleTable table({{"mask", caRight}, {"expense budget checks"}, {"as the user sees them"}});
    for (const Int64 mask : masks)
        table.AddRow({rtl::IntToStr(mask), mub2::DisabledChecksString(mask, mub2::BudgConstraints),
                      mub2::DisabledChecksString(mask, mub2::BudgConstraints, mub2::LimDocsConstraints,
                                                 limDocs, false, ";")});
    table.Write(Out);

    // The hint gives the captions of the checks in the order the numbers come in.
    const Int64 mask = masks.back();
    rtl::TStringList numbers;
    numbers.SetDelimiter(';');
    numbers.SetStrictDelimiter(true);
    numbers.SetDelimitedText(mub2::DisabledChecksString(mask, mub2::BudgConstraints, mub2::LimDocsConstraints,
                                                        limDocs, false, ";"));
    rtl::TStringList hint;
    hint.SetText(mub2::DisabledChecksHint(mask, mub2::BudgConstraints, mub2::LimDocsConstraints, limDocs));
    rtl::Assert(numbers.Count() == hint.Count(), "The hint of a mask does not name its checks");
    Out << "\n  the hint of mask " << mask << ":\n\n";
    TConsoleTable captions({{"check", caRight}, {"caption"}});
    for (Integer i = 0; i < hint.Count(); ++i) captions.AddRow({numbers.Strings(i), hint.Strings(i)});
    captions.Write(Out);
}

void WriteServerErrors(THostSession&, std::ostream& Out) {
    struct TCase {
        String Request;
        std::function<void()> Send;
    };
    const auto exec = [](const String& Request) { return [Request] { ril::Servintf->ExecXML(Request); }; };
    const String noXml = R"(<DATASTORE action="fetch" provider="KFSR")";
    const String badContent = R"(<DATASTORE action="fetch" provider="KFSR"><ROW/></DATASTORE>)";
    const String unknownAction = R"(<DATASTORE action="drop" provider="KFSR"/>)";
    const std::vector<TCase> cases = {
        {noXml, exec(noXml)},
        {badContent, exec(badContent)},
        {unknownAction, exec(unknownAction)},
        {"fetch of the store st_Unknown, provider NO_SUCH_PROVIDER",
         [] {
             ril::TNDataStore store;
             store.SetName("st_Unknown");
             sor::SetupCachedStore(store, "NO_SUCH_PROVIDER");
             store.AddFieldDef("CODE", ril::ndtString);
             store.Open();
         }},
    };

    WriteHeading(Out, "Requests the server refuses");
    TConsoleTable errors({{"request", caLeft, 64}, {"code", caRight}, {"the error the package raises"}});
    for (const TCase& c : cases) {
        try {
            c.Send();
        } catch (const ril::ENError& e) {
            errors.AddRow({c.Request, rtl::IntToStr(e.Code()), e.Message()});
            continue;
        }
        throw rtl::Exception("The server answered a request it must refuse: " + c.Request);
    }
    errors.Write(Out);
}

void RunStandardScenario(THostSession& Session, std::ostream& Out) {
    WriteSession(Session, Out);
    WriteCodeTypes(Session, Out);
    WriteFormattedCodes(Session, Out);
    WriteBudgetMasks(Session, Out);
    WriteSystemParameters(Session, Out);
    WriteProfiles(Session, Out);
    WriteBudgetLines(Session, Out);
    WriteProfileShapedLines(Session, Out);
    WriteGroupCodes(Session, Out);
    WriteCalculatedAmounts(Session, Out);
    WriteBudgetChecks(Session, Out);
    WriteBudgetsAndEstimates(Session, Out);
    WriteBudgetLinesTree(Session, Out);
    WriteClientModule(Session, Out);
    WriteGrantsPricesAndRequirements(Session, Out);
    WriteOrganisations(Session, Out);
    WriteBudgetEditorStep(Session, Out);
    WriteServerErrors(Session, Out);
}

void WriteRequest(THostSession& Session, const String& Request, std::ostream& Out) {
    rtl::Assert(Session.Started(), "The host session is not started");
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(Request);
    Out << answer.FormattedXML() << '\n';
}

}  // namespace mub2host
