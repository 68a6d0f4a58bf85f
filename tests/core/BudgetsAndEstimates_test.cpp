// The expense module's questions about budgets and estimates, over a small hand-filled catalogue.
#include <gtest/gtest.h>

#include <functional>

#include "rilpack/NError.h"
#include "testkit/ExpenseModuleFixture.h"
#include "testkit/StoreFixtures.h"

namespace {

using namespace expensetest;
using mub2::TInt64Array;

// The catalogue. Budgets 77 (the current one, planning, three years), 78 (one year, under 77) and
// 79 (no organisation) of 2024. Estimates of budget 77, by parent:
//   1, 2, 3 the financial body's (kind 3; 2 not actual)
//     4 a main administrator's (kind 2, under 1)
//       5 (kind 1)
//         6, 13 (kind 1); 11 under 13, with a lower ID than its parent
//       14 (no kind, financed), 15 under 14
//   7 and 8 are each other's parents (a cycle)
// and of budget 78: 20 (kind 3), 21 (kind 2, organisation 11 as 4 and 5).
class BudgetsAndEstimatesTest : public ExpenseModuleTest {
protected:
    // Only adds the rows: each test calls Load() itself, so it can first add rows of its own, as
    // the correspondent budget test does, or choose another current budget.
    void SetUp() override {
        ExpenseModuleTest::SetUp();
        // Budget 77 has PERIOD 3, against 1 in budget 78, so the one-year question gives opposite
        // answers depending on which of the two is loaded as current.
        AddRow("BUDGET", 77,
               {{"CAPTION", "Бюджет района"},
                {"FINYEAR", "2024"},
                {"PPO_ID", "1"},
                {"ORG_ID", "10"},
                {"BUDGKIND", "1"},
                {"PERIOD", "3"},
                {"PLANKIND", "2"},
                {"ACCESS_MODE", "3"}});
        // PLANKIND and ACCESS_MODE are left out on purpose: for this budget the access mode
        // answers 0, while the plan kind raises a conversion error.
        AddRow("BUDGET", 78,
               {{"CAPTION", "Бюджет поселения"},
                {"FINYEAR", "2024"},
                {"PPO_ID", "2"},
                {"ORG_ID", "20"},
                {"BUDGKIND", "0"},
                {"PERIOD", "1"},
                {"PARENT_ID", "77"}});
        // With neither ORG_ID nor PPO_ID, this row shows that a cached budget with an empty field
        // answers -1, just as a budget that is not cached does.
        AddRow("BUDGET", 79, {{"CAPTION", "Бюджет без органа"}, {"FINYEAR", "2024"}});

        // Estimate 1 is financed so that the financing route from 4 passes it for its kind 3
        // alone; without the flag that case would prove nothing about kinds.
        Estimate(1, 77, "3", "10", "", {{"ACTUAL_FLAG", "1"}, {"USE_FIN_FLAG", "1"}});
        // Differs from 1 and 3 in ACTUAL_FLAG, which alone keeps it out of the financial body's
        // list "1,3".
        Estimate(2, 77, "3", "10", "", {{"ACTUAL_FLAG", "0"}});
        Estimate(3, 77, "3", "10", "", {{"ACTUAL_FLAG", "1"}});
        // Carries a value for nearly every attribute getter, while 5 serves as the estimate
        // without them. BRING_ASS_FLAG and BRING_LIM_FLAG differ so that reading one in place of
        // the other would fail a case.
        Estimate(4, 77, "2", "11", "1",
                 {{"ACTUAL_FLAG", "1"},
                  {"USE_FIN_FLAG", "1"},
                  {"FINSOURCE_ID", "55"},
                  {"FACE_ACC", "7"},
                  {"DEF_LINEGROUP_CODE", "2"},
                  {"DEF_MEMGROUP_CODE", "3"},
                  {"BUDGET_TYPE", "1"},
                  {"PERSONAL_ACCOUNT_FLAG", "1"},
                  {"BRING_ASS_FLAG", "1"},
                  {"BRING_LIM_FLAG", "0"},
                  {"INTER_BUDG_TRANS_FLAG", "1"}});
        // Not financed, so the financing route from 6 has to climb past it to 4.
        Estimate(5, 77, "1", "11", "4", {{"USE_FIN_FLAG", "0"}});
        Estimate(6, 77, "1", "12", "5");
        // Estimates 7 and 8 make a loop that no climb by parent can leave at a top, so the tests
        // that start from 7 would hang if a walk did not notice it.
        Estimate(7, 77, "1", "13", "8");
        Estimate(8, 77, "1", "13", "7");
        // The ID 11 is lower than its parent's 13, so a walk in ID order meets the child first;
        // the expected lists of descendants depend on this.
        Estimate(11, 77, "1", "12", "13");
        Estimate(13, 77, "1", "12", "5");
        // The empty kind is deliberate: it must count as "not 3" on the financing route, and
        // GetEstimateKind must answer an empty string for it.
        Estimate(14, 77, "", "14", "4", {{"USE_FIN_FLAG", "1"}});
        Estimate(15, 77, "1", "14", "14");
        Estimate(20, 78, "3", "20", "", {{"ACTUAL_FLAG", "1"}});
        // Shares organisation 11 with estimates 4 and 5, so a question that forgot to keep to the
        // current budget would answer 21 for the highest estimate and list "4,5,21".
        Estimate(21, 78, "2", "11", "20");

        AddRow("ESTKIND", 1, {{"CAPTION", "Бюджетная смета"}});
        AddRow("ESTKIND", 2, {{"CAPTION", "Роспись главного распорядителя"}});
        AddRow("ESTKIND", 3, {{"CAPTION", "Сводная роспись"}});
        AddRow("CONTYPE", 1, {{"CAPTION", "Муниципальный контракт"}});
        // The one-digit code makes the zero padding and grouping by the code mask visible.
        AddRow("CONGROUP", 1, {{"CODE", "7"}, {"CAPTION", "Поставки товаров"}});
        // The two accounts belong to organisations 11 and 12, so each one matches some estimates
        // of budget 77 and not others.
        AddRow("ORGACCOUNT", 100, {{"ORG_ID", "11"}, {"ACCOUNT_NUMBER", "03231643000000011100"}});
        AddRow("ORGACCOUNT", 101, {{"ORG_ID", "12"}, {"ACCOUNT_NUMBER", "03234643000000012100"}});
    }

