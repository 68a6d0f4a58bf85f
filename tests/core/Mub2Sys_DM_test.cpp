/*
 * Checks how TMub2SysDM turns cached system parameters, user abilities, access modes, users and
 * domains into yes/no answers, modes and domain chains. The fixture makes a module, installs it as
 * both globals and loads it; Fill then replaces store rows directly, so most tests are tables of
 * rows and expected answers. Parameters, current budget and bypass flag are read through
 * sor::SysDM, so that global must be set before a question is asked. The later tests fetch from
 * the scripted server, swap SysDM for another module and free the module.
 */
#include "Mub2SorPack/core/Mub2Sys_DM.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "sorpack/StdCachedDM.h"
#include "testkit/PackageFixture.h"
#include "vcl/Forms.h"

namespace {

using mub2::TMub2SysDM;
using rtl::Int64;
using rtl::Integer;
using rtl::String;

// The parameter keys in the tables spell this budget out as the text 77, so the constant and those
// keys have to change together.
constexpr Int64 cBudget = 77;
constexpr Int64 cUser = 10;

// Field name and value text; an empty text is Null.
using TValues = std::vector<std::pair<String, String>>;
// System parameters: key and value.
using TParams = std::vector<std::pair<String, String>>;

class Mub2SysDMTest : public testkit::PackageFixture {
protected:
    void SetUp() override {
        // Names the providers before LoadModule fetches from them. No rows are added here, so the
        // stores start out empty.
        for (const char* provider : {"SYSPARAMS", "USERABILITY", "ACCESSMODE", "PROVIDER", "USERS", "DOMEN"})
            Server().Provider(provider);
        DM = vcl::Create<TMub2SysDM>(vcl::Application);
        // The module asks for parameters through this global and not through itself. Left null,
        // the online and domain questions would throw an assertion error.
        sor::SysDM = DM;
        mub2::Mub2SysDM = DM;
        DM->SetUserID(cUser);
        DM->SetCurBudgetID(cBudget);
        Manager.LoadModule(*DM);
    }

    // Replaces the rows of the store, as a fetch would; ID and VERSION are made up unless given.
    static void Fill(ril::TNDataStore* Store, const std::vector<TValues>& Rows) {
        // Clearing first makes a call replace what the previous case set, so cases in one test do
        // not leak into each other.
        Store->Clear();
        Int64 id = 1;
        for (const TValues& row : Rows) {
            // Starts as a full row of Nulls, so a field the caller does not name stays Null.
            ril::TNRowItems items(static_cast<std::size_t>(Store->FieldCount()), rtl::Null());
            items[static_cast<std::size_t>(Store->FieldIndexByName("ID"))] = rtl::Variant(id++);
            items[static_cast<std::size_t>(Store->FieldIndexByName("VERSION"))] = rtl::Variant(Int64(1));
            // Runs after ID and VERSION are filled in, so a caller's own ID overwrites the running
            // number. The domain tests rely on this, even to give two rows the same ID. An empty
            // text becomes Null, which differs from having no row at all.
            for (const auto& [field, text] : row) {
                items[static_cast<std::size_t>(Store->FieldIndexByName(field))] =
                    text.empty() ? rtl::Null() : rtl::Variant(text);
            }
            Store->AddRow(items);
        }
    }
    // Replaces the whole parameter store, so keys from an earlier call are gone. A pair with an
    // empty value still makes a row, with a Null value; leaving the pair out makes none. The
    // access mode cases depend on that difference.
    void SetParams(const TParams& Params) {
        std::vector<TValues> rows;
        for (const auto& [key, value] : Params) rows.push_back({{"NAME", key}, {"VALUE", value}});
        Fill(DM->SysParams, rows);
    }
    void SetAbilities(const std::vector<String>& Names) {
        std::vector<TValues> rows;
        for (const String& name : Names) rows.push_back({{"NAME", name}});
        Fill(DM->UserAbilities, rows);
    }

