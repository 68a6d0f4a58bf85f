// The expense module's classification lookups, accounts, default codes and clarification lists.
#include <gtest/gtest.h>

#include <vector>

#include "rilpack/NError.h"
#include "rilpack/Utils.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace expensetest;

// Runs the lookups of the data module DM against rows set up by each test and checks the values
// returned, the row a data set is left on and the messages of failed default lookups. The order
// matters: rows are added first, Load follows, and only then is DM asked. The clarification tests
// work through canned server answers instead and compare the request sent with the contents and
// selection of two combo boxes; ReadCrData is also tested alone, without the module. Budget 77 is
// the one the module's requests carry, and 78 is a second one that shows which lookups tell
// budgets apart.
constexpr Int64 cOtherBudget = 78;

class ExpenseLookupsTest : public ExpenseModuleTest {
protected:
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        // Masks: KES of three positions, KVR of two, the left-aligned INDUSTRYCODE of four and
        // GRANTINVESTMENT of five.
        Integer id = 0;
        // The mask lengths decide which zero code can be a default: 000 for KES, 00 for KVR, 0000
        // for INDUSTRYCODE and 00000 for GRANTINVESTMENT. A changed mask therefore changes the
        // results of the default code test.
        for (const auto& [name, mask] : std::vector<std::pair<const char*, const char*>>{
                 {"KES", "999"}, {"KVR", "99"}, {"INDUSTRYCODE", "$AAAA"}, {"GRANTINVESTMENT", "$AAAAA"}})
            AddRow("CODETYPE", ++id,
                   {{"NAME", name}, {"TREE_MASK", mask}, {"CODE_LABEL", name}, {"BUDGET_ID", "77"}});
    }

    // The combo box's items as text=number, and its selection.
    static std::vector<String> Items(const vcl::TComboBox& Box) {
        std::vector<String> items;
        for (Integer i = 0; i < Box.Items().Count(); ++i)
            items.push_back(Box.Items()[i] + "=" + rtl::IntToStr(Box.ItemTag(i)));
        return items;
    }

    // Both boxes are created without an owner and live as long as the fixture object, so one test
    // can fill them several times and see whether old items are replaced.
    vcl::TComboBox Kinds{nullptr};
    vcl::TComboBox Directions{nullptr};
};

// ---- KES codes ----

TEST_F(ExpenseLookupsTest, TheDirectionAndAnalyticKindOfAKesCode) {
    AddRow("KES", 1, {{"BUDGET_ID", "77"}, {"CODE", "211"}, {"DIRECTION", "1"}, {"ANAL_KIND", "2"}});
    AddRow("KES", 2, {{"BUDGET_ID", "77"}, {"CODE", "510"}, {"DIRECTION", "2"}, {"ANAL_KIND", "3"}});
    AddRow("KES", 3, {{"BUDGET_ID", "77"}, {"CODE", "130"}, {"DIRECTION", "3"}});
    AddRow("KES", 4, {{"BUDGET_ID", "77"}, {"CODE", "300"}});
    Load();
    // getKES_Direction gives only a sign: a stored 2 becomes -1, while 1, 3, an empty field and an
    // unknown code all become 1. getRealKES_Direction returns the stored number, with 0 for both
    // an empty field and an unknown code, so a caller who must notice a missing direction needs
    // that one.
    const struct {
        const char* Name;
        const char* Code;
        Integer Direction, RealDirection, AnalKind;
    } cases[] = {
        {"paid out", "211", 1, 1, 2},
        {"received: direction 2", "510", -1, 2, 3},
        {"any other direction reads 1", "130", 1, 3, 0},
        {"no direction", "300", 1, 0, 0},
        {"not in the catalogue", "999", 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->getKES_Direction(c.Code), c.Direction);
        EXPECT_EQ(DM->getRealKES_Direction(c.Code), c.RealDirection);
        EXPECT_EQ(DM->getKES_AnalKind(c.Code), c.AnalKind);
    }
}

// ---- Accounts ----