    // Adds one estimate row. Kind, Org and Parent are text so that an empty string can stand for
    // an unset field: an empty Parent is later read as -1.
    void Estimate(Int64 Id, Int64 Budget, const String& Kind, const String& Org, const String& Parent,
                  TRow Extra = {}) {
        TRow row = {{"BUDGET_ID", rtl::IntToStr(Budget)},
                    {"ESTKIND_ID", Kind},
                    {"ORG_ID", Org},
                    {"PARENT_ID", Parent},
                    {"CAPTION", "Смета " + rtl::IntToStr(Id)}};
        // Extra is appended and replaces nothing, so it should name only columns not listed above;
        // a repeated one would be in the row twice.
        row.insert(row.end(), Extra.begin(), Extra.end());
        AddRow("ESTIMATE", Id, row);
    }

    // Reads the ID under the cursor of cds_Estimate_, which lets a test tell a getter that only
    // looks up from one that moves the cursor.
    Int64 CurrentEstimate() const { return DM->cds_Estimate_->FieldByName("ID")->AsLargeInt(); }
};

// The Text overloads turn answers of different types into strings for one table. An Integer
// argument would convert equally well to Int64 and to bool and make the call ambiguous, which is
// why the cases wrap such answers in Int64(...).
String Text(Int64 Value) {
    return rtl::IntToStr(Value);
}
String Text(bool Value) {
    return Value ? "True" : "False";
}
// Joins the IDs with commas in the order given, so a comparison checks the order too; an empty
// array gives an empty string.
String Text(const TInt64Array& Ids) {
    String text;
    for (const Int64 id : Ids) text += (text.empty() ? "" : ",") + rtl::IntToStr(id);
    return text;
}

// One question with its expected answer. Ask returns a String whatever the getter's own type, so
// that a single table can hold numbers, flags, captions and lists.
struct TCase {
    const char* Name;
    std::function<String(mub2::TExpenseDM&)> Ask;
    const char* Expected;
};

// Asks the cases in order on one module, so a cursor moved by one case stays moved for the next.
// EXPECT_EQ lets the table go on after a wrong answer, but an exception from Ask is not caught
// here and ends the test.
void Check(mub2::TExpenseDM& DM, const std::vector<TCase>& Cases) {
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Ask(DM), c.Expected);
    }
}

