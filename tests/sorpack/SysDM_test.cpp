/*
 * Tests the system data module against a fake server: named parameters, abilities, provider
 * settings, access modes, users and domains, and the session values. SetUp fills the server tables
 * and sets the user and the budget before anything is loaded, since the user's id goes into two of
 * the requests. Load then runs the module through a cache manager, and the tests query the module
 * or look at what the server was asked for. The later tests need no load: they cover the working
 * date with its single change handler, and the global module pointer.
 */
#include "sorpack/SysDM.h"

#include <gtest/gtest.h>

#include "SorTestKit.h"
#include "rilpack/NDataSet.h"

namespace {

using rtl::String;

class SysDMTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = Net.Server();
        s.Provider("SYSPARAMS")
            .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "planning.online_mode"}, {"VALUE", "1"}})
            .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"NAME", "filter.autorefresh"}, {"VALUE", ""}})
            .AddRow({{"ID", "3"}, {"VERSION", "1"}, {"NAME", "planning.online_mode.77"}, {"VALUE", "0"}})
            .AddRow(
                {{"ID", "4"}, {"VERSION", "1"}, {"NAME", "provider.cols.budgetline"}, {"VALUE", "<COLS/>"}});
        s.Provider("USERABILITY").AddRow({{"ID", "1"}, {"VERSION", "1"}, {"NAME", "Budget.DenyGroupBudget"}});
        s.Provider("ACCESSMODE")
            .AddRow({{"ID", "1"}, {"VERSION", "1"}, {"REF_NAME", "ESTIMATE"}, {"ACCESS_MODE", "3"}})
            .AddRow({{"ID", "2"}, {"VERSION", "1"}, {"REF_NAME", "KFSR"}, {"ACCESS_MODE", "1"}});
        s.Provider("PROVIDER")
            .AddRow({{"ID", "1"},
                     {"VERSION", "1"},
                     {"NAME", "BUDGETLINE"},
                     {"PARAMS", "provider.cols.budgetline"}});
        s.Provider("USERS")
            .AddRow(
                {{"ID", "10"}, {"VERSION", "1"}, {"NAME", "ivanov"}, {"ORG_ID", "500"}, {"DOMEN_ID", "5"}})
            .AddRow(
                {{"ID", "11"}, {"VERSION", "1"}, {"NAME", "petrov"}, {"ORG_ID", "501"}, {"DOMEN_ID", "3"}});
        // Two levels: domain 5 lies under domain 3, whose parent is 0.
        s.Provider("DOMEN")
            .AddRow({{"ID", "5"}, {"VERSION", "1"}, {"PARENT_ID", "3"}})
            .AddRow({{"ID", "3"}, {"VERSION", "1"}, {"PARENT_ID", "0"}});
        Sys().SetUserID(10);
        Sys().SetCurBudgetID(77);
    }
    // A request the fake server was not prepared for fails the test even if its own checks passed.
    void TearDown() override { EXPECT_TRUE(Net.Server().Unexpected().empty()); }

    sor::TSysDM& Sys() { return Scope.Module(); }
    // Goes through the fixture's one manager, so a second Load in the same test can be served from
    // what the first one fetched.
    void Load() { Manager.LoadModule(Sys()); }

    // Members are destroyed in reverse order, so the server has to be declared first to outlive
    // the module and the manager.
    sortest::ServerScope Net;
    sortest::SysDMScope Scope;
    sor::TCacheManager Manager;
};

