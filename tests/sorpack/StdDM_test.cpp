/*
 * Checks a data module that answers questions about organisations and their accounts from locally
 * loaded tables. The fixture fills a fake server with rows, a cache manager loads the module from
 * it, and the tests then ask by ID and compare the answers. An account question finds the
 * account's row first and, where needed, follows its bank or filial ID into another table. The
 * current row of the account data set is shared state: a known ID moves it, an unknown one leaves
 * it alone. The rows must therefore be registered before the module is loaded, and several checks
 * depend on which account was asked for last.
 */
#include "sorpack/StdDM.h"

#include <gtest/gtest.h>

#include "SorTestKit.h"
#include "rilpack/NDataSet.h"

namespace {

using rtl::Int64;
using rtl::String;

class StdDMTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& s = Net.Server();
        s.Provider("ORG")
            .AddRow({{"ID", "500"},
                     {"VERSION", "1"},
                     {"CAPTION", "Минфин"},
                     {"DESCRIPTION", "Министерство финансов"}})
            .AddRow({{"ID", "501"}, {"VERSION", "1"}, {"CAPTION", "УФК"}, {"DESCRIPTION", ""}});
        auto& acc = s.Provider("ORGACCOUNT");
        // Adds one account row with every value given as text. An empty string stands for a
        // missing link or number, as in account 1009, whose organisation is later read as 0.
        auto account = [&](const char* id, const char* org, const char* type, const char* bank,
                           const char* number, const char* filial) {
            acc.AddRow({{"ID", id},
                        {"VERSION", "1"},
                        {"ORG_ID", org},
                        {"ORGACCTYPE_ID", type},
                        {"BANK_ID", bank},
                        {"ACCOUNT_NUMBER", number},
                        {"FILIAL_ID", filial}});
        };
        account("1001", "500", "2", "7", "40201810000000000001", "31");
        account("1002", "501", "3", "", "03.12.3.456789", "");
        account("1003", "501", "5", "", "05.00.1.000001", "32");
        account("1004", "501", "8", "", "", "");
        account("1005", "501", "9", "", "", "");
        account("1006", "501", "7", "", "", "");
        account("1007", "500", "1", "8", "", "99");
        account("1008", "500", "12", "", "", "");
        account("1009", "", "", "", "", "");
        s.Provider("BANK")
            .AddRow({{"ID", "7"}, {"VERSION", "1"}, {"BIC", "044525225"}})
            .AddRow({{"ID", "8"}, {"VERSION", "1"}, {"BIC", ""}});
        s.Provider("BUDGET").AddRow({{"ID", "77"}, {"VERSION", "1"}, {"CAPTION", "Бюджет города"}});
        s.Provider("APPOINTMENT").AddRow({{"ID", "1"}, {"VERSION", "1"}, {"CAPTION", "Руководитель"}});
        s.Provider("FILIAL")
            .AddRow({{"ID", "31"}, {"VERSION", "1"}, {"NAME", "Филиал №1"}, {"CODE", "01"}})
            .AddRow({{"ID", "32"}, {"VERSION", "1"}, {"NAME", "Филиал №2"}, {"CODE", "02"}});
    }
    // Runs after each test of the fixture, so a request the server counts as unexpected fails the
    // test even when its own checks pass.
    void TearDown() override { EXPECT_TRUE(Net.Server().Unexpected().empty()); }

    // The module is created without an owner, so the returned pointer alone is responsible for
    // freeing it. Tests that need an unloaded module or a descendant create it themselves.
    std::unique_ptr<sor::TStdDM> MakeLoaded() {
        std::unique_ptr<sor::TStdDM> dm(vcl::Create<sor::TStdDM>(nullptr));
        Manager.LoadModule(*dm);
        return dm;
    }
    // Reads whatever row the data set stands on and does no search, which is how the tests see
    // whether a question moved the cursor.
    static Int64 CurrentAccount(const sor::TStdDM& dm) {
        return dm.cds_OrgAccount_->FieldByName("ID")->AsLargeInt();
    }

    // Members are built in this order and destroyed in reverse, so the server is there before the
    // other two and outlives them.
    sortest::ServerScope Net;
    sortest::SysDMScope Sys;
    sor::TCacheManager Manager;
};