    sor::TCacheManager Manager;
    // Not owned by the fixture: the module is created with vcl::Application as its owner.
    TMub2SysDM* DM = nullptr;
};

// ---- Online planning ----------------------------------------------------------------------------

struct TOnlineCase {
    // The flags default to false, so a case names just the operations it expects to be on and
    // still checks that the others are off.
    const char* Name;
    TParams Params;
    Int64 Budget = cBudget;
    bool Expense = false;
    bool Income = false;
    bool Source = false;
    bool FHD = false;
    bool TargetGrant = false;
    bool Cash185 = false;
    bool Cash186 = false;
};

// The class keys of every online operation for the budget.
TParams ClassKeys(const String& Budget) {
    // Builds keys such as planning.online_mode_160.77: an underscore before the class, a dot
    // before the budget. The switches without a class use dots alone.
    TParams result;
    for (const char* docClass : {"160", "164", "162", "175", "12001", "12002", "185", "186"})
        result.emplace_back("planning.online_mode_" + String(docClass) + "." + Budget, "1");
    return result;
}

// Appends without looking for repeated keys: a key present in both lists ends up as two rows.
TParams Join(TParams A, const TParams& B) {
    A.insert(A.end(), B.begin(), B.end());
    return A;
}

// Turns on the system and budget switches but no class, so on its own it enables nothing. Tests
// add the class key they are about.
const TParams cOnline77 = {{"planning.online_mode", "1"}, {"planning.online_mode.77", "1"}};

TEST_F(Mub2SysDMTest, OnlineModesNeedTheSystemTheBudgetAndTheClassKey) {
    // An operation is on when three keys are "1": the system switch, the switch of the current
    // budget and the operation's class key for that budget. Expense has two class keys, 160 and
    // 164, and either is enough, so 160 set to "0" does not veto 164. The last case uses
    // 9000000000, which does not fit in 32 bits: a shortened id would build a different key and
    // find nothing.
    const std::vector<TOnlineCase> cases = {
        {.Name = "nothing set", .Params = {}},
        {.Name = "everything on",
         .Params = Join(cOnline77, ClassKeys("77")),
         .Expense = true,
         .Income = true,
         .Source = true,
         .FHD = true,
         .TargetGrant = true,
         .Cash185 = true,
         .Cash186 = true},
        {.Name = "system switch off",
         .Params = Join({{"planning.online_mode", "0"}, {"planning.online_mode.77", "1"}}, ClassKeys("77"))},
        {.Name = "system switch missing",
         .Params = Join({{"planning.online_mode.77", "1"}}, ClassKeys("77"))},
        {.Name = "budget switch off",
         .Params = Join({{"planning.online_mode", "1"}, {"planning.online_mode.77", "0"}}, ClassKeys("77"))},
        {.Name = "budget switch of another budget",
         .Params = Join({{"planning.online_mode", "1"}, {"planning.online_mode.78", "1"}}, ClassKeys("77"))},
        {.Name = "no class key", .Params = cOnline77},
        {.Name = "class keys of another budget", .Params = Join(cOnline77, ClassKeys("78"))},
        {.Name = "class key without the underscore",
         .Params =
             Join(cOnline77, {{"planning.online_mode.160.77", "1"}, {"planning.online_mode162.77", "1"}})},
        {.Name = "expense by class 160",
         .Params = Join(cOnline77, {{"planning.online_mode_160.77", "1"}}),
         .Expense = true},
        {.Name = "expense by class 164 with 160 off",
         .Params =
             Join(cOnline77, {{"planning.online_mode_160.77", "0"}, {"planning.online_mode_164.77", "1"}}),
         .Expense = true},
        {.Name = "income", .Params = Join(cOnline77, {{"planning.online_mode_162.77", "1"}}), .Income = true},
        {.Name = "source", .Params = Join(cOnline77, {{"planning.online_mode_175.77", "1"}}), .Source = true},
        {.Name = "FHD", .Params = Join(cOnline77, {{"planning.online_mode_12001.77", "1"}}), .FHD = true},
        {.Name = "target grant operations",
         .Params = Join(cOnline77, {{"planning.online_mode_12002.77", "1"}}),
         .TargetGrant = true},
        {.Name = "cash 185",
         .Params = Join(cOnline77, {{"planning.online_mode_185.77", "1"}}),
         .Cash185 = true},
        {.Name = "cash 186",
         .Params = Join(cOnline77, {{"planning.online_mode_186.77", "1"}}),
         .Cash186 = true},
        {.Name = "a 64-bit budget id",
         .Params = {{"planning.online_mode", "1"},
                    {"planning.online_mode.9000000000", "1"},
                    {"planning.online_mode_162.9000000000", "1"},
                    {"planning.online_mode_162.77", "0"}},
         .Budget = 9000000000LL,
         .Income = true},
    };
    for (const TOnlineCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetParams(c.Params);
        // Set for each case, because the budget is part of two of the three keys.
        DM->SetCurBudgetID(c.Budget);
        EXPECT_EQ(DM->ExpenseOnlineEnabled(), c.Expense) << c.Name;
        EXPECT_EQ(DM->IncomeOnlineEnabled(), c.Income) << c.Name;
        EXPECT_EQ(DM->SourceOnlineEnabled(), c.Source) << c.Name;
        EXPECT_EQ(DM->FHDOnlineEnabled(), c.FHD) << c.Name;
        EXPECT_EQ(DM->TargetGrantOperOnlineEnabled(), c.TargetGrant) << c.Name;
        // The class number passed in picks the key, so 185 and 186 are switched separately.
        EXPECT_EQ(DM->IncCashOnlineEnabled(185), c.Cash185) << c.Name;
        EXPECT_EQ(DM->IncCashOnlineEnabled(186), c.Cash186) << c.Name;
    }
}

TEST_F(Mub2SysDMTest, AnOnlineSwitchIsOnOnlyWhenItsTextIsExactlyOne) {
    for (const char* text : {"1 ", " 1", "01", "true", "True", "yes", "", "2"}) {
        for (const char* key :
             {"planning.online_mode", "planning.online_mode.77", "planning.online_mode_162.77"}) {
            // Starts with three good keys and spoils one at a time, so a false answer can come
            // only from the spoiled key.
            TParams params = Join(cOnline77, {{"planning.online_mode_162.77", "1"}});
            for (auto& [k, v] : params) {
                // Changes the row in place. Adding it with Join would leave the good row beside
                // the bad one.
                if (k == key) v = text;
            }
            SetParams(params);
            EXPECT_FALSE(DM->IncomeOnlineEnabled()) << key << " = \"" << text << "\"";
        }
    }
}

// ---- Change rights ------------------------------------------------------------------------------

struct TRightsCase {
    // Assign and Limit are the expected answers of CanChangeAssign and CanChangeLimit for these
    // abilities and parameters.
    const char* Name;
    std::vector<String> Abilities;
    TParams Params;
    bool Assign;
    bool Limit;
};

TEST_F(Mub2SysDMTest, ChangeRightsFollowTheDenyAbilitiesOnlineExpensePlanningAndUnusualMode) {
    const TParams online160 = Join(cOnline77, {{"planning.online_mode_160.77", "1"}});
    const TParams online164 = Join(cOnline77, {{"planning.online_mode_164.77", "1"}});
    const TParams offline = {{"planning.online_mode", "0"}, {"planning.online.assign_only", "0"}};
    // Two rules combine. While expense planning is online, by class 160 or 164, both changes are
    // refused; planning.online.assign_only set to "1" gives limits back, and the ability
    // Online.Access.UnusualMode gives back both. On top of that, each deny ability refuses its own
    // change in any mode. In "online, assign_only, limits denied" the parameter would allow
    // limits, but the deny ability still wins. Income being online changes nothing here.
    const std::vector<TRightsCase> cases = {
        {"offline, no ability", {}, {}, true, true},
        {"offline, income online only",
         {},
         Join(cOnline77, {{"planning.online_mode_162.77", "1"}}),
         true,
         true},
        {"offline, deny assignments", {"ExpAssignment.DenyAssignChange"}, offline, false, true},
        {"offline, deny limits", {"ExpAssignment.DenyLimitChange"}, offline, true, false},
        {"offline, deny limits with assign_only",
         {"ExpAssignment.DenyLimitChange"},
         Join(offline, {{"planning.online.assign_only", "1"}}),
         true,
         false},
        {"online", {}, online160, false, false},
        {"online by class 164", {}, online164, false, false},
        {"online, assign_only", {}, Join(online160, {{"planning.online.assign_only", "1"}}), false, true},
        {"online, assign_only not exactly 1",
         {},
         Join(online160, {{"planning.online.assign_only", "true"}}),
         false,
         false},
        {"online, unusual mode", {"Online.Access.UnusualMode"}, online160, true, true},
        {"online, unusual mode and assign_only",
         {"Online.Access.UnusualMode"},
         Join(online164, {{"planning.online.assign_only", "1"}}),
         true,
         true},
        {"online, unusual mode, both denied",
         {"Online.Access.UnusualMode", "ExpAssignment.DenyAssignChange", "ExpAssignment.DenyLimitChange"},
         online160,
         false,
         false},
        {"online, assign_only, limits denied",
         {"ExpAssignment.DenyLimitChange"},
         Join(online160, {{"planning.online.assign_only", "1"}}),
         false,
         false},
        {"abilities compare exactly", {"online.access.unusualmode"}, online160, false, false},
    };
    for (const TRightsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        SetAbilities(c.Abilities);
        SetParams(c.Params);
        EXPECT_EQ(DM->CanChangeAssign(), c.Assign) << c.Name;
        EXPECT_EQ(DM->CanChangeLimit(), c.Limit) << c.Name;
    }
}

TEST_F(Mub2SysDMTest, GroupDenialsAreTheUsersAbilities) {
    struct Case {
        std::vector<String> Abilities;
        bool Budget;
        bool Mem;
    };
    // The last row has one name in other letter case and one that is only the beginning of a real
    // name; neither may count.
    const Case cases[] = {
        {{}, false, false},
        {{"Budget.DenyGroupBudget"}, true, false},
        {{"Budget.DenyGroupMem"}, false, true},
        {{"Budget.DenyGroupMem", "Budget.DenyGroupBudget"}, true, true},
        {{"BUDGET.DENYGROUPBUDGET", "Budget.DenyGroup"}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.Abilities));
        SetAbilities(c.Abilities);
        EXPECT_EQ(DM->DenyGroupBudget(), c.Budget);
        EXPECT_EQ(DM->DenyGroupMem(), c.Mem);
    }
}