TEST_F(ExpenseLookupsTest, TheTypeAndBudgetFlagOfAnOrganisationAccount) {
    AddRow("ORGACCOUNT", 100, {{"ORG_ID", "11"}, {"BUDGET_FLAG", "1"}, {"ORGACCTYPE_ID", "2"}});
    AddRow("ORGACCOUNT", 101, {{"ORG_ID", "12"}, {"BUDGET_FLAG", "0"}, {"ORGACCTYPE_ID", "5"}});
    AddRow("ORGACCOUNT", 102, {{"ORG_ID", "12"}, {"ORGACCTYPE_ID", "12"}});
    Load();
    // The budget flag reads true unless the row says otherwise: account 101 with flag 0 is the one
    // false, while 102 without a flag and the unknown 999 are both true. The type falls back to
    // atNone in the same two cases, so neither result shows whether the account exists.
    const struct {
        const char* Name;
        Int64 Account;
        sor::TAccountType Type;
        bool Budget;
    } cases[] = {
        {"a bank account of a budget", 100, sor::atBank, true},
        {"a treasury account outside the budget", 101, sor::atType5, false},
        {"a type outside 0..9 and no flag", 102, sor::atNone, true},
        {"an account the module does not know", 999, sor::atNone, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->OrgAccountType(c.Account), c.Type);
        EXPECT_EQ(DM->IsBudgetOrgAccount(c.Account), c.Budget);
    }
}