TEST_F(SysDMTest, SystemParametersGiveTheTextTheEmptyTextOrTheDefault) {
    Load();
    struct Case {
        const char* Key;
        const char* Default;
        const char* Expected;
    };
    // An empty stored value wins over the default: filter.autorefresh gives "" and not "1". The
    // key ending in .77 is a row of its own, with the value "0" beside the general "1".
    const Case cases[] = {
        {"planning.online_mode", "0", "1"},
        {"planning.online_mode.77", "1", "0"},
        {"filter.autorefresh", "1", ""},            // set, but empty
        {"planning.online_mode_160.77", "0", "0"},  // unset: the default
        {"PLANNING.ONLINE_MODE", "x", "x"},         // keys compare exactly
        {"", "d", "d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Key);
        EXPECT_EQ(Sys().GetSysParamValue(c.Key, false, c.Default), c.Expected) << c.Key;
        // The flag must make no difference to the answer, so each key is asked both ways.
        EXPECT_EQ(Sys().GetSysParamValue(c.Key, true, c.Default), c.Expected) << c.Key << " (flag)";
    }
}

TEST_F(SysDMTest, SystemParametersAreReadAfreshAtEveryCall) {
    // Before the load there are no rows to search, so even a key the server knows gives the
    // default.
    EXPECT_EQ(Sys().GetSysParamValue("planning.online_mode", true, "none"), "none");  // not loaded yet
    Load();
    EXPECT_EQ(Sys().GetSysParamValue("planning.online_mode", true, "0"), "1");
    // Replaces the server's rows with a single one of a higher version. After the refetch
    // online_mode turns from "1" to "0", and autorefresh gives its default because its row no
    // longer exists.
    Net.Server().Provider("SYSPARAMS").Clear();
    Net.Server()
        .Provider("SYSPARAMS")
        .AddRow({{"ID", "1"}, {"VERSION", "2"}, {"NAME", "planning.online_mode"}, {"VALUE", "0"}});
    Sys().SysParams->Refetch();
    EXPECT_EQ(Sys().GetSysParamValue("planning.online_mode", true, "1"), "0");
    EXPECT_EQ(Sys().GetSysParamValue("filter.autorefresh", false, "1"), "1");
}

TEST_F(SysDMTest, AbilitiesProvidersAndAccessModesComeFromTheirStores) {
    Load();
    EXPECT_TRUE(Sys().HasAbility("Budget.DenyGroupBudget"));
    EXPECT_FALSE(Sys().HasAbility("Budget.DenyGroupMem"));
    // Ability names compare exactly, with case, as the parameter keys do.
    EXPECT_FALSE(Sys().HasAbility("budget.denygroupbudget"));
    EXPECT_EQ(Sys().GetProviderParams("BUDGETLINE"), "provider.cols.budgetline");
    // A provider's parameter text is itself the key of a system parameter: BUDGETLINE leads to
    // provider.cols.budgetline, and that to <COLS/>.
    EXPECT_EQ(Sys().GetSysParamValue(Sys().GetProviderParams("BUDGETLINE"), false, ""), "<COLS/>");
    EXPECT_EQ(Sys().GetProviderParams("OTHER"), "");
    EXPECT_EQ(Sys().GetAccessMode("ESTIMATE"), 3);
    EXPECT_EQ(Sys().GetAccessMode("KFSR"), 1);
    // A reference without a row has access mode 0.
    EXPECT_EQ(Sys().GetAccessMode("KVR"), 0);
}

TEST_F(SysDMTest, InitAsksForTheCurrentUsersAbilitiesAndAccessModes) {
    Load();
    int asked = 0;
    for (const auto& f : Net.Server().Fetches()) {
        if (f.Provider == "USERABILITY" || f.Provider == "ACCESSMODE") {
            EXPECT_EQ(f.Params.at("USER_ID"), "10") << f.Provider;
            ++asked;
        }
    }
    // Guards the loop above, which would pass without checking anything if neither provider had
    // been fetched.
    EXPECT_EQ(asked, 2);
    // Another user: the next load fetches them again for that user, and only them.
    Net.Server().ClearRequests();
    // Only the two stores that depend on the user become outdated; the other tables stay cached,
    // and so the list below has just two names.
    Sys().SetUserID(11);
    Load();
    std::vector<String> providers = Net.Server().FetchedProviders();
    EXPECT_EQ(providers, (std::vector<String>{"USERABILITY", "ACCESSMODE"}));
}

TEST_F(SysDMTest, TheUsersDataSetAndTheDomainStoreAreLoaded) {
    Load();
    ril::TNDataSet& users = *Sys().cds_Users_;
    ASSERT_TRUE(users.Active());
    ASSERT_TRUE(users.Locate("ID", rtl::Variant(11), {}));
    EXPECT_EQ(users.FieldByName("ORG_ID")->AsLargeInt(), 501);
    EXPECT_EQ(users.FieldByName("DOMEN_ID")->AsLargeInt(), 3);
    // The field component is named after its data set and its column, joined by an underscore.
    EXPECT_EQ(users.FindField("DOMEN_ID")->Name(), "cds_Users_DOMEN_ID");
    ASSERT_EQ(Sys().Domens->RowCount(), 2);
    // Row 1 is the second domain added, the one with id 3 and parent 0.
    EXPECT_EQ(Sys().Domens->GetAsLong(1, Sys().Domens->GetFieldIndex("PARENT_ID")), 0);
}

// A system module that answers access modes its own way: the base's callers reach it.
class TOwnAccessSysDM : public sor::TSysDM {
public:
    using TSysDM::TSysDM;
    // Changes one answer and passes the others on, so a test can tell the override from the base:
    // 3 becomes 4, while 1 stays 1.
    rtl::Integer GetAccessMode(const String& RefName) override {
        const rtl::Integer base = TSysDM::GetAccessMode(RefName);
        return base == 3 ? 4 : base;
    }
};

TEST_F(SysDMTest, GetAccessModeIsVirtual) {
    std::unique_ptr<TOwnAccessSysDM> own(vcl::Create<TOwnAccessSysDM>(nullptr));
    own->SetUserID(10);
    Manager.LoadModule(*own);
    // Called through a base pointer, because a non-virtual method would give 3 here.
    sor::TSysDM* base = own.get();
    EXPECT_EQ(base->GetAccessMode("ESTIMATE"), 4);
    EXPECT_EQ(base->GetAccessMode("KFSR"), 1);
}

TEST_F(SysDMTest, TheWorkingDateChangeHandlerHearsEachChangeWithBothDates) {
    std::vector<std::pair<double, double>> first;
    std::vector<std::pair<double, double>> second;
    // Only the addresses of these two matter: they are the tokens that say who installed a
    // handler.
    int owner1 = 0;
    int owner2 = 0;
    // Gives the first reported change a known old date, 45000.
    Sys().SetCurDate(45000);  // no handler yet
    Sys().SetOnCurDateChange([&](double Old, double New) { first.emplace_back(Old, New); }, &owner1);
    Sys().SetCurDate(45001);
    Sys().SetCurDate(45001);  // no change: not called
    EXPECT_EQ(first, (std::vector<std::pair<double, double>>{{45000, 45001}}));

    // Installing replaces.
    Sys().SetOnCurDateChange([&](double Old, double New) { second.emplace_back(Old, New); }, &owner2);
    Sys().SetCurDate(44990);
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(second, (std::vector<std::pair<double, double>>{{45001, 44990}}));

    // Only the owner removes it.
    Sys().RemoveOnCurDateChange(&owner1);
    EXPECT_TRUE(Sys().HasCurDateChangeHandler());
    Sys().RemoveOnCurDateChange(&owner2);
    EXPECT_FALSE(Sys().HasCurDateChangeHandler());
    Sys().SetCurDate(45100);
    EXPECT_EQ(second.size(), 1u);
    EXPECT_EQ(Sys().CurDate(), 45100);
}

TEST_F(SysDMTest, AFailingHandlerPassesItsErrorAndTheNewDateStays) {
    Sys().SetCurDate(45000);
    // The date is stored before the handler is called, so the exception reaches the caller with
    // 45002 already in force.
    Sys().SetOnCurDateChange([](double, double) { throw rtl::Exception("запись не удалась"); });
    EXPECT_THROW(Sys().SetCurDate(45002), rtl::Exception);
    EXPECT_EQ(Sys().CurDate(), 45002);
}

TEST_F(SysDMTest, SessionValuesAreKept) {
    // Too large for 32 bits, so a narrowed budget id would be noticed.
    Sys().SetCurBudgetID(9000000000LL);
    Sys().SetFinYear(2025);
    Sys().SetUserID(42);
    Sys().SetAccessBypass(true);
    EXPECT_EQ(Sys().CurBudgetID(), 9000000000LL);
    EXPECT_EQ(Sys().FinYear(), 2025);
    EXPECT_EQ(Sys().UserID(), 42);
    EXPECT_TRUE(Sys().AccessBypass());
}

TEST(SysDMGlobal, AFreedSystemModuleResetsSysDM) {
    // The global is shared with other tests, so its value is put back at the end. In between it
    // points to this module, and freeing the module must set it to null.
    sor::TSysDM* saved = sor::SysDM;
    auto* m = vcl::Create<sor::TSysDM>(nullptr);
    sor::SysDM = m;
    m->Free();
    EXPECT_EQ(sor::SysDM, nullptr);
    sor::SysDM = saved;
}

}  // namespace