TEST_F(BudgetsAndEstimatesTest, AttributeGettersAnswerTheFieldOrTheirDefault) {
    Load();
    using D = mub2::TExpenseDM;
    // The value for "nothing there" differs by getter and callers depend on it: for estimate 5
    // GetEstimateFaceAcc answers -1 but GetFaceAcc answers 0. The flag for recipients without
    // personal accounts is True for estimate 4, whose PERSONAL_ACCOUNT_FLAG is 1.
    Check(*DM,
          {
              {"budget caption", [](D& d) { return d.GetBudgetCaption(77); }, "Бюджет района"},
              {"caption of a budget not cached", [](D& d) { return d.GetBudgetCaption(999); }, ""},
              {"access mode", [](D& d) { return Text(d.GetBudgetAccessMode(77)); }, "3"},
              {"access mode unset", [](D& d) { return Text(d.GetBudgetAccessMode(78)); }, "0"},
              {"plan kind", [](D& d) { return Text(Int64(d.GetBudgetPlanKind(77))); }, "2"},
              {"parent", [](D& d) { return Text(d.GetBudgetParent(78)); }, "77"},
              {"no parent", [](D& d) { return Text(d.GetBudgetParent(77)); }, "-1"},
              {"fiscal year", [](D& d) { return Text(Int64(d.GetBudgetFinYear(77))); }, "2024"},
              {"fiscal year not cached", [](D& d) { return Text(Int64(d.GetBudgetFinYear(999))); }, "-1"},
              {"PPO", [](D& d) { return Text(Int64(d.GetBudgetPpo(78))); }, "2"},
              {"no PPO", [](D& d) { return Text(Int64(d.GetBudgetPpo(79))); }, "-1"},
              {"contract type", [](D& d) { return d.GetConTypeCaption(1); }, "Муниципальный контракт"},
              {"no contract type", [](D& d) { return d.GetConTypeCaption(9); }, ""},
              {"estimate of another budget", [](D& d) { return Text(d.GetEstimateBudget(20)); }, "78"},
              {"estimate not cached", [](D& d) { return Text(d.GetEstimateBudget(999)); }, "-1"},
              {"estimate caption", [](D& d) { return d.GetEstimateCaption(6); }, "Смета 6"},
              {"estimate kind", [](D& d) { return d.GetEstimateKind(4); }, "2"},
              {"no estimate kind", [](D& d) { return d.GetEstimateKind(14); }, ""},
              {"estimate organisation", [](D& d) { return Text(d.GetEstimateOrg(6)); }, "12"},
              {"organisation not cached", [](D& d) { return Text(d.GetEstimateOrg(999)); }, "-1"},
              {"estimate parent", [](D& d) { return Text(d.GetEstimateParent(6)); }, "5"},
              {"no estimate parent", [](D& d) { return Text(d.GetEstimateParent(1)); }, "-1"},
              {"line group", [](D& d) { return Text(d.GetEstimateDefLineGroupCode(4)); }, "2"},
              {"no line group", [](D& d) { return Text(d.GetEstimateDefLineGroupCode(5)); }, "-1"},
              {"memorial group", [](D& d) { return Text(d.GetEstimateDefMemGroupCode(4)); }, "3"},
              {"no memorial group", [](D& d) { return Text(d.GetEstimateDefMemGroupCode(5)); }, "-1"},
              {"face account", [](D& d) { return Text(d.GetEstimateFaceAcc(4)); }, "7"},
              {"no face account: -1", [](D& d) { return Text(d.GetEstimateFaceAcc(5)); }, "-1"},
              {"located face account", [](D& d) { return Text(d.GetFaceAcc(4)); }, "7"},
              {"no located face account: 0", [](D& d) { return Text(d.GetFaceAcc(5)); }, "0"},
              {"budget type", [](D& d) { return Text(Int64(d.GetBudgetType(4))); }, "1"},
              {"no budget type", [](D& d) { return Text(Int64(d.GetBudgetType(5))); }, "0"},
              {"financed", [](D& d) { return Text(d.GetUseFinFlag(4)); }, "True"},
              {"not financed", [](D& d) { return Text(d.GetUseFinFlag(5)); }, "False"},
              {"financed, not cached", [](D& d) { return Text(d.GetUseFinFlag(999)); }, "False"},
              {"no personal accounts", [](D& d) { return Text(d.IsEstimateRecipientsWOPersonalAccounts(4)); },
               "True"},
              {"personal accounts", [](D& d) { return Text(d.IsEstimateRecipientsWOPersonalAccounts(5)); },
               "False"},
              {"assignments brought", [](D& d) { return Text(d.IsEstimateHasAssFlag(4)); }, "True"},
              {"limits not brought", [](D& d) { return Text(d.IsEstimateHasLimFlag(4)); }, "False"},
              {"inter-budget transfers", [](D& d) { return Text(d.IsEstimateInterBudgTrans(4)); }, "True"},
              {"inter-budget transfers unset", [](D& d) { return Text(d.IsEstimateInterBudgTrans(5)); },
               "False"},
              {"financing source", [](D& d) { return Text(d.GetFinSource(4)); }, "55"},
              {"no financing source", [](D& d) { return Text(d.GetFinSource(5)); }, "0"},
              {"financing source not cached", [](D& d) { return Text(d.GetFinSource(999)); }, "0"},
              {"financial body", [](D& d) { return Text(d.GetFOOrgID(77)); }, "10"},
              {"budget without organisation", [](D& d) { return Text(d.GetFOOrgID(79)); }, "-1"},
              {"financial body not cached", [](D& d) { return Text(d.GetFOOrgID(999)); }, "-1"},
          });
}