TEST_F(ExpenseLookupsTest, TheAccountsOfAutonomousInstitutions) {
    AddRow("ORGACCOUNT", 100, {{"ORG_ID", "11"}});
    AddRow("ORGACCOUNT", 101, {{"ORG_ID", "12"}});
    AddRow("ORGACCOUNT", 102, {{"ORG_ID", "11"}});
    AddRow("ORGACCOUNT", 103, {{"ORG_ID", "12"}});
    // Only rows of BUDGETORGACCOUNTTYPE_ID 1 count as autonomous. Row 1 has type 2 and row 4 has
    // none, which leaves accounts 101, 102 and 103 from rows 2, 3 and 5, in that order.
    AddRow("BUDGETORGACCOUNT", 1,
           {{"BUDGET_ID", "77"}, {"BUDGETORGACCOUNTTYPE_ID", "2"}, {"ORGACCOUNT_ID", "100"}});
    AddRow("BUDGETORGACCOUNT", 2,
           {{"BUDGET_ID", "77"}, {"BUDGETORGACCOUNTTYPE_ID", "1"}, {"ORGACCOUNT_ID", "101"}});
    AddRow("BUDGETORGACCOUNT", 3,
           {{"BUDGET_ID", "77"}, {"BUDGETORGACCOUNTTYPE_ID", "1"}, {"ORGACCOUNT_ID", "102"}});
    AddRow("BUDGETORGACCOUNT", 4, {{"BUDGET_ID", "77"}, {"ORGACCOUNT_ID", "104"}});
    AddRow("BUDGETORGACCOUNT", 5,
           {{"BUDGET_ID", "77"}, {"BUDGETORGACCOUNTTYPE_ID", "1"}, {"ORGACCOUNT_ID", "103"}});
    Load();
    // The first account of the store's budget, whatever budget is asked for.
    EXPECT_EQ(DM->GetAutonomAccID(cBudget), 101);
    EXPECT_EQ(DM->GetAutonomAccID(cOtherBudget), 101);

    ril::TInt64List list;
    // A leftover entry that is in none of the expected lists: each call must replace the contents
    // of the list, not add to them, and must empty it when nothing matches.
    list.Add(7);
    // Organisation 0 means no filter. For 12 the list skips account 102, which belongs to
    // organisation 11, and gives 101 and 103.
    const struct {
        const char* Name;
        Int64 Org;
        std::vector<Int64> Accounts;
    } cases[] = {
        {"every organisation", 0, {101, 102, 103}},
        {"one organisation", 12, {101, 103}},
        {"an organisation without one", 99, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        DM->GetAutonomAccList(c.Org, list);
        EXPECT_EQ(list.Values(), c.Accounts);
        // The walk uses the module's own data set and leaves it at the end, so a caller cannot
        // count on its former position afterwards.
        EXPECT_TRUE(DM->cds_BudgetOrgAccount_->Eof());
    }

    // The predicate is asked account by account and the walk stops at the first true: 101 is
    // refused, 102 accepted, 103 never asked. The data set then stays on the matching row, ID 3,
    // so its other fields can be read.
    std::vector<Int64> asked;
    EXPECT_TRUE(DM->IsAutonomAccount([&](Int64 Account) {
        asked.push_back(Account);
        return Account == 102;
    }));
    EXPECT_EQ(asked, (std::vector<Int64>{101, 102}));
    EXPECT_EQ(DM->cds_BudgetOrgAccount_ID->AsLargeInt(), 3);
    // With no match the result is false and the data set has run to its end.
    EXPECT_FALSE(DM->IsAutonomAccount([](Int64) { return false; }));
    EXPECT_TRUE(DM->cds_BudgetOrgAccount_->Eof());
}

// ---- Grant investments, industry codes, the main account ----

TEST_F(ExpenseLookupsTest, TheAttributesOfGrantInvestmentsAndIndustryCodes) {
    AddRow("GRANTINVESTMENT", 21,
           {{"BUDGET_ID", "77"},
            {"CODE", "2601"},
            {"CAPTION", " Субсидия на задание "},
            {"ORG_ID", "4"},
            {"PL_FAIP_OBJ_ID", "900"}});
    AddRow("GRANTINVESTMENT", 22, {{"BUDGET_ID", "77"}, {"CODE", "2602"}});
    AddRow("INDUSTRYCODE", 31, {{"BUDGET_ID", "77"}, {"CODE", "0702"}, {"ORG_ID", "3"}});
    AddRow("INDUSTRYCODE", 32, {{"BUDGET_ID", "77"}, {"CODE", "0703"}});
    AddRow("BUDGET", 77, {{"CAPTION", "Бюджет района"}, {"FINYEAR", "2024"}, {"MAINACC_ID", "501"}});
    AddRow("BUDGET", 78, {{"CAPTION", "Бюджет поселения"}, {"FINYEAR", "2024"}});
    Load();
    // A missing attribute and a missing row look alike: captions and codes come back empty, the
    // two IDs as -1. The caption keeps its outer blanks, so any trimming is left to the caller.
    const struct {
        const char* Name;
        Int64 ID;
        const char* Caption;
        const char* Code;
        Int64 Org, PlFaipObj;
    } grants[] = {
        {"every attribute", 21, " Субсидия на задание ", "2601", 4, 900},
        {"a code alone", 22, "", "2602", -1, -1},
        {"no such grant investment", 29, "", "", -1, -1},
    };
    for (const auto& c : grants) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetGrantInvestmentCaption(c.ID), c.Caption);
        EXPECT_EQ(DM->GetGrantInvestmentCode(c.ID), c.Code);
        EXPECT_EQ(DM->GetGrantInvestmentCodeOrg(c.ID), c.Org);
        EXPECT_EQ(DM->GetGrantInvestmentCodePlFaipObj(c.ID), c.PlFaipObj);
    }
    // Unlike a grant investment, an unknown industry code gives the text -1 and not an empty
    // string, so a test for emptiness would not notice it.
    const struct {
        const char* Name;
        Int64 ID;
        const char* Code;
        Int64 Org;
    } industries[] = {
        {"an organisation's code", 31, "0702", 3},
        {"without organisation", 32, "0703", -1},
        {"no such industry code", 39, "-1", -1},
    };
    for (const auto& c : industries) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetIndustryCodeCode(c.ID), c.Code);
        EXPECT_EQ(DM->GetIndustryCodeOrg(c.ID), c.Org);
    }
    EXPECT_EQ(DM->GetMainAccID(77), 501);
    // Budget 78 exists but has no MAINACC_ID, budget 79 has no row at all; both give -1.
    EXPECT_EQ(DM->GetMainAccID(78), -1);
    EXPECT_EQ(DM->GetMainAccID(79), -1);
    // The getters do not move the data sets.
    EXPECT_EQ(DM->cds_GrantInvestment_ID->AsLargeInt(), 21);
    // Still the first row, although the last lookup asked for the unknown 39. The default code
    // lookups behave differently and do move their data sets.
    EXPECT_EQ(DM->cds_IndustryCode_ID->AsLargeInt(), 31);
}

// ---- Default codes ----