// ---- Module switches ----------------------------------------------------------------------------

TEST_F(Mub2SysDMTest, ModuleSwitchesAreOnOnlyForExactlyOne) {
    struct Case {
        const char* Value;  // nullptr: not set
        bool Expected;
    };
    const Case cases[] = {{"1", true},   {nullptr, false}, {"0", false},   {"", false},
                          {" 1", false}, {"11", false},    {"true", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Value);
        const String value = c.Value ? c.Value : "<unset>";
        for (const char* key : {"limdoc.controls.enabled", "aubuExecProductionEnabled"}) {
            // Sets one of the two switches and clears the other, then asks both questions, so a
            // switch that turned on the wrong module would show.
            SetParams(c.Value ? TParams{{key, c.Value}} : TParams{});
            // Makes a String of the key so that texts are compared and not pointers.
            const bool limDoc = String(key) == "limdoc.controls.enabled";
            EXPECT_EQ(DM->LimDocModuleEnabled(), limDoc && c.Expected) << key << " = " << value;
            EXPECT_EQ(DM->AuBuExecProductionModuleEnabled(), !limDoc && c.Expected) << key << " = " << value;
        }
    }
}

TEST_F(Mub2SysDMTest, EconomyOnPurchaseNeedsTheSwitchAndTheBudgetInItsList) {
    struct Case {
        const char* Name;
        const char* Switch;  // nullptr: not set
        const char* List;    // nullptr: not set
        Int64 Budget;
        bool Expected;
    };
    // The switch must be exactly "1". A missing or empty list, or one without BUDGET elements
    // below the root, then admits any budget. As soon as there is one such element the budget must
    // be named, and an element with a missing or unreadable id still counts, so it shuts the
    // others out. A text that does not parse, or that carries a document type, admits nobody.
    // 4294967373 is 2^32 + 77: cut to 32 bits it would wrongly match budget 77.
    const Case cases[] = {
        {"switch not set", nullptr, R"(<BUDGETMAP><BUDGET BUDGET_ID="77"/></BUDGETMAP>)", 77, false},
        {"switch off", "0", R"(<BUDGETMAP><BUDGET BUDGET_ID="77"/></BUDGETMAP>)", 77, false},
        {"switch not exactly 1", "1 ", nullptr, 77, false},
        {"no list", "1", nullptr, 77, true},
        {"empty list", "1", "", 77, true},
        {"list without budgets", "1", "<BUDGETMAP/>", 77, true},
        {"list naming only other budgets", "1",
         R"(<BUDGETMAP><BUDGET BUDGET_ID="78"/><BUDGET BUDGET_ID="7"/></BUDGETMAP>)", 77, false},
        {"list naming the budget", "1",
         R"(<BUDGETMAP><BUDGET BUDGET_ID="78"/><BUDGET BUDGET_ID="77"/></BUDGETMAP>)", 77, true},
        {"budget at depth", "1", R"(<BUDGETMAP><GROUP><BUDGET BUDGET_ID="77"/></GROUP></BUDGETMAP>)", 77,
         true},
        {"any root element", "1", R"(<LIST><BUDGET BUDGET_ID="77"/></LIST>)", 77, true},
        {"the root itself is no entry", "1", R"(<BUDGET BUDGET_ID="78"/>)", 77, true},
        {"other elements are no entries", "1", R"(<BUDGETMAP><ITEM BUDGET_ID="78"/></BUDGETMAP>)", 77, true},
        {"element names compare exactly", "1", R"(<BUDGETMAP><budget BUDGET_ID="78"/></BUDGETMAP>)", 77,
         true},
        {"entry without an id", "1", R"(<BUDGETMAP><BUDGET ID="77"/></BUDGETMAP>)", 77, false},
        {"entry whose id is no integer", "1",
         R"(<BUDGETMAP><BUDGET BUDGET_ID="abc"/><BUDGET BUDGET_ID="77 "/><BUDGET BUDGET_ID=""/></BUDGETMAP>)",
         77, false},
        {"a 64-bit budget id", "1", R"(<BUDGETMAP><BUDGET BUDGET_ID="9000000000"/></BUDGETMAP>)",
         9000000000LL, true},
        {"ids are not cut to 32 bits", "1", R"(<BUDGETMAP><BUDGET BUDGET_ID="4294967373"/></BUDGETMAP>)", 77,
         false},
        {"list that is no XML", "1", "<BUDGETMAP><BUDGET BUDGET_ID=\"77\"/>", 77, false},
        {"list that is plain text", "1", "77", 77, false},
        {"list with a document type", "1",
         "<!DOCTYPE BUDGETMAP [<!ENTITY b \"77\">]><BUDGETMAP><BUDGET BUDGET_ID=\"&b;\"/></BUDGETMAP>", 77,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TParams params;
        // A null pointer leaves the row out, while an empty text adds a row with a Null value. For
        // the list, both forms have to mean "no restriction".
        if (c.Switch) params.emplace_back("economyOnPurchaseEnabled", c.Switch);
        if (c.List) params.emplace_back("economyOnPurchaseEnabled.budgetID", c.List);
        SetParams(params);
        DM->SetCurBudgetID(c.Budget);
        EXPECT_EQ(DM->EconomyOnPurchaseModuleEnabled(), c.Expected) << c.Name;
    }
}

// ---- Access modes -------------------------------------------------------------------------------

struct TAccessCase {
    const char* Name;
    const char* Ref;
    // Doubles as the switch for having a row at all: -1 fills the store with no rows, and the
    // expected mode is then 0.
    Integer Base;  // the base's mode: the reference's ACCESSMODE row; -1 for none
    bool Bypass;
    TParams Params;
    Integer Expected;
};

TEST_F(Mub2SysDMTest, GetAccessModeLooksAgainOnlyAtReadOnlyReferences) {
    // Holds settings that would move a read-only KFSR to 1. The cases with base mode 0, 2 and 4
    // keep their mode in spite of them, which shows that modes other than 3 are not looked at
    // again.
    const TParams everything = {{"access.reference.KFSR", "3"},
                                {"planning.mub_fin_comparable", "1"},
                                {"planning.access.reference.KFSR", "1"},
                                {"estimate.partially_edit", "1"}};
    // Both references pass the first check here and the comparable switch is on, so the result
    // hangs on the planning keys a case adds.
    const TParams comparable = {{"access.reference.ESTIMATE", "3"},
                                {"access.reference.KFSR", "3"},
                                {"planning.mub_fin_comparable", "1"}};
    // Mode 3 is checked in two steps. Without bypass, access.reference.<name> must be "3",
    // otherwise the answer is 1. Then, if planning.mub_fin_comparable is "1", the planning key and
    // its variant for the budget must both be "3"; a missing one counts as "3", an empty one does
    // not. If either fails, the answer is 1, or 4 for ESTIMATE with estimate.partially_edit "1".
    // Bypass skips the first step only: ESTIMATE with a planning key of "0" gives 4 under bypass,
    // but 1 without bypass when its reference key is missing.
    const std::vector<TAccessCase> cases = {
        {"no mode granted", "KFSR", -1, false, everything, 0},
        {"full", "KFSR", 1, false, everything, 1},
        {"mode 2", "KFSR", 2, false, everything, 2},
        {"partial edit", "KFSR", 4, false, everything, 4},
        {"read-only, nothing set", "KFSR", 3, false, {}, 1},
        {"read-only, reference key not 3", "KFSR", 3, false, {{"access.reference.KFSR", "1"}}, 1},
        {"read-only, another reference's key", "KFSR", 3, false, {{"access.reference.KCSR", "3"}}, 1},
        {"read-only kept by its key", "KFSR", 3, false, {{"access.reference.KFSR", "3"}}, 3},
        {"bypass ignores the reference key", "KFSR", 3, true, {{"access.reference.KFSR", "1"}}, 3},
        {"bypass, nothing set", "KFSR", 3, true, {}, 3},
        {"comparable not exactly 1",
         "KFSR",
         3,
         false,
         {{"access.reference.KFSR", "3"}, {"planning.mub_fin_comparable", "true"}},
         3},
        {"comparable, planning keys default to 3", "KFSR", 3, false, comparable, 3},
        {"comparable, planning keys 3", "KFSR", 3, false,
         Join(comparable,
              {{"planning.access.reference.KFSR", "3"}, {"planning.access.reference.KFSR.77", "3"}}),
         3},
        {"comparable, planning key not 3", "KFSR", 3, false,
         Join(comparable, {{"planning.access.reference.KFSR", "1"}}), 1},
        {"comparable, planning key empty", "KFSR", 3, false,
         Join(comparable, {{"planning.access.reference.KFSR", ""}}), 1},
        {"comparable, budget key not 3", "KFSR", 3, false,
         Join(comparable, {{"planning.access.reference.KFSR.77", "0"}}), 1},
        {"comparable, another budget's key", "KFSR", 3, false,
         Join(comparable, {{"planning.access.reference.KFSR.78", "0"}}), 3},
        {"comparable, budget key not 3 under bypass",
         "KFSR",
         3,
         true,
         {{"planning.mub_fin_comparable", "1"}, {"planning.access.reference.KFSR.77", "1"}},
         1},
        {"estimate, partial edit", "ESTIMATE", 3, false,
         Join(comparable, {{"planning.access.reference.ESTIMATE", "0"}, {"estimate.partially_edit", "1"}}),
         4},
        {"estimate, partial edit by the budget key", "ESTIMATE", 3, false,
         Join(comparable, {{"planning.access.reference.ESTIMATE.77", "1"}, {"estimate.partially_edit", "1"}}),
         4},
        {"estimate, partial edit off", "ESTIMATE", 3, false,
         Join(comparable, {{"planning.access.reference.ESTIMATE", "0"}, {"estimate.partially_edit", "0"}}),
         1},
        {"estimate, partial edit not exactly 1", "ESTIMATE", 3, false,
         Join(comparable, {{"planning.access.reference.ESTIMATE", "0"}, {"estimate.partially_edit", " 1"}}),
         1},
        {"another reference never gets partial edit", "KFSR", 3, false,
         Join(comparable, {{"planning.access.reference.KFSR", "0"}, {"estimate.partially_edit", "1"}}), 1},
        {"the name compares exactly",
         "estimate",
         3,
         false,
         {{"access.reference.estimate", "3"},
          {"planning.mub_fin_comparable", "1"},
          {"planning.access.reference.estimate", "0"},
          {"estimate.partially_edit", "1"}},
         1},
        {"estimate kept read-only by the planning keys", "ESTIMATE", 3, false,
         Join(comparable, {{"estimate.partially_edit", "1"}}), 3},
        {"estimate without its reference key",
         "ESTIMATE",
         3,
         false,
         {{"planning.mub_fin_comparable", "1"},
          {"planning.access.reference.ESTIMATE", "0"},
          {"estimate.partially_edit", "1"}},
         1},
        {"estimate under bypass",
         "ESTIMATE",
         3,
         true,
         {{"planning.mub_fin_comparable", "1"},
          {"planning.access.reference.ESTIMATE", "0"},
          {"estimate.partially_edit", "1"}},
         4},
    };
    for (const TAccessCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(DM->AccessModes, c.Base < 0 ? std::vector<TValues>{}
                                         : std::vector<TValues>{{{"REF_NAME", c.Ref},
                                                                 {"ACCESS_MODE", rtl::IntToStr(c.Base)}}});
        SetParams(c.Params);
        // Set in each case, including to false, so a bypass from the case before does not carry
        // over.
        DM->SetAccessBypass(c.Bypass);
        EXPECT_EQ(DM->GetAccessMode(c.Ref), c.Expected) << c.Name;
        // The base package's own calls reach the override through SysDM.
        sor::TSysDM* base = sor::SysDM;
        // Calls through a pointer to the base class, which reaches the package's version only
        // while the method is overridden virtually.
        EXPECT_EQ(base->GetAccessMode(c.Ref), c.Expected) << c.Name << " (through SysDM)";
    }
}

// ---- Users and domains --------------------------------------------------------------------------

class Mub2SysDMDomainTest : public Mub2SysDMTest {
protected:
    void SetUp() override {
        // The base fixture has to run first: it creates and loads the module whose stores are
        // filled below.
        Mub2SysDMTest::SetUp();
        struct User {
            Int64 ID;
            const char* Domen;
            const char* Org;
        };
        // User 111 has a Null domain and user 112 a Null organisation, since Fill turns empty text
        // into Null. The last user has ids beyond 32 bits.
        const User users[] = {
            {101, "5", "500"},  {102, "1", "501"},
            {103, "0", "502"},  {104, "9", "503"},
            {105, "6", "504"},  {106, "7", "505"},
            {107, "20", "506"}, {108, "30", "507"},
            {109, "40", "508"}, {110, "50", "509"},
            {111, "", "510"},   {112, "3", ""},
            {113, "21", "512"}, {9000000001LL, "3", "9000000002"},
        };
        std::vector<TValues> rows;
        for (const User& u : users) {
            // The ID given here replaces the running number Fill makes up, so users can be looked
            // up by the ids in the table.
            rows.push_back({{"ID", rtl::IntToStr(u.ID)},
                            {"NAME", "user" + rtl::IntToStr(u.ID)},
                            {"ORG_ID", u.Org},
                            {"DOMEN_ID", u.Domen}});
        }
        Fill(DM->Users, rows);
        // 5 under 3 under 1 under the root; 6 under a domain the store does not hold; 7 under a
        // negative id; 20 and 21 under each other; 30 under itself; 40 under 43, which loops with
        // 44; 50 twice (the first row counts).
        const std::pair<const char*, const char*> domens[] = {
            {"1", "0"},   {"3", "1"},   {"5", "3"},   {"6", "42"},  {"7", "-5"}, {"20", "21"}, {"21", "20"},
            {"30", "30"}, {"40", "43"}, {"43", "44"}, {"44", "43"}, {"50", "1"}, {"50", "3"},
        };
        rows.clear();
        for (const auto& [id, parent] : domens) rows.push_back({{"ID", id}, {"PARENT_ID", parent}});
        Fill(DM->Domens, rows);
    }
};

TEST_F(Mub2SysDMDomainTest, UsersDomainAndOrganisationComeFromTheirRow) {
    struct Case {
        Int64 User;
        Int64 Domen;
        Int64 Org;
    };
    // A Null field reads as 0, while a user without a row gives -1 for both. That is how a caller
    // tells "no domain" from "no such user".
    const Case cases[] = {
        {101, 5, 500}, {103, 0, 502}, {111, 0, 510}, {112, 3, 0}, {9000000001LL, 3, 9000000002LL},
        {999, -1, -1}, {0, -1, -1},   {-1, -1, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DM->GetUserDomen(c.User), c.Domen) << c.User;
        EXPECT_EQ(DM->GetUserOrg(c.User), c.Org) << c.User;
        // Only a missing row gives -1, so this picks the users that were found. For them the
        // lookup must also leave the users dataset standing on their row.
        if (c.Domen >= 0) {
            EXPECT_EQ(DM->cds_Users_->FieldByName("ID")->AsLargeInt(), c.User) << c.User;
        }
    }
}

TEST_F(Mub2SysDMDomainTest, GetUpperDomensListsTheUsersDomainAndItsAncestors) {
    struct Case {
        Int64 User;
        const char* Expected;
    };
    // The chain starts with the user's domain and adds parents until it has added 0 or a negative
    // id, or until the next parent is already listed. A domain without a row is taken to lie under
    // 0. For user 109: 40, its parent 43, its parent 44, whose parent 43 is already there, so the
    // result is 40,43,44.
    const Case cases[] = {
        {101, "5,3,1,0"},   // 5 under 3 under 1 under the root
        {102, "1,0"},       // a root domain
        {103, "0"},         // domain 0
        {111, "0"},         // no domain in the row
        {999, "-1"},        // no row
        {104, "9,0"},       // a domain the store does not hold
        {105, "6,42,0"},    // under a domain the store does not hold
        {106, "7,-5"},      // under a negative id
        {107, "20,21"},     // 20 and 21 under each other
        {108, "30"},        // under itself
        {109, "40,43,44"},  // a loop above the user's domain
        {110, "50,1,0"},    // the first row of a domain counts
    };
    for (const Case& c : cases) {
        // GetUpperDomens takes no argument; it works for the current user, which is therefore
        // changed for each case.
        DM->SetUserID(c.User);
        EXPECT_EQ(DM->GetUpperDomens(), c.Expected) << c.User;
    }
}

TEST_F(Mub2SysDMDomainTest, IsLowerDomenWalksUpFromTheGivenDomainToTheUsers) {
    struct Case {
        Int64 User;
        Int64 Domain;
        bool Expected;
    };
    // The walk starts at the given domain and succeeds when it meets the user's own. User 112 is
    // in domain 3: from 5 the parent is 3, so true; from 50 the first row leads to 1 and then 0,
    // so false. Loops must end the walk and not hang it. A user without a row has domain -1, which
    // matches nothing but -1 itself.
    const Case cases[] = {
        {112, 3, true},                      // the user's own domain
        {112, 5, true},                      // below it
        {112, 1, false},                     // above it
        {112, 0, false},                     // the root
        {112, 9, false},                     // a domain the store does not hold
        {112, -1, false},                    // a negative id
        {112, 50, false},                    // the first row of 50 puts it under 1, not 3
        {102, 50, true},  {112, 20, false},  // a loop that does not reach the user's domain ends
        {112, 40, false}, {107, 21, true},   // within a loop
        {113, 20, true},  {101, 5, true},
        {101, 3, false},  {999, -1, true},  // a user without a row: only -1
        {999, 5, false},  {999, 0, false},
        {103, 0, true},  // the user's domain 0: every chain that reaches the root
        {103, 5, true},   {103, 9, true},
        {103, 7, false},   // ends at a negative id
        {103, 20, false},  // never reaches the root
        {106, -5, false},
    };
    for (const Case& c : cases) {
        DM->SetUserID(c.User);
        EXPECT_EQ(DM->IsLowerDomen(c.Domain), c.Expected) << "user " << c.User << ", domain " << c.Domain;
    }
}

TEST_F(Mub2SysDMDomainTest, DomainWalksLeaveTheDomainStoreAsTheyFoundIt) {
    // Counts change events of the domain store during the walks; none are expected, since walking
    // only reads.
    Integer events = 0;
    const Integer listener =
        DM->Domens->AddEvent([&](ril::TNDataStore*, Integer, const std::vector<Integer>&) { ++events; });
    DM->SetUserID(101);
    EXPECT_EQ(DM->GetUpperDomens(), "5,3,1,0");
    EXPECT_TRUE(DM->IsLowerDomen(5));
    // An update opened by a walk would have to be closed again, also when the walk ends early on a
    // match.
    EXPECT_EQ(DM->Domens->UpdateCount(), 0);
    // Repeats the walks inside an update opened by the caller. The count must still be 1
    // afterwards, so the walks may not close an update that is not theirs.
    DM->Domens->BeginUpdate();
    EXPECT_FALSE(DM->IsLowerDomen(1));
    EXPECT_EQ(DM->GetUpperDomens(), "5,3,1,0");
    EXPECT_EQ(DM->Domens->UpdateCount(), 1);
    DM->Domens->EndUpdate();
    // The listener refers to the local counter, so it is removed before the counter goes out of
    // scope.
    DM->Domens->DeleteEvent(listener);
    EXPECT_EQ(events, 0);
    // Thirteen rows were filled in, counting domain 50 twice.
    EXPECT_EQ(DM->Domens->RowCount(), 13);
}

// ---- Through the cache manager and SysDM --------------------------------------------------------

TEST_F(Mub2SysDMTest, AModuleLoadedByTheCacheManagerAnswersFromItsFetchedStores) {
    using TRow = testkit::ScriptedServer::TTable::TRow;
    auto& s = Server();
    // The counter lives in the lambda and gives each row its own ID. It runs on after the provider
    // is cleared: ten rows are added first, so the replacement row gets 11.
    auto param = [n = 0](const String& Name, const String& Value) mutable {
        ++n;
        return TRow{{"ID", rtl::IntToStr(n)}, {"VERSION", "1"}, {"NAME", Name}, {"VALUE", Value}};
    };
    s.Provider("SYSPARAMS")
        .AddRow(param("planning.online_mode", "1"))
        .AddRow(param("planning.online_mode.500", "1"))
        .AddRow(param("planning.online_mode_164.500", "1"))
        .AddRow(param("access.reference.ESTIMATE", "3"))
        .AddRow(param("planning.mub_fin_comparable", "1"))
        .AddRow(param("planning.access.reference.ESTIMATE.500", "0"))
        .AddRow(param("estimate.partially_edit", "1"))
        .AddRow(param("limdoc.controls.enabled", "1"))
        .AddRow(param("economyOnPurchaseEnabled", "1"))
        .AddRow(param("economyOnPurchaseEnabled.budgetID",
                      R"(<BUDGETMAP><BUDGET BUDGET_ID="500"/></BUDGETMAP>)"));
    s.Provider("USERABILITY").AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "Online.Access.UnusualMode"}});
    s.Provider("ACCESSMODE")
        .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"REF_NAME", "ESTIMATE"}, {"ACCESS_MODE", "3"}})
        .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"REF_NAME", "KVR"}, {"ACCESS_MODE", "3"}});
    s.Provider("USERS").AddRow(
        {{"ID", "20"}, {"VERSION", "1"}, {"NAME", "sidorov"}, {"ORG_ID", "700"}, {"DOMEN_ID", "8"}});
    s.Provider("DOMEN")
        .AddRow({{"ID", "8"}, {"VERSION", "1"}, {"PARENT_ID", "2"}, {"CAPTION", "Район"}})
        .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"PARENT_ID", "0"}, {"CAPTION", "Область"}});

    auto* loaded = vcl::Create<TMub2SysDM>(vcl::Application);
    // Takes the place of the fixture's module as SysDM. Without this the new module would be
    // asked, but parameters and budget would come from the old one.
    sor::SysDM = loaded;
    loaded->SetUserID(20);
    loaded->SetCurBudgetID(500);
    sor::TCacheManager manager;
    manager.LoadModule(*loaded);

    // Expense is on through class 164 alone; income is off because no key for class 162 was
    // served.
    EXPECT_TRUE(loaded->ExpenseOnlineEnabled());
    EXPECT_FALSE(loaded->IncomeOnlineEnabled());
    // Expense planning is online, which would refuse both changes, but the fetched unusual mode
    // ability lifts that.
    EXPECT_TRUE(loaded->CanChangeAssign());
    EXPECT_TRUE(loaded->CanChangeLimit());
    EXPECT_TRUE(loaded->LimDocModuleEnabled());
    EXPECT_FALSE(loaded->AuBuExecProductionModuleEnabled());
    EXPECT_TRUE(loaded->EconomyOnPurchaseModuleEnabled());
    // Base mode 3 passes its reference key, then the budget's planning key of "0" fails the second
    // step, and partial edit turns the result into 4.
    EXPECT_EQ(loaded->GetAccessMode("ESTIMATE"), 4);
    // KVR is read-only too, but has no access.reference.KVR parameter, so it drops to 1.
    EXPECT_EQ(sor::SysDM->GetAccessMode("KVR"), 1);
    EXPECT_EQ(loaded->GetUserOrg(20), 700);
    EXPECT_EQ(loaded->GetUpperDomens(), "8,2,0");
    EXPECT_TRUE(loaded->IsLowerDomen(8));
    EXPECT_FALSE(loaded->IsLowerDomen(2));

    // Nothing is kept: a refetched parameter store answers at once.
    s.Provider("SYSPARAMS").Clear();
    s.Provider("SYSPARAMS").AddRow(param("planning.online_mode", "0"));
    s.Provider("USERABILITY").Clear();
    s.Provider("USERABILITY")
        .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "ExpAssignment.DenyAssignChange"}});
    // Changing the provider does not touch the stores; the two that changed have to be fetched
    // again. The access modes are not refetched, so ESTIMATE still has base mode 3.
    loaded->SysParams->Refetch();
    loaded->UserAbilities->Refetch();
    EXPECT_FALSE(loaded->ExpenseOnlineEnabled());
    EXPECT_FALSE(loaded->CanChangeAssign());
    // Expense is now offline and only the assignment denial is left, so limits may be changed.
    EXPECT_TRUE(loaded->CanChangeLimit());
    EXPECT_FALSE(loaded->EconomyOnPurchaseModuleEnabled());
    // The refetched parameters lack the reference key, so the first step gives 1. With bypass that
    // step is skipped, and with the comparable switch also gone, mode 3 stands.
    EXPECT_EQ(loaded->GetAccessMode("ESTIMATE"), 1);
    loaded->SetAccessBypass(true);
    EXPECT_EQ(loaded->GetAccessMode("ESTIMATE"), 3);
}