// The budget is found from the organisation's PPO and the current year: organisation 30 has PPO 1,
// whose budgets of 2024 are 77 and 80, so the answer is 80, the one that is not current. Any other
// number of budgets gives 0.
TEST_F(BudgetsAndEstimatesTest, CorrespondentBudgetIsTheOtherOfExactlyTwoBudgetsOfThePpo) {
    // PPO 1: the current budget 77 and 80 this year, 81 another year; PPO 3: only 82.
    AddRow("BUDGET", 80, {{"CAPTION", "Бюджет ППО 1"}, {"FINYEAR", "2024"}, {"PPO_ID", "1"}});
    // Keeps the year in the test: were budgets of 2023 counted as well, PPO 1 would have three and
    // the answer would be 0.
    AddRow("BUDGET", 81, {{"CAPTION", "Бюджет ППО 1 прошлого года"}, {"FINYEAR", "2023"}, {"PPO_ID", "1"}});
    // A single budget is not enough, even though it differs from the current one, so organisation
    // 31 gets 0.
    AddRow("BUDGET", 82, {{"CAPTION", "Бюджет ППО 3"}, {"FINYEAR", "2024"}, {"PPO_ID", "3"}});
    AddRow("ORG", 30, {{"CAPTION", "Организация ППО 1"}, {"PPO_ID", "1"}});
    AddRow("ORG", 31, {{"CAPTION", "Организация ППО 3"}, {"PPO_ID", "3"}});
    AddRow("ORG", 32, {{"CAPTION", "Организация ППО 9"}, {"PPO_ID", "9"}});
    AddRow("ORG", 33, {{"CAPTION", "Организация без ППО"}});
    Load();
    const struct {
        const char* Name;
        Variant Org;
        Int64 Budget;
    } cases[] = {
        {"the current budget and one other", Variant(Int64(30)), 80},
        {"the organisation as text", Variant("30"), 80},
        {"only another budget", Variant(Int64(31)), 0},
        {"no budget of the PPO", Variant(Int64(32)), 0},
        {"no PPO", Variant(Int64(33)), 0},
        {"no such organisation", Variant(Int64(99)), 0},
    };
    // Without an organisation the budgets are not touched.
    EXPECT_EQ(DM->GetCorrespBudget(rtl::Null()), 0);
    // The index is still the one in use after loading, which shows that the Null organisation was
    // answered before the index was switched.
    EXPECT_EQ(DM->cds_Budget_->IndexFields(), "ID");
    // The first case switches the index and the later ones start from it, so the loop also covers
    // repeated calls.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DM->GetCorrespBudget(c.Org), c.Budget);
        // Unlike the range questions on estimates, this one leaves its own index in force; only
        // the range is lifted. Code that needs the budgets by ID afterwards must set the order
        // itself.
        EXPECT_EQ(DM->cds_Budget_->IndexFields(), "FINYEAR;PPO_ID;ID");
        EXPECT_FALSE(DM->cds_Budget_->RangeActive());
    }
    // A third budget of the PPO this year: none corresponds.
    ril::TNDataStore& budgets = *DM->ExpBudget;
    // The catalogue is already loaded, so the row goes straight into the store. It has one item
    // per field, and each value is placed by its field's index so that the column order does not
    // matter.
    ril::TNRowItems row(static_cast<std::size_t>(budgets.FieldCount()));
    row[budgets.FieldIndexByName("ID")] = Variant(Int64(83));
    row[budgets.FieldIndexByName("FINYEAR")] = Variant(Int64(2024));
    row[budgets.FieldIndexByName("PPO_ID")] = Variant(Int64(1));
    budgets.AddRow(row);
    // PPO 1 now has 77, 80 and 83 in 2024; the same question that gave 80 in the loop gives 0.
    EXPECT_EQ(DM->GetCorrespBudget(Variant(Int64(30))), 0);
}

// The plan kind has no default, in contrast to the fiscal year, which answers -1 for a budget that
// is not cached. Callers must be ready for the exception.
TEST_F(BudgetsAndEstimatesTest, PlanKindOfAMissingBudgetIsAConversionError) {
    Load();
    EXPECT_THROW(DM->GetBudgetPlanKind(78), rtl::EConvertError);   // no PLANKIND
    EXPECT_THROW(DM->GetBudgetPlanKind(999), rtl::EConvertError);  // not cached
}

TEST_F(BudgetsAndEstimatesTest, GettersLookUpWithoutMovingAndLocatingOnesMoveTheCursor) {
    Load();
    ril::TNDataSet& estimates = *DM->cds_Estimate_;
    // Starts from a known row, estimate 1, so that an unmoved cursor can be recognised.
    estimates.First();
    EXPECT_EQ(DM->GetEstimateCaption(6), "Смета 6");
    EXPECT_EQ(DM->GetEstimateFaceAcc(4), 7);
    EXPECT_EQ(CurrentEstimate(), 1);
    // The answer 0 means only that no source is set: the row was found all the same, and the
    // cursor moves to it.
    EXPECT_EQ(DM->GetFinSource(6), 0);
    EXPECT_EQ(CurrentEstimate(), 6);
    EXPECT_EQ(DM->GetFaceAcc(4), 7);
    EXPECT_EQ(CurrentEstimate(), 4);
    // A failed search leaves the cursor where the last successful one put it, so after an answer
    // of 0 the current row may belong to another estimate.
    EXPECT_EQ(DM->GetFaceAcc(999), 0);
    EXPECT_EQ(CurrentEstimate(), 4);
}

TEST_F(BudgetsAndEstimatesTest, FinancialBodyEstimatesAreTheActualKindThreeOnesOfTheBudgetsOrganisation) {
    Load();
    using D = mub2::TExpenseDM;
    // The Estimate store declares no index: the question makes the one it needs.
    ASSERT_EQ(DM->Estimate->IndexDefs().FindKey("BUDGET_ID;ORG_ID;ESTKIND_ID;ACTUAL_FLAG;ID", false),
              nullptr);
    // The organisation comes from the budget: 77 gives 10, whose kind 3 estimates are 1, 2 and 3,
    // and 2 drops out as not actual. Budget 79 has no organisation and gives an empty list, not an
    // error.
    Check(*DM, {
                   {"current budget", [](D& d) { return Text(d.GetEstimateFO(77)); }, "1,3"},
                   {"another budget", [](D& d) { return Text(d.GetEstimateFO(78)); }, "20"},
                   {"budget without organisation", [](D& d) { return Text(d.GetEstimateFO(79)); }, ""},
                   {"budget not cached", [](D& d) { return Text(d.GetEstimateFO(999)); }, ""},
               });
}