TEST_F(StdDMTest, StoresAndDataSetsAreDeclaredInOrder) {
    auto dm = MakeLoaded();
    std::vector<String> names;
    for (ril::TNDataStore* s : dm->Stores()) names.push_back(s->Name());
    // The comparison is exact, so adding, removing or reordering a store in the module fails here.
    EXPECT_EQ(names, (std::vector<String>{"Org", "OrgAccount", "Bank", "Budget", "Appointment", "Filial"}));
    EXPECT_EQ(dm->Stores()[1], dm->OrgAccount);
    for (ril::TNDataSet* d : {dm->cds_Org_, dm->cds_OrgAccount_, dm->cds_Bank_, dm->cdsBudget_,
                              dm->cds_Appointment_, dm->cds_Filial_}) {
        EXPECT_TRUE(d->Active()) << d->Name();
        EXPECT_EQ(d->IndexFields(), "ID") << d->Name();
        EXPECT_EQ(d->FieldCount(), d->DataStore()->FieldCount()) << d->Name();
    }
    // A field's name is the data set's name followed directly by the column: cds_OrgAccount_ and
    // ORGACCTYPE_ID give cds_OrgAccount_ORGACCTYPE_ID, with no second underscore.
    EXPECT_EQ(dm->cds_OrgAccount_->FindField("ORGACCTYPE_ID")->Name(), "cds_OrgAccount_ORGACCTYPE_ID");
    EXPECT_EQ(dm->cdsBudget_->FindField("CAPTION")->Name(), "cdsBudget_CAPTION");
    EXPECT_EQ(dm->cds_Appointment_->Lookup("ID", rtl::Variant(1), "CAPTION").AsString(), "Руководитель");
}

// One account ID and the answers expected for it. The table below fills it by position, so a new
// or moved member means changing every row.
struct AccountCase {
    Int64 ID;
    sor::TAccountType Type;
    bool Bank;
    bool Ufk;
    Int64 Org;
    const char* BIC;
    const char* Caption;
    const char* Filial;
    const char* FilialCode;
};

// Account 1001 has type 2, so it is a bank account; its bank 7 gives BIC 044525225 and its filial
// 31 gives the name and code 01. Types 3, 5, 8 and 9 count as Ufk accounts, while 1 and 7 are
// neither.
TEST_F(StdDMTest, AccountQuestions) {
    auto dm = MakeLoaded();
    const AccountCase cases[] = {
        {1001, sor::atBank, true, false, 500, "044525225", "40201810000000000001", "Филиал №1", "01"},
        {1002, sor::atType3, false, true, 501, "", "03.12.3.456789", "", ""},
        {1003, sor::atType5, false, true, 501, "", "05.00.1.000001", "Филиал №2", "02"},
        {1004, sor::atType8, false, true, 501, "", "", "", ""},
        {1005, sor::atType9, false, true, 501, "", "", "", ""},
        {1006, sor::atType7, false, false, 501, "", "", "", ""},
        {1007, sor::atType1, false, false, 500, "", "", "", ""},  // bank without BIC, unknown filial
        {1008, sor::atNone, false, false, 500, "", "", "", ""},   // type outside 0..9
        {1009, sor::atNone, false, false, 0, "", "", "", ""},     // all empty
    };
    for (const AccountCase& c : cases) {
        SCOPED_TRACE(c.ID);
        EXPECT_EQ(dm->GetOrgAccountType(c.ID), c.Type);
        EXPECT_EQ(CurrentAccount(*dm), c.ID);  // located: the caller reads the account's row
        EXPECT_EQ(dm->IsOrgAccountBankAccount(c.ID), c.Bank);
        EXPECT_EQ(dm->IsOrgAccountUfkAccount(c.ID), c.Ufk);
        EXPECT_EQ(dm->GetOrgFromAccount(c.ID), c.Org);
        EXPECT_EQ(dm->GetBICFromOrgAccountID(c.ID), c.BIC);
        EXPECT_EQ(dm->GetOrgAccountCaption(c.ID), c.Caption);
        EXPECT_EQ(dm->GetFilialFromOrgAccountID(c.ID), c.Filial);
        EXPECT_EQ(dm->GetFilialCodeFromOrgAccountID(c.ID), c.FilialCode);
        // The other questions went through the bank and filial tables, yet the account data set
        // must still stand on the same row.
        EXPECT_EQ(CurrentAccount(*dm), c.ID);
    }
}

TEST_F(StdDMTest, AnUnknownAccountAnswersTheDefaultsAndLeavesTheCursor) {
    auto dm = MakeLoaded();
    // Puts the cursor on a known row first; without it an unchanged position could not be told
    // from a starting one.
    ASSERT_EQ(dm->GetOrgAccountType(1003), sor::atType5);
    for (Int64 id : {Int64{0}, Int64{4242}, Int64{-1}}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(dm->GetOrgAccountType(id), sor::atNone);
        EXPECT_FALSE(dm->IsOrgAccountBankAccount(id));
        EXPECT_FALSE(dm->IsOrgAccountUfkAccount(id));
        EXPECT_EQ(dm->GetOrgFromAccount(id), 0);
        EXPECT_EQ(dm->GetBICFromOrgAccountID(id), "");
        EXPECT_EQ(dm->GetOrgAccountCaption(id), "");
        EXPECT_EQ(dm->GetFilialFromOrgAccountID(id), "");
        EXPECT_EQ(dm->GetFilialCodeFromOrgAccountID(id), "");
        EXPECT_EQ(CurrentAccount(*dm), 1003);
    }
}