TEST_F(Mub2SysDMTest, ParametersBudgetAndBypassAreReadThroughSysDM) {
    Server()
        .Provider("SYSPARAMS")
        .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "planning.online_mode"}, {"VALUE", "1"}})
        .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"NAME", "planning.online_mode.78"}, {"VALUE", "1"}})
        .AddRow({{"ID", "3"}, {"VERSION", "1"}, {"NAME", "planning.online_mode_162.78"}, {"VALUE", "1"}})
        .AddRow({{"ID", "4"}, {"VERSION", "1"}, {"NAME", "planning.mub_fin_comparable"}, {"VALUE", "1"}});
    // A plain base module with its own user, budget and fetched parameters, so the source of an
    // answer can be told from its value.
    auto* system = vcl::Create<sor::TSysDM>(vcl::Application);
    system->SetUserID(cUser);
    system->SetCurBudgetID(78);
    sor::TCacheManager manager;
    manager.LoadModule(*system);

    // The package's module has no parameters of its own and budget 77; SysDM has them, for 78. The
    // base's mode is the package module's own.
    Fill(DM->AccessModes, {{{"REF_NAME", "KVR"}, {"ACCESS_MODE", "3"}}});
    sor::SysDM = system;
    // Needs both the parameters and budget 78 from the other module; with budget 77 no key would
    // match.
    EXPECT_TRUE(DM->IncomeOnlineEnabled());
    EXPECT_EQ(DM->GetAccessMode("KVR"), 1);  // no bypass: access.reference.KVR is not 3
    DM->SetAccessBypass(true);
    EXPECT_EQ(DM->GetAccessMode("KVR"), 1);  // the module's own flag does not count
    DM->SetAccessBypass(false);
    system->SetAccessBypass(true);
    EXPECT_EQ(DM->GetAccessMode("KVR"), 3);  // SysDM's does: the planning keys keep 3
    // The plain module was given no access modes, so it answers 0. The 3 above started from the
    // package module's own row.
    EXPECT_EQ(system->GetAccessMode("KVR"), 0);

    sor::SysDM = DM;
    // With its own module back as SysDM the parameter store is empty again, and the same question
    // turns false.
    EXPECT_FALSE(DM->IncomeOnlineEnabled());
    EXPECT_EQ(DM->GetAccessMode("KVR"), 1);

    sor::SysDM = nullptr;
    // A missing SysDM must raise an assertion error, not be read through as a null pointer.
    EXPECT_THROW(DM->IncomeOnlineEnabled(), rtl::EAssertionFailed);
    EXPECT_THROW(DM->CanChangeAssign(), rtl::EAssertionFailed);
    EXPECT_THROW(DM->GetUpperDomens(), rtl::EAssertionFailed);
    // Put back so that teardown finds the global as SetUp left it.
    sor::SysDM = DM;
}

TEST_F(Mub2SysDMTest, AFreedModuleResetsMub2SysDMAndSysDM) {
    EXPECT_EQ(mub2::Mub2SysDM, DM);
    // Both globals point at this module, so freeing it must empty both; otherwise later code would
    // reach a destroyed object through them.
    DM->Free();
    EXPECT_EQ(mub2::Mub2SysDM, nullptr);
    EXPECT_EQ(sor::SysDM, nullptr);
    // Drops the fixture's own pointer, which now refers to a freed object.
    DM = nullptr;
}

}  // namespace