TEST_F(BudgetsAndEstimatesTest, ChildrenAreFoundThroughAnIndexMadeOnDemand) {
    Load();
    // Checks the starting point: if the store already had this index, the questions below would
    // not show that it is made when needed.
    ASSERT_EQ(DM->Estimate->IndexDefs().FindKey("PARENT_ID;ID", false), nullptr);
    // Estimate 5 has 6 and 13, 13 has 11, and 7 has 8 through the cycle. A leaf such as 6 and an
    // estimate that is not cached both answer False.
    const std::pair<Int64, bool> cases[] = {{5, true}, {13, true}, {6, false}, {999, false}, {7, true}};
    for (const auto& [id, children] : cases) {
        SCOPED_TRACE(id);
        EXPECT_EQ(DM->IsEstimateHasChildren(id), children);
    }
}

// The answer comes from the server's reply and not from the cached tree: estimate 5 has the cached
// children 6 and 13, yet a reply with the single value 15 gives 15.
TEST_F(BudgetsAndEstimatesTest, OnlyRecipientAsksTheServerAndTakesASingleChild) {
    Load();
    struct {
        const char* Name;
        const char* Answer;
        Int64 Expected;
    } const cases[] = {
        {"one child", R"(<EXPBUDGETTREE><RECIPIENT_ID VALUE="15"/></EXPBUDGETTREE>)", 15},
        {"two children",
         R"(<EXPBUDGETTREE><RECIPIENT_ID VALUE="15"/><RECIPIENT_ID VALUE="16"/></EXPBUDGETTREE>)", -1},
        {"no child", R"(<EXPBUDGETTREE/>)", -1},
        {"a child of another name counts", R"(<R><NODE VALUE="3"/></R>)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Rules and recorded requests are cleared for each case, so that an earlier reply cannot
        // answer and the check below sees this case's request alone.
        Server().ClearRules();
        Server().ClearRequests();
        Server().On("EXPBUDGETTREE", "get_children", c.Answer);
        EXPECT_EQ(DM->GetEstimateRecipientIfOne(5), c.Expected);
        // Compares the whole list, so a second request would fail as well; the attributes are
        // compared as text, including their order.
        EXPECT_EQ(
            Server().Requests(),
            std::vector<String>{
                R"(<EXPBUDGETTREE action="get_children" GET_CATEGORY="RECIPIENT_ID" ESTIMATE_ID="5"/>)"});
    }
}

TEST_F(BudgetsAndEstimatesTest, OnlyRecipientRaisesForAValueThatIsNoIntegerAndForServerErrors) {
    Load();
    Server().On("EXPBUDGETTREE", "get_children", R"(<R><RECIPIENT_ID VALUE="пятый"/></R>)", 1);
    EXPECT_THROW(DM->GetEstimateRecipientIfOne(5), rtl::EConvertError);
    // A single child without VALUE raises too. Only the number of children leads to -1, not an
    // unreadable value.
    Server().On("EXPBUDGETTREE", "get_children", R"(<R><RECIPIENT_ID/></R>)", 1);
    EXPECT_THROW(DM->GetEstimateRecipientIfOne(5), rtl::EConvertError);
    Server().OnError("EXPBUDGETTREE", "get_children", 2001, "Нет доступа к бланку расходов", 1);
    // A try block instead of EXPECT_THROW, because the code and the message must be checked: both
    // reach the caller as the server gave them.
    try {
        DM->GetEstimateRecipientIfOne(5);
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        ADD_FAILURE() << "no error";
    } catch (const ril::ENError& e) {
        EXPECT_EQ(e.Code(), 2001);
        EXPECT_EQ(e.Message(), "Нет доступа к бланку расходов");
    }
}

TEST_F(BudgetsAndEstimatesTest, EstimatesOfAnOrganisationInTheCurrentBudget) {
    Load();
    using D = mub2::TExpenseDM;
    // Without a kind the highest ID wins, with a kind the lowest: organisation 11 has 4 and 5
    // here, so the answers are 5 and, for kind 2, 4. "None" differs as well: 0 without a kind, -1
    // with one.
    Check(
        *DM,
        {
            {"highest", [](D& d) { return Text(d.GetOrgEstimate(11)); }, "5"},
            {"none: 0", [](D& d) { return Text(d.GetOrgEstimate(99)); }, "0"},
            {"lowest of kind 2", [](D& d) { return Text(d.GetOrgEstimate(11, 2)); }, "4"},
            {"lowest of kind 1", [](D& d) { return Text(d.GetOrgEstimate(12, 1)); }, "6"},
            {"of a kind it has none of: -1", [](D& d) { return Text(d.GetOrgEstimate(11, 3)); }, "-1"},
            {"none of the kind: -1", [](D& d) { return Text(d.GetOrgEstimate(99, 1)); }, "-1"},
            {"list", [](D& d) { return d.GetOrgEstimateList(12); }, "6,11,13"},
            {"list of the other budget's organisation", [](D& d) { return d.GetOrgEstimateList(20); }, ""},
            {"list of an organisation of both budgets", [](D& d) { return d.GetOrgEstimateList(11); }, "4,5"},
        });
}

TEST_F(BudgetsAndEstimatesTest, RangeQuestionsLeaveTheEstimatesInTheirOrderWithoutRange) {
    Load();
    ril::TNDataSet& estimates = *DM->cds_Estimate_;
    // Taken before any question, since a range left behind would lower RecordCount.
    const Integer all = estimates.RecordCount();
    // The answers are ignored here; only the state left behind matters. The cycle is included
    // because that walk ends in another way and must restore the order too.
    const std::vector<std::pair<const char*, std::function<void()>>> questions = {
        {"GetOrgEstimate", [&] { DM->GetOrgEstimate(11); }},
        {"GetOrgEstimateList", [&] { DM->GetOrgEstimateList(11); }},
        {"GetEstimateDownsList", [&] { DM->GetEstimateDownsList("5"); }},
        {"GetGRBS", [&] { DM->GetGRBS(6); }},
        {"GetGRBS of a cycle", [&] { DM->GetGRBS(7); }},
    };
    for (const auto& [name, ask] : questions) {
        SCOPED_TRACE(name);
        ask();
        // Each question must put back both the ID order and the full set of rows, as later code
        // reads the same shared data set.
        EXPECT_EQ(estimates.IndexFields(), "ID");
        EXPECT_FALSE(estimates.RangeActive());
        EXPECT_EQ(estimates.RecordCount(), all);
    }
}

// Estimates are visited once by ascending ID, and one is added when its parent is already in the
// list. From "5": 6 is added, 11 is passed because 13 is not yet there, then 13 is added, giving
// "5,6,13". With "13,5" the parent of 11 is there from the start, so 11 is added. An ID already
// listed is not repeated, which also ends the cycle 7, 8.
TEST_F(BudgetsAndEstimatesTest, DescendantsAreFoundInOneWalkInAscendingIdOrder) {
    Load();
    using D = mub2::TExpenseDM;
    Check(*DM, {
                   // 11 lies under 13 but comes before it in the walk.
                   {"children of 5", [](D& d) { return d.GetEstimateDownsList("5"); }, "5,6,13"},
                   {"below 4", [](D& d) { return d.GetEstimateDownsList("4"); }, "4,5,6,13,14,15"},
                   {"given ids stay first", [](D& d) { return d.GetEstimateDownsList("13,5"); }, "13,5,6,11"},
                   {"a cycle", [](D& d) { return d.GetEstimateDownsList("7"); }, "7,8"},
                   {"only the current budget", [](D& d) { return d.GetEstimateDownsList("20"); }, "20"},
                   {"nothing", [](D& d) { return d.GetEstimateDownsList(""); }, ""},
               });
}

// IsGRBS looks at the direct parent only, while GetGRBS climbs from the parent of the estimate
// given. From 11 the climb goes 13, 5, 4 and stops at 4, because its parent 1 is of kind 3.
// Started at 4 it begins with 1, which has no parent, hence -1 and not 4 itself.
TEST_F(BudgetsAndEstimatesTest, MainAdministratorIsTheFirstAncestorUnderTheFinancialBody) {
    Load();
    using D = mub2::TExpenseDM;
    Check(*DM, {
                   {"4 lies under a kind-3 estimate", [](D& d) { return Text(d.IsGRBS(4)); }, "True"},
                   {"5 does not", [](D& d) { return Text(d.IsGRBS(5)); }, "False"},
                   {"no parent", [](D& d) { return Text(d.IsGRBS(1)); }, "False"},
                   {"not cached", [](D& d) { return Text(d.IsGRBS(999)); }, "False"},
                   {"itself a main administrator's", [](D& d) { return Text(d.GetGRBS(4)); }, "-1"},
                   {"one level below", [](D& d) { return Text(d.GetGRBS(5)); }, "4"},
                   {"two levels below", [](D& d) { return Text(d.GetGRBS(6)); }, "4"},
                   {"three levels below", [](D& d) { return Text(d.GetGRBS(11)); }, "4"},
                   {"the top", [](D& d) { return Text(d.GetGRBS(1)); }, "-1"},
                   {"a cycle ends", [](D& d) { return Text(d.GetGRBS(7)); }, "-1"},
                   // Only the current budget's estimates are walked.
                   {"another budget's", [](D& d) { return Text(d.GetGRBS(21)); }, "-1"},
               });
}

// The climb starts above the estimate given and stops at the first one that is financed and not of
// kind 3. From 6 it passes the unfinanced 5 and stops at 4; from 4 it meets 1, financed but of
// kind 3, and runs out of parents, hence -1.
TEST_F(BudgetsAndEstimatesTest, FinancingRouteClimbsToFinancedEstimatesThatAreNotTheFinancialBodys) {
    Load();
    using D = mub2::TExpenseDM;
    Check(*DM,
          {
              {"past an unfinanced one", [](D& d) { return Text(d.GetFinRouteEstimateParent(6)); }, "4"},
              {"the financial body's is passed", [](D& d) { return Text(d.GetFinRouteEstimateParent(4)); },
               "-1"},
              {"no kind counts as not 3", [](D& d) { return Text(d.GetFinRouteEstimateParent(15)); }, "14"},
              {"a cycle ends", [](D& d) { return Text(d.GetFinRouteEstimateParent(7)); }, "-1"},
              {"not cached", [](D& d) { return Text(d.GetFinRouteEstimateParent(999)); }, "-1"},
          });
}

TEST_F(BudgetsAndEstimatesTest, NextFinancingRouteEstimateComesFromTheRoutesLastLine) {
    Load();
    // Owner of the stores made below, which come back as bare pointers; the test deletes none of
    // them itself.
    vcl::TComponent owner(nullptr);
    struct {
        const char* Name;
        std::vector<std::vector<String>> Lines;  // LINE_NUMBER, ESTIMATE_ID
        Int64 Root;
        bool Result;
        Int64 NewId;
    } const cases[] = {
        {"empty route: the root's parent", {}, 6, true, 4},
        {"empty route, no parent: True all the same", {}, 4, true, -1},
        {"from the last line", {{"1", "6"}}, 5, true, 4},
        {"the last line's estimate has none", {{"1", "6"}, {"2", "4"}}, 5, false, -1},
        {"lines numbered otherwise: unchanged", {{"1", "6"}, {"3", "4"}}, 5, false, 123},
        {"an estimate not cached", {{"1", "999"}}, 5, false, -1},
    };
    // The root counts only for an empty route. With the last line at estimate 4 and root 5 the
    // answer is -1, although 5 itself would lead to 4. The result is True for an empty route even
    // when the new ID is -1, so a caller must check the ID as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ril::TNDataStore* route = testkit::NewStore(&owner, {"LINE_NUMBER", "ESTIMATE_ID"}, c.Lines,
                                                    {"LINE_NUMBER", "ESTIMATE_ID"});
        // A value that no estimate here has, to tell an untouched argument from one set to -1. It
        // survives when the lines are numbered 1 and 3: the numbering has to run without gaps.
        Int64 id = 123;
        EXPECT_EQ(DM->GetNextFinRouteEstimate(id, route, c.Root), c.Result);
        EXPECT_EQ(id, c.NewId);
    }
    // The last line's estimate is located.
    ril::TNDataStore* route = testkit::NewStore(&owner, {"LINE_NUMBER", "ESTIMATE_ID"}, {{"1", "15"}},
                                                {"LINE_NUMBER", "ESTIMATE_ID"});
    Int64 id = 0;
    // The root 6 would lead to 4, so the 14 expected below can only come from the line's estimate
    // 15.
    EXPECT_TRUE(DM->GetNextFinRouteEstimate(id, route, 6));
    EXPECT_EQ(id, 14);
    // The cursor stands on the estimate of the last line, not on the parent that was returned.
    EXPECT_EQ(CurrentEstimate(), 15);
}

