#include "mub2host/Scenario.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <ostream>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/Mub2Client_Params.h"
#include "Mub2SorPack/core/Mub2Sys_DM.h"
#include "mub2host/Console.h"
#include "rilpack/NDataStore.h"
#include "rilpack/Servintf.h"
#include "rtl/SysUtils.h"
#include "sample_server/SampleServer.h"
#include "sorpack/StdCachedDM.h"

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

// The first, the middle and the last code of the type, and the first code with a character that is
// no digit (when the type has one), each once, in catalogue order.
std::vector<const mub2::TCode*> SomeCodes(const mub2::TCodeType& Type) {
    const Integer count = Type.CodeCount();
    std::vector<Integer> picks = {0, count / 2, count - 1};
    for (Integer i = 0; i < count; ++i) {
        if (HasNonDigit(Type.Codes(i).Code())) {
            picks.push_back(i);
            break;
        }
    }
    std::sort(picks.begin(), picks.end());
    std::vector<const mub2::TCode*> codes;
    for (std::size_t k = 0; k < picks.size(); ++k)
        if (picks[k] >= 0 && picks[k] < count && (k == 0 || picks[k] != picks[k - 1]))
            codes.push_back(&Type.Codes(picks[k]));
    return codes;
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
    WriteServerErrors(Session, Out);
}

void WriteRequest(THostSession& Session, const String& Request, std::ostream& Out) {
    rtl::Assert(Session.Started(), "The host session is not started");
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(Request);
    Out << answer.FormattedXML() << '\n';
}

}  // namespace mub2host