// The manager never sees this module, so its tables hold nothing. The questions must return
// defaults and must not fetch data on demand, hence the empty request list.
TEST_F(StdDMTest, AModuleNotLoadedAnswersTheDefaults) {
    std::unique_ptr<sor::TStdDM> dm(vcl::Create<sor::TStdDM>(nullptr));
    EXPECT_EQ(dm->GetOrgAccountType(1001), sor::atNone);
    EXPECT_FALSE(dm->IsOrgAccountUfkAccount(1002));
    EXPECT_EQ(dm->GetBICFromOrgAccountID(1001), "");
    EXPECT_EQ(dm->GetOrgDescription(500), "");
    EXPECT_TRUE(Net.Server().Requests().empty());
}

TEST_F(StdDMTest, OrganisationTextsAreLookedUpWithoutMovingTheDataSet) {
    auto dm = MakeLoaded();
    // Parks the data set on 501 so that the lookups of other IDs below would show up as a changed
    // row at the end.
    ASSERT_TRUE(dm->cds_Org_->Locate("ID", rtl::Variant(501), {}));
    EXPECT_EQ(dm->GetOrgDescription(500), "Министерство финансов");
    EXPECT_EQ(dm->GetOrgCaption(500), "Минфин");
    // Organisation 501 exists with an empty description and 999 does not exist; callers get the
    // same empty string for both.
    EXPECT_EQ(dm->GetOrgDescription(501), "");
    EXPECT_EQ(dm->GetOrgCaption(999), "");
    EXPECT_EQ(dm->GetOrgCaption(0), "");
    EXPECT_EQ(dm->cds_Org_->FieldByName("ID")->AsLargeInt(), 501);
}

TEST_F(StdDMTest, AccountMasks) {
    std::unique_ptr<sor::TStdDM> dm(vcl::Create<sor::TStdDM>(nullptr));
    const String bank = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
    const String ufk = "!cc\\.cc\\.c\\.cccccc;0;_";
    // Masks depend on the type alone, so no data is loaded. Types 8 and 9 have no mask although
    // such accounts count as Ufk. 258 is 256 + 2 and would wrongly match type 2 if the value were
    // cut to one byte.
    const std::pair<Int64, String> cases[] = {{0, ""},  {1, ""},  {2, bank}, {3, ufk}, {4, ""},
                                              {5, ufk}, {6, ""},  {7, ""},   {8, ""},  {9, ""},
                                              {10, ""}, {-1, ""}, {258, ""}};
    for (const auto& [type, mask] : cases) {
        EXPECT_EQ(dm->GetAccountMask(type), mask) << type;
        EXPECT_EQ(sor::TStdDM::IsAccountWithTypeBankAccount(type), type == 2) << type;
    }
}

// A descendant's filial rule is reached through the base.
class TTreasuryStdDM : public sor::TStdDM {
public:
    using TStdDM::TStdDM;
    // Account 1003 has type 5, so the override answers itself; 1001 is a bank account and falls
    // through to the base lookup.
    String GetFilialFromOrgAccountID(Int64 AccountID) override {
        return IsOrgAccountUfkAccount(AccountID) ? "treasury" : TStdDM::GetFilialFromOrgAccountID(AccountID);
    }
};

TEST_F(StdDMTest, FilialQuestionsAreVirtual) {
    std::unique_ptr<TTreasuryStdDM> dm(vcl::Create<TTreasuryStdDM>(nullptr));
    Manager.LoadModule(*dm);
    sor::TStdDM* base = dm.get();
    EXPECT_EQ(base->GetFilialFromOrgAccountID(1003), "treasury");
    EXPECT_EQ(base->GetFilialFromOrgAccountID(1001), "Филиал №1");
}

TEST(StdDMGlobal, AFreedOrganisationModuleResetsStdDM) {
    // The global is shared by the whole test program, so its value is put back at the end.
    sor::TStdDM* saved = sor::StdDM;
    auto* m = vcl::Create<sor::TStdDM>(nullptr);
    sor::StdDM = m;
    delete m;
    EXPECT_EQ(sor::StdDM, nullptr);
    sor::StdDM = saved;
}

}  // namespace