// The two belong together when their organisations are equal: account 100 and estimate 4 both have
// 11, while estimate 6 has 12. If either one is missing the answer is False, not an error.
TEST_F(BudgetsAndEstimatesTest, OrganisationAccountBelongsToAnEstimateOfItsOrganisation) {
    Load();
    const struct {
        Int64 Account, Estimate;
        bool Belongs;
    } cases[] = {{100, 4, true}, {100, 6, false}, {101, 6, true}, {999, 4, false}, {100, 999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::IntToStr(c.Account) + " / " + rtl::IntToStr(c.Estimate));
        EXPECT_EQ(DM->IsOrgAccountBelongsToEstimate(c.Account, c.Estimate), c.Belongs);
    }
    // Both cursors stay on the rows found.
    EXPECT_TRUE(DM->IsOrgAccountBelongsToEstimate(101, 13));
    EXPECT_EQ(Std->cds_OrgAccount_->FieldByName("ID")->AsLargeInt(), 101);
    EXPECT_EQ(CurrentEstimate(), 13);
}

TEST_F(BudgetsAndEstimatesTest, KindsInOrOutOfAList) {
    Load();
    using D = mub2::TExpenseDM;
    // The result follows the kinds' own ID order and not that of the argument: "3,1" gives "1,3".
    // It is drawn from the kinds in the catalogue, so the unknown 9 drops out, and an empty list
    // with exclusion gives them all.
    Check(*DM, {
                   {"in", [](D& d) { return d.getEstKindList("3,1", false); }, "1,3"},
                   {"out", [](D& d) { return d.getEstKindList("3,1", true); }, "2"},
                   {"none given, out", [](D& d) { return d.getEstKindList("", true); }, "1,2,3"},
                   {"unknown kinds", [](D& d) { return d.getEstKindList("2,9", false); }, "2"},
               });
}

