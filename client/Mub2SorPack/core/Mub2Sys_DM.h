// Mub2Sys_DM: the package's system module.
//
// TMub2SysDM is the base system module (sor::TSysDM) with the budget-execution rules that follow
// from system parameters and the user's abilities: online planning per kind of document, the right
// to change assignments and limits, the optional module switches, the access mode of a reference
// and the current user's place in the domain tree. It adds no store, data set or field to the
// base's resource; it overrides GetAccessMode alone and keeps every other behaviour of the base.
//
// Where it reads. System parameters, abilities, the current budget id, the current user id and the
// access-bypass flag are read through the process's system module sor::SysDM; the users data set
// (cds_Users_) and the domain store (Domens) are the module's own. The host sets sor::SysDM to this
// module, so that both answer alike and the base package's own access checks reach the override.
// Reading with no system module set raises rtl::EAssertionFailed.
//
// Every operation reads afresh at each call; the module keeps no state of its own. A parameter
// switches something on only when its text is exactly "1"; any other text, a missing parameter
// included, is off. In keys, the budget is the decimal text of the current budget id.
//
// These rights are the client's view only: they decide what the client offers, and the server
// enforces its own.
//
// Mub2SysDM is the module the host created; nothing in the package sets it. A module freed while
// Mub2SysDM names it resets Mub2SysDM (and the base resets sor::SysDM).
#pragma once

#include "sorpack/SysDM.h"

namespace mub2 {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

class TMub2SysDM : public sor::TSysDM {
public:
    explicit TMub2SysDM(vcl::TComponent* AOwner);
    ~TMub2SysDM() override;

    // ---- Online planning ----
    // Online planning of a document class is on when "planning.online_mode" (the system),
    // "planning.online_mode.<budget>" (the current budget) and "planning.online_mode_<class>.<budget>"
    // (the class in the current budget) are all "1"; they are read in this order, the first that is
    // not "1" answers False.
    // Classes 160 or 164 (160 is tried first, 164 only when 160 is off).
    bool ExpenseOnlineEnabled() const;
    bool FHDOnlineEnabled() const;              // class 12001
    bool TargetGrantOperOnlineEnabled() const;  // class 12002
    bool IncomeOnlineEnabled() const;           // class 162
    bool SourceOnlineEnabled() const;           // class 175
    // The given class (cash documents: 185, 186).
    bool IncCashOnlineEnabled(Integer DocClass) const;

    // ---- Change rights ----
    // False with the ability "ExpAssignment.DenyAssignChange"; else True outside online expense
    // planning; else the ability "Online.Access.UnusualMode".
    bool CanChangeAssign() const;
    // False with the ability "ExpAssignment.DenyLimitChange"; else True outside online expense
    // planning; else True with the ability "Online.Access.UnusualMode"; else True exactly when
    // "planning.online.assign_only" is "1" (only assignments are planned online).
    bool CanChangeLimit() const;
    // The abilities "Budget.DenyGroupBudget" and "Budget.DenyGroupMem".
    bool DenyGroupBudget() const;
    bool DenyGroupMem() const;

    // ---- Module switches ----
    // "limdoc.controls.enabled" is "1".
    bool LimDocModuleEnabled() const;
    // "aubuExecProductionEnabled" is "1".
    bool AuBuExecProductionModuleEnabled() const;
    // "economyOnPurchaseEnabled" is "1" and the current budget is in the budget list of
    // "economyOnPurchaseEnabled.budgetID": XML whose root (BUDGETMAP) holds, at any depth, BUDGET
    // elements with a BUDGET_ID attribute. An empty list, or a list without BUDGET elements, puts the
    // module on for every budget. A list that is not well-formed XML names no budget the module can
    // trust: the module is then off.
    bool EconomyOnPurchaseModuleEnabled() const;

    // ---- Access ----
    // The base's mode for the reference; only mode 3 (read-only) is looked at again:
    //   - unless the access-bypass flag is set, "access.reference.<ref>" not "3" gives 1;
    //   - "planning.mub_fin_comparable" not "1" keeps 3;
    //   - "planning.access.reference.<ref>" and then "planning.access.reference.<ref>.<budget>"
    //     both "3" (their default) keep 3;
    //   - otherwise the reference "ESTIMATE" (exactly) with "estimate.partially_edit" "1" gives 4,
    //     any other case 1.
    Integer GetAccessMode(const String& RefName) override;

    // ---- Users and domains ----
    // The user's domain and organisation (DOMEN_ID, ORG_ID of the users data set's row with that ID;
    // the data set's cursor moves there); -1 when no row has that ID.
    Int64 GetUserDomen(Int64 UserId);
    Int64 GetUserOrg(Int64 UserId);
    // The current user's domain and its ancestors, comma-separated, up to and including the first
    // one that is 0 or negative: "5,3,1,0" for domain 5 under 3 under 1, "0" for domain 0, "-1"
    // for a user without a row. A domain the store does not hold has parent 0. A parent chain that
    // comes back to a domain already in the text ends before it.
    String GetUpperDomens();
    // True when the current user's domain is DomainId or one of its ancestors. Domain 0 lies below
    // no domain but itself; the user's domain 0 is the ancestor of every chain that reaches 0.
    bool IsLowerDomen(Int64 DomainId);

private:
    // The process's system module; EAssertionFailed when none is set.
    static sor::TSysDM& Sys();
    // The parameter is "1" (read with the default "0").
    static bool SysParamOn(const String& Key, bool Flag);
    // The budget part of the keys: the current budget id as decimal text.
    static String BudgetText();
    static bool OnlineModeEnabled(Integer DocClass);
    // The field of the user's row; -1 when no row has that ID.
    Int64 GetUserField(Int64 UserId, const char* FieldName);
    // The domain's PARENT_ID (the first row with that ID); 0 when no row has it.
    Int64 GetDomenParent(Int64 DomainId) const;
};

// The system module of the package, set by the host; not owned.
extern TMub2SysDM* Mub2SysDM;

}  // namespace mub2
