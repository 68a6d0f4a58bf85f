/*
 * Answers whether planning modes, changes and modules are open to the current user and budget, and
 * how user domains relate. The switches are system parameters read through Sys(), so sor::SysDM
 * must be set before they are asked; SysParamOn turns their text into yes or no, and the online
 * planning answers feed the change rights. The domain methods start from the current user's record
 * and climb the parent links in Domens, remembering visited ids so that a loop in the data ends
 * the walk.
 */
#include "Mub2SorPack/core/Mub2Sys_DM.h"

#include <unordered_set>

#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "xml/XMLDoc.h"

namespace mub2 {

TMub2SysDM* Mub2SysDM = nullptr;

namespace {

// Access modes of references, in the server's numbering.
constexpr Integer cAccessFull = 1;
constexpr Integer cAccessReadOnly = 3;
constexpr Integer cAccessPartialEdit = 4;

// Document classes with online planning (expense documents: two classes, tried in this order).
constexpr Integer cClassExpenseFirst = 160;
constexpr Integer cClassExpenseSecond = 164;
constexpr Integer cClassIncome = 162;
constexpr Integer cClassSource = 175;
constexpr Integer cClassFHD = 12001;
constexpr Integer cClassTargetGrantOper = 12002;

// Runs Walk with the store in update mode and answers its result; the store leaves update mode
// also when Walk fails.
template <class F>
auto InUpdate(ril::TNDataStore& Store, F&& Walk) {
    Store.BeginUpdate();
    try {
        auto result = Walk();
        Store.EndUpdate();
        return result;
    } catch (...) {
        Store.EndUpdate();
        throw;
    }
}

}  // namespace

TMub2SysDM::TMub2SysDM(vcl::TComponent* AOwner) : sor::TSysDM(AOwner) {}

TMub2SysDM::~TMub2SysDM() {
    // The global is cleared only when it names this object, so destroying another instance leaves
    // it alone.
    if (Mub2SysDM == this) Mub2SysDM = nullptr;
}

// ---- Reading the system module ----

sor::TSysDM& TMub2SysDM::Sys() {
    if (!sor::SysDM)
        throw rtl::EAssertionFailed("The package's system module needs the system module (SysDM)");
    return *sor::SysDM;
}

bool TMub2SysDM::SysParamOn(const String& Key, bool Flag) {
    // Only the exact text "1" is on; any other value is off.
    return Sys().GetSysParamValue(Key, Flag, "0") == "1";
}

String TMub2SysDM::BudgetText() {
    return rtl::IntToStr(Sys().CurBudgetID());
}

// ---- Online planning ----

bool TMub2SysDM::OnlineModeEnabled(Integer DocClass) {
    // Three switches must all be on, from general to specific. For class 160 in budget 7 they are
    // planning.online_mode, planning.online_mode.7 and planning.online_mode_160.7.
    if (!SysParamOn("planning.online_mode", false)) return false;
    const String budget = BudgetText();
    if (!SysParamOn("planning.online_mode." + budget, false)) return false;
    return SysParamOn("planning.online_mode_" + rtl::IntToStr(DocClass) + "." + budget, false);
}

bool TMub2SysDM::ExpenseOnlineEnabled() const {
    return OnlineModeEnabled(cClassExpenseFirst) || OnlineModeEnabled(cClassExpenseSecond);
}

bool TMub2SysDM::FHDOnlineEnabled() const {
    return OnlineModeEnabled(cClassFHD);
}

bool TMub2SysDM::TargetGrantOperOnlineEnabled() const {
    return OnlineModeEnabled(cClassTargetGrantOper);
}

bool TMub2SysDM::IncomeOnlineEnabled() const {
    return OnlineModeEnabled(cClassIncome);
}

bool TMub2SysDM::SourceOnlineEnabled() const {
    return OnlineModeEnabled(cClassSource);
}

bool TMub2SysDM::IncCashOnlineEnabled(Integer DocClass) const {
    return OnlineModeEnabled(DocClass);
}

// ---- Change rights ----

bool TMub2SysDM::CanChangeAssign() const {
    if (Sys().HasAbility("ExpAssignment.DenyAssignChange")) return false;
    if (!ExpenseOnlineEnabled()) return true;
    return Sys().HasAbility("Online.Access.UnusualMode");
}

bool TMub2SysDM::CanChangeLimit() const {
    if (Sys().HasAbility("ExpAssignment.DenyLimitChange")) return false;
    if (!ExpenseOnlineEnabled()) return true;
    if (Sys().HasAbility("Online.Access.UnusualMode")) return true;
    // Unlike CanChangeAssign, a user without the ability may still change limits under online
    // planning while this parameter is on.
    return SysParamOn("planning.online.assign_only", true);
}

bool TMub2SysDM::DenyGroupBudget() const {
    return Sys().HasAbility("Budget.DenyGroupBudget");
}

bool TMub2SysDM::DenyGroupMem() const {
    return Sys().HasAbility("Budget.DenyGroupMem");
}

// ---- Module switches ----

bool TMub2SysDM::LimDocModuleEnabled() const {
    return SysParamOn("limdoc.controls.enabled", true);
}

bool TMub2SysDM::AuBuExecProductionModuleEnabled() const {
    return SysParamOn("aubuExecProductionEnabled", true);
}

bool TMub2SysDM::EconomyOnPurchaseModuleEnabled() const {
    if (!SysParamOn("economyOnPurchaseEnabled", true)) return false;
    String list = Sys().GetSysParamValue("economyOnPurchaseEnabled.budgetID", true, "");
    // An empty parameter becomes an empty map, which parses and so reaches the branch below that
    // enables the module for every budget. Text that does not parse disables it.
    if (list.empty()) list = "<BUDGETMAP/>";

    xml::TXMLDocument doc;
    if (!doc.LoadXML(list)) return false;
    const std::vector<xml::TXMLElement> budgets = doc.DocumentElement().GetElementsByTagName("BUDGET");
    if (budgets.empty()) return true;

    const Int64 current = Sys().CurBudgetID();
    for (const xml::TXMLElement& budget : budgets) {
        String text;
        Int64 id = 0;
        // An entry with a missing or non-numeric id is skipped, yet it still makes the list
        // non-empty: a list of nothing but such entries answers false.
        if (budget.TryGetAttribute("BUDGET_ID", text) && rtl::TryStrToInt64(text, id) && id == current)
            return true;
    }
    return false;
}

// ---- Access ----

Integer TMub2SysDM::GetAccessMode(const String& RefName) {
    const Integer mode = sor::TSysDM::GetAccessMode(RefName);
    // Only a read-only answer from the base is reconsidered; every other mode passes unchanged.
    if (mode != cAccessReadOnly) return mode;

    sor::TSysDM& sys = Sys();
    // With the access bypass on, the reference's own parameter is not asked and the planning
    // parameters below decide.
    if (!sys.AccessBypass() && sys.GetSysParamValue("access.reference." + RefName, true, "0") != "3")
        return cAccessFull;
    if (!SysParamOn("planning.mub_fin_comparable", true)) return cAccessReadOnly;

    const String planningKey = "planning.access.reference." + RefName;
    // Read-only stays only when both the general and the budget key read "3". If the general key
    // is "3" but the one ending in ".7" is "1", budget 7 gets past this test.
    if (sys.GetSysParamValue(planningKey, true, "3") == "3" &&
        sys.GetSysParamValue(planningKey + "." + BudgetText(), true, "3") == "3")
        return cAccessReadOnly;

    if (RefName == "ESTIMATE" && SysParamOn("estimate.partially_edit", true)) return cAccessPartialEdit;
    return cAccessFull;
}

// ---- Users and domains ----

Int64 TMub2SysDM::GetUserField(Int64 UserId, const char* FieldName) {
    // The field is read from the row Locate stops on, so a successful call moves the current row
    // of cds_Users_. An unknown user gives -1.
    if (!cds_Users_->Locate("ID", rtl::Variant(UserId), {})) return -1;
    return cds_Users_->FieldByName(FieldName)->AsLargeInt();
}

Int64 TMub2SysDM::GetUserDomen(Int64 UserId) {
    return GetUserField(UserId, "DOMEN_ID");
}

Int64 TMub2SysDM::GetUserOrg(Int64 UserId) {
    return GetUserField(UserId, "ORG_ID");
}

Int64 TMub2SysDM::GetDomenParent(Int64 DomainId) const {
    const Integer row = Domens->FindFirstRow("ID", {rtl::Variant(DomainId)});
    // An unknown domain answers 0, which ends a climb just as reaching domain 0 does.
    if (row < 0) return 0;
    return Domens->GetAsLong(row, Domens->FieldIndexByName("PARENT_ID"));
}

String TMub2SysDM::GetUpperDomens() {
    const Int64 userDomain = GetUserDomen(Sys().UserID());
    return InUpdate(*Domens, [&] {
        String result = rtl::IntToStr(userDomain);
        std::unordered_set<Int64> seen{userDomain};
        // With 12 under 5 and 5 under 0, a user in 12 gets "12,5,0": the 0 is appended before the
        // loop test stops. A user domain of 0 or less is returned alone.
        for (Int64 domain = userDomain; domain > 0;) {
            domain = GetDomenParent(domain);
            // A repeated id stops the walk before it is appended, so 12 and 5 naming each other as
            // parent give "12,5".
            if (!seen.insert(domain).second) break;
            result += "," + rtl::IntToStr(domain);
        }
        return result;
    });
}

bool TMub2SysDM::IsLowerDomen(Int64 DomainId) {
    const Int64 userDomain = GetUserDomen(Sys().UserID());
    if (DomainId == userDomain) return true;
    if (DomainId == 0) return false;
    return InUpdate(*Domens, [&] {
        std::unordered_set<Int64> seen;
        for (Int64 domain = DomainId; domain >= 0; domain = GetDomenParent(domain)) {
            // This test must precede the one for 0: a user in domain 0 is above every domain whose
            // climb ends there. For a user in 5, domain 12 under 5 matches on the second pass.
            if (domain == userDomain) return true;
            if (domain == 0) return false;
            if (!seen.insert(domain).second) return false;
        }
        return false;
    });
}

}  // namespace mub2