TEST_F(BudgetsAndEstimatesTest, PlanningBudgetIsLocatedAndAMissingOneRaises) {
    Load();
    EXPECT_TRUE(DM->IsPlanningBudget(77));
    EXPECT_FALSE(DM->IsPlanningBudget(78));
    // The question moves the budget cursor to the row asked about, here away from the current
    // budget.
    EXPECT_EQ(DM->cds_Budget_->FieldByName("ID")->AsLargeInt(), 78);
    // Still answers for budget 77 while the cursor stands on 78, so the current budget is not
    // taken from the cursor.
    EXPECT_TRUE(DM->IsCurrBudgPlanning());
    try {
        // Unlike most questions here, this one has no answer for a missing budget: it raises, with
        // the ID in the message.
        DM->IsPlanningBudget(999);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Budget (id=999) not found.");
    }
}

// The current budget 77 has PERIOD 3, so the answer is False even for 78, whose own PERIOD is 1,
// and for 999, which is not cached.
TEST_F(BudgetsAndEstimatesTest, OneYearIsTheCurrentBudgetsPeriodWhateverTheArgument) {
    Load();
    for (const Int64 id : {77, 78, 999}) EXPECT_FALSE(DM->IsBudgetOneYear(id)) << id;
}

TEST_F(BudgetsAndEstimatesTest, OneYearBudget) {
    // Makes 78, with PERIOD 1, the current budget; now the answer is True even for 77, which
    // covers three years.
    Load(78);
    for (const Int64 id : {77, 78, 999}) EXPECT_TRUE(DM->IsBudgetOneYear(id)) << id;
    EXPECT_FALSE(DM->IsCurrBudgPlanning());
}