TEST_F(ExpenseLookupsTest, TheDefaultCodesOfABudgetAndTheirErrors) {
    AddRow("KES", 1, {{"BUDGET_ID", "77"}, {"CODE", "211"}});
    AddRow("KES", 2, {{"BUDGET_ID", "77"}, {"CODE", "000"}});
    AddRow("KVR", 3, {{"BUDGET_ID", "78"}, {"CODE", "00"}});
    AddRow("KVR", 4, {{"BUDGET_ID", "77"}, {"CODE", "000"}});
    AddRow("INDUSTRYCODE", 31, {{"BUDGET_ID", "77"}, {"CODE", "0702"}});
    AddRow("INDUSTRYCODE", 32, {{"BUDGET_ID", "77"}, {"CODE", "0000"}});
    // Zero codes of other organisations or kinds are no default.
    AddRow("GRANTINVESTMENT", 21, {{"BUDGET_ID", "77"}, {"CODE", "00000"}, {"ORG_ID", "5"}, {"FTYPE", "3"}});
    AddRow("GRANTINVESTMENT", 22, {{"BUDGET_ID", "77"}, {"CODE", "00000"}, {"ORG_ID", "0"}, {"FTYPE", "1"}});
    AddRow("GRANTINVESTMENT", 23, {{"BUDGET_ID", "77"}, {"CODE", "00000"}, {"ORG_ID", "0"}, {"FTYPE", "3"}});
    AddRow("GRANTINVESTMENT", 24, {{"BUDGET_ID", "78"}, {"CODE", "0"}, {"ORG_ID", "0"}, {"FTYPE", "3"}});
    Load();
    EXPECT_EQ(DM->GetDefKesCode(cBudget), "000");
    // Finding a default leaves the data set on its row: ID 2 with code 000, past the ordinary code
    // 211 of ID 1.
    EXPECT_EQ(DM->cds_KESID->AsLargeInt(), 2);
    EXPECT_EQ(DM->GetDefKvrCode(cOtherBudget), "00");
    // This lookup and the one for grant investments return the row's ID, while those for KES and
    // KVR return the code itself.
    EXPECT_EQ(DM->GetDefIndustryCode(cBudget), 32);
    EXPECT_EQ(DM->cds_IndustryCode_ID->AsLargeInt(), 32);
    // Row 21 fails on its organisation 5 and row 22 on its FTYPE 1; row 23, with organisation 0
    // and FTYPE 3, is the first to meet both conditions.
    EXPECT_EQ(DM->GetDefGrantInvestment(cBudget), 23);
    EXPECT_EQ(DM->cds_GrantInvestment_ID->AsLargeInt(), 23);

    // A failed lookup raises an error that names the budget and returns no substitute. Two cases
    // turn on length: budget 77's only KVR code is 000, three zeros against a mask of two, and
    // budget 78's grant code is 0, one zero against a mask of five.
    const struct {
        const char* Name;
        std::function<void()> Call;
        const char* Message;
    } errors[] = {
        {"KES of another budget", [&] { DM->GetDefKesCode(cOtherBudget); },
         "Нет КОСГУ по умолчанию для бюджета ID=78"},
        {"a KVR code of the wrong length", [&] { DM->GetDefKvrCode(cBudget); },
         "Нет КВР по умолчанию для бюджета ID=77"},
        {"an industry code of another budget", [&] { DM->GetDefIndustryCode(cOtherBudget); },
         "Нет Отраслевого кода по умолчанию для бюджета ID=78"},
        {"a grant investment's zero code is of the mask's length",
         [&] { DM->GetDefGrantInvestment(cOtherBudget); },
         "Нет Кода субсидии по умолчанию для бюджета ID=78"},
    };
    for (const auto& c : errors) {
        SCOPED_TRACE(c.Name);
        // Written out rather than left to EXPECT_THROW because the message itself is compared; the
        // failure after the call catches a lookup that returns normally.
        try {
            c.Call();
            ADD_FAILURE() << "no error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
    }
}

// ---- Default lines of autonomous and budget institutions ----

TEST_F(ExpenseLookupsTest, ALineIsDefaultWhenEveryCoordinateHoldsItsDefault) {
    Server().Provider("BUDGET.PROFILE").AddRow({{"NAME", "AUBU_WO_WO_SPENDING"}});
    // The profile's coordinates name the fields to be judged, here KFSR_CODE and FSR_ID. The line
    // is default only if both hold their defaults, so 0102 in the first is enough to make it
    // false.
    auto& coords = Server().Provider("BUDGET.PROFILECOORDINATE");
    coords.AddRow({{"PROFILE_NAME", "AUBU_WO_WO_SPENDING"},
                   {"NAME", "KFSR"},
                   {"FIELD_NAME", "KFSR_CODE"},
                   {"ORDER", "1"},
                   {"TYPE", "1"}});
    coords.AddRow({{"PROFILE_NAME", "AUBU_WO_WO_SPENDING"},
                   {"NAME", "FSR"},
                   {"FIELD_NAME", "FSR_ID"},
                   {"ORDER", "2"},
                   {"TYPE", "2"}});
    Load();
    vcl::TComponent owner(nullptr);
    // An empty value is taken as 0 before the comparison, but an empty default stays empty. So an
    // empty code matches the default 0, yet does not match an empty default: 0 is compared with
    // nothing.
    const struct {
        const char* Name;
        const char* Code;
        const char* Source;
        const char* CodeDefault;
        const char* SourceDefault;
        bool Default;
    } cases[] = {
        {"empty values and defaults 0", "", "", "0", "0", true},
        {"the defaults' own values", "0", "0", "0", "0", true},
        {"one value off its default", "0102", "", "0", "0", false},
        {"an empty value reads 0, not an empty default", "", "", "", "0", false},
        {"a default other than 0", "0102", "7", "0102", "7", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The owner holds each data set and frees it when the test ends, so there is no delete
        // here.
        auto* ds = new ril::TNDataSet(&owner);
        ds->SetDataStore(testkit::NewStore(&owner, {"KFSR_CODE", "FSR_ID"}, {{c.Code, c.Source}}, {}));
        ds->Open();
        ds->FieldByName("KFSR_CODE")->SetDefaultExpression(c.CodeDefault);
        ds->FieldByName("FSR_ID")->SetDefaultExpression(c.SourceDefault);
        EXPECT_EQ(DM->IsAUBULineDefault(ds), c.Default);
    }
}

// ---- Clarification lists ----

const char* const cCrAnswer =
    R"(<AUBUCLARIFYNOTICE DEFAULT_CR_ANALKIND="2" DEFAULT_CR_DIRECTION="9">)"
    R"(<CR_ANALKIND NAME="Доходы" NUM="1"/><CR_ANALKIND NAME="Расходы" NUM="2"/>)"
    R"(<GROUP><CR_ANALKIND NAME="Источники" NUM="3"/><CR_DIRECTION NAME="Выплаты" NUM="1"/></GROUP>)"
    R"(<CR_DIRECTION NAME="Поступления" NUM="2"/></AUBUCLARIFYNOTICE>)";

TEST_F(ExpenseLookupsTest, ClarificationListsFromTheServer) {
    Load();
    Server().On("AUBUCLARIFYNOTICE", "get_cr_data", cCrAnswer);
    // The document class 41 comes before the payment class 7 in the arguments, but after it in the
    // request. The budget is no argument: the module puts in its own.
    DM->SetCrData("211", 41, 7, &Kinds, &Directions, false);
    EXPECT_EQ(Server().LastRequest(),
              R"(<AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE="211" BUDGET_ID="77" )"
              R"(PAYDOC_CLASS="7" DOC_CLASS="41"/>)");
    EXPECT_EQ(Items(Kinds), (std::vector<String>{"Доходы=1", "Расходы=2", "Источники=3"}));
    // The default is matched against an item's number, not its position: number 2 belongs to the
    // second item, which has index 1.
    EXPECT_EQ(Kinds.ItemIndex(), 1);
    // Elements at any depth, in document order; a default that no item has selects none.
    EXPECT_EQ(Items(Directions), (std::vector<String>{"Выплаты=1", "Поступления=2"}));
    EXPECT_EQ(Directions.ItemIndex(), -1);

    // The certificate's flag; the last of several items with the default number is selected; the
    // code is escaped.
    Server().On("AUBUCLARIFYNOTICE", "get_cr_data",
                R"(<R DEFAULT_CR_ANALKIND="3" DEFAULT_CR_DIRECTION="1"><CR_ANALKIND NAME="a" NUM="3"/>)"
                R"(<CR_ANALKIND NAME="b" NUM="3"/><CR_DIRECTION NAME="c" NUM="1"/></R>)");
    // The last argument adds FOR_AUBUOPERATION_CERTIFICATE to the request; with false, as above,
    // the attribute is left out entirely. The class -1 is sent as it stands.
    DM->SetCrData("2\"1<", 0, -1, &Kinds, &Directions, true);
    EXPECT_EQ(Server().LastRequest(),
              R"(<AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE="2&quot;1&lt;" BUDGET_ID="77" )"
              R"(PAYDOC_CLASS="-1" DOC_CLASS="0" FOR_AUBUOPERATION_CERTIFICATE="1"/>)");
    // The three items of the first answer are gone: each successful call replaces the lists.
    EXPECT_EQ(Items(Kinds), (std::vector<String>{"a=3", "b=3"}));
    EXPECT_EQ(Kinds.ItemIndex(), 1);
    EXPECT_EQ(Directions.ItemIndex(), 0);
}

TEST_F(ExpenseLookupsTest, AClarificationAnswerThatFailsLeavesBothListsAsTheyWere) {
    Load();
    DM->SetDefCrData(&Kinds, &Directions, 0);
    // The third item is selected because neither a cleared selection nor a jump to the first item
    // could then pass unnoticed.
    Kinds.SetItemIndex(2);
    const std::vector<String> kinds = Items(Kinds), directions = Items(Directions);
    // In the first two answers the kinds are valid and only the direction fails. The whole answer
    // must therefore be read before either box is touched; filling the kinds while still reading
    // would leave new kinds beside old directions.
    const struct {
        const char* Name;
        const char* Answer;
    } cases[] = {
        {"a direction without a number",
         R"(<R><CR_ANALKIND NAME="a" NUM="1"/><CR_DIRECTION NAME="b" NUM="x"/></R>)"},
        {"a direction without NUM", R"(<R><CR_ANALKIND NAME="a" NUM="1"/><CR_DIRECTION NAME="b"/></R>)"},
        {"an error answer", R"(<ERROR code="5" message="Нет доступа"/>)"},
        {"no XML", "<R"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Server().On("AUBUCLARIFYNOTICE", "get_cr_data", c.Answer, 1);
        EXPECT_THROW(DM->SetCrData("211", 1, 1, &Kinds, &Directions, false), rtl::Exception);
        EXPECT_EQ(Items(Kinds), kinds);
        EXPECT_EQ(Kinds.ItemIndex(), 2);
        EXPECT_EQ(Items(Directions), directions);
    }
    // Both boxes are required: a null one is a programming error and raises an assertion, not a
    // quiet skip.
    EXPECT_THROW(DM->SetCrData("211", 1, 1, nullptr, &Directions, false), rtl::EAssertionFailed);
}

// Numbers are read with different strictness. For kinds and the two defaults a missing or
// unreadable number becomes 0, and a missing NAME becomes an empty text. A direction's number must
// be valid: a leading blank is accepted, so " 4" gives 4, but 99999999999 exceeds a 32-bit integer
// and raises EConvertError.
TEST(ReadCrData, AttributesThatAreMissingOrNoNumbers) {
    const mub2::TCrData data = mub2::ReadCrData(
        R"(<R DEFAULT_CR_ANALKIND="x"><CR_ANALKIND NUM="7"/><CR_ANALKIND NAME="без номера"/>)"
        R"(<CR_ANALKIND NAME="не число" NUM="два"/><CR_DIRECTION NAME="d" NUM=" 4"/></R>)");
    EXPECT_EQ(data.DefaultAnalKind, 0);
    EXPECT_EQ(data.DefaultDirection, 0);
    EXPECT_EQ(data.AnalKinds, (std::vector<mub2::TCrItem>{{"", 7}, {"без номера", 0}, {"не число", 0}}));
    ASSERT_EQ(data.Directions.size(), 1u);
    EXPECT_EQ(data.Directions[0].Num, 4);
    EXPECT_THROW(mub2::ReadCrData(R"(<R><CR_DIRECTION NAME="d" NUM="99999999999"/></R>)"),
                 rtl::EConvertError);
    // An ERROR root is raised as an exception, so it cannot be mistaken for an answer with empty
    // lists.
    EXPECT_THROW(mub2::ReadCrData(R"(<ERROR code="3" message="сбой"/>)"), ril::ENError);
}

TEST_F(ExpenseLookupsTest, TheFixedClarificationLists) {
    Load();
    Kinds.AddItem("старое", 9);
    Kinds.SetItemIndex(0);
    // The old item and its selection must both disappear. The fixed kinds start with number 2, so
    // position and number differ here, and code that needs the kind has to read the item's number,
    // not its index.
    DM->SetDefCrData(&Kinds, &Directions, 555);
    EXPECT_EQ(Items(Kinds), (std::vector<String>{"Расходы=2", "Доходы=1", "Источники=3"}));
    EXPECT_EQ(Items(Directions), (std::vector<String>{"Выплаты=1", "Поступления=2", "Восстановление выплат=3",
                                                      "Возрат поступлений=4", "Отражение остатков=5"}));
    EXPECT_EQ(Kinds.ItemIndex(), -1);
    EXPECT_EQ(Directions.ItemIndex(), -1);
    // These lists are built without asking the server, unlike those of SetCrData.
    EXPECT_TRUE(Server().RequestsOf("AUBUCLARIFYNOTICE").empty());
}

}  // namespace