TEST_F(BudgetsAndEstimatesTest, YearLimitPeriodIsAnIntegerParameter) {
    Load();
    EXPECT_EQ(DM->GetSysYearLimPeriod(), 0);
    // Text that is not wholly an integer counts as 0 and does not raise; "2 " shows that even a
    // trailing blank is enough for that.
    const std::pair<const char*, Integer> cases[] = {{"4", 4}, {"", 0}, {"четыре", 0}, {"2 ", 0}};
    for (const auto& [value, period] : cases) {
        SCOPED_TRACE(value);
        // The parameter is changed after loading and must take effect at the next call, so its
        // value may not be kept from an earlier one.
        SetSysParam("budget.year_lim_period", value);
        EXPECT_EQ(DM->GetSysYearLimPeriod(), period);
    }
}

// A line for the current budget overrides the plain parameter, and lines of other budgets are
// ignored: with "1" and a line of 78 saying 2, the answer stays True.
TEST_F(BudgetsAndEstimatesTest, CashPlanByQuarterIsTheOrganisationModulesPeriodOne) {
    Load();
    EXPECT_TRUE(DM->ExpCashPlanByQuarter());  // unset: the period's default, "1"
    const struct {
        const char* Name;
        const char* Period;
        const char* ByBudget;
        bool ByQuarter;
    } cases[] = {
        {"the plain parameter", "2", "", false},
        {"the plain parameter 1", "1", "", true},
        {"the current budget's line", "2", R"(<B><LINE BUDGET_ID="77" PERIOD="1"/></B>)", true},
        {"another budget's line", "1", R"(<B><LINE BUDGET_ID="78" PERIOD="2"/></B>)", true},
        {"the current budget's line, 2", "1", R"(<B><LINE BUDGET_ID="77" PERIOD="2"/></B>)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Both parameters are set in every case, the second one even when empty, so that no line
        // from the previous case remains in force.
        SetSysParam("cashplan.expense.period", c.Period);
        SetSysParam("cashplan.expense.period.budget", c.ByBudget);
        EXPECT_EQ(DM->ExpCashPlanByQuarter(), c.ByQuarter);
    }
}

// Each digit of the mask is the width of one group of the code, and groups are joined by a dot.
// Code 7 becomes "007" under mask "3" and "0.07" under "12".
TEST_F(BudgetsAndEstimatesTest, ContractGroupsShowTheirCodeByTheGroupMask) {
    Load();
    EXPECT_EQ(mub2::GetCongroupCodeMask(), "3");
    EXPECT_EQ(mub2::GetCongroupCodeMaskLength(), 3);
    EXPECT_EQ(DM->GetCongroupCaption(1), "007 Поставки товаров");
    EXPECT_EQ(DM->cds_Congroup_->FieldByName("ID")->AsLargeInt(), 1);
    // A missing group gives a fixed text for display instead of an empty string or an error, so a
    // caller cannot detect it by testing for emptiness.
    EXPECT_EQ(DM->GetCongroupCaption(2), "<Не найдено в справочнике>");

    SetSysParam("contract.congroup.code_mask", "12");
    EXPECT_EQ(mub2::GetCongroupCodeMask(), "12");
    // The length is the sum of the widths, 1 + 2, and leaves out the dot, so it is shorter than
    // the code as shown.
    EXPECT_EQ(mub2::GetCongroupCodeMaskLength(), 3);
    EXPECT_EQ(DM->GetCongroupCaption(1), "0.07 Поставки товаров");
    SetSysParam("contract.congroup.code_mask", "2x4");
    // The character that is no digit adds nothing: 2 + 4 gives 6.
    EXPECT_EQ(mub2::GetCongroupCodeMaskLength(), 6);
    SetSysParam("contract.congroup.code_mask", "");
    // An empty mask falls back to the length of the default "3", the same as when the parameter
    // was never set.
    EXPECT_EQ(mub2::GetCongroupCodeMaskLength(), 3);
}

}  // namespace
