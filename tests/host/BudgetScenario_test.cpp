// The host's scenario step about budgets, estimates and plans, over a fresh sample database.
#include "mub2host/BudgetScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using rtl::String;
using testing::HasSubstr;

class BudgetScenarioTest : public testing::Test {
protected:
    // The step's output in a session over the test's database.
    String RunStep(void (*Step)(mub2host::THostSession&,
                                std::ostream&) = mub2host::WriteBudgetsAndEstimates) {
        return sampletest::RunHostStep(Folder, Step);
    }

    sampletest::TempFolder Folder;
};

using sampletest::Section;

TEST_F(BudgetScenarioTest, ShowsTheBudgetItsEstimateTreeAndTheFinancingRoute) {
    const String out = RunStep();
    const String budget = Section(out, "Бюджет и его бланки расходов");
    EXPECT_THAT(budget, HasSubstr("1 «Бюджет Заречного муниципального района»"));
    EXPECT_THAT(budget, testing::ContainsRegex("планирующий +да"));
    EXPECT_THAT(budget, testing::ContainsRegex("однолетний +нет"));
    EXPECT_THAT(budget, testing::ContainsRegex("бланки финансового органа +1\n"));
    // The sample's cash-plan period of the district's budget is 2.
    EXPECT_THAT(budget, testing::ContainsRegex("кассовый план расходов по кварталам +нет"));

    // Estimate 3 of the education department: a main administrator's, its only recipient 3.
    const String tree = Section(out, "Дерево бланков расходов бюджета 1");
    EXPECT_THAT(tree, testing::ContainsRegex("\n    3 Управление образования[^\n]* 3  да +— +— +3\n"));
    // Its apparatus estimate 4 is financed by 3, which is also its main administrator's estimate.
    EXPECT_THAT(tree, testing::ContainsRegex("\n      4 Бюджетная смета[^\n]* 3  нет +3 +3 +—\n"));
    // Estimates of budget 2 are not in the tree.
    EXPECT_THAT(tree, testing::Not(HasSubstr("Никольского")));

    const String route = Section(out, "Маршрут финансирования бланка 4");
    EXPECT_THAT(route, testing::ContainsRegex("\n +1 +3  Управление образования"));
}

TEST_F(BudgetScenarioTest, ShowsContractGroupsPlanTermsAndProviderColumns) {
    const String out = RunStep();
    const String groups = Section(out, "Группы договоров");
    EXPECT_THAT(groups, HasSubstr("01 Муниципальные контракты"));
    EXPECT_THAT(groups, HasSubstr("<Не найдено в справочнике>"));

    const String terms = Section(out, "Плановые периоды бюджета");
    EXPECT_THAT(terms, testing::ContainsRegex("1 Год +3  01.01.2028  2028 год"));
    EXPECT_THAT(terms, testing::ContainsRegex("2 Квартал +4  01.10.2026  IV квартал 2026 года"));

    const String lines = Section(out, "Колонки провайдера BUDGETLINE");
    EXPECT_THAT(lines, testing::ContainsRegex("YEAR_AMT +Всего на 2026 год +обычная +да"));
    const String assignments = Section(out, "Колонки провайдера EXPASSIGNMENT");
    EXPECT_THAT(assignments, testing::ContainsRegex("CASH_AMT +Кассовый расход за 2026 год +учётная"));
    EXPECT_THAT(assignments, testing::ContainsRegex("YEAR3_AMT +Ассигнования на 2028 год"));
    EXPECT_THAT(assignments,
                testing::ContainsRegex("Q_DISTRIB_AMT%d +Распределено по кварталам %s +бюджетная +2"));
}

TEST_F(BudgetScenarioTest, ShowsTheLinesTreesWithWhatTheServerSaysOfEachLine) {
    const String out = RunStep(mub2host::WriteBudgetLinesTree);
    const String administration = Section(out, "Дерево бюджетных строк бланка 2");
    EXPECT_THAT(administration, HasSubstr("строк: 8, код цели по умолчанию: 1."));
    // Limits and assignments brought: the limits may not be switched off.
    EXPECT_THAT(
        administration,
        testing::ContainsRegex("\n  0102  9910000110  121  211  +901  +000 000 01001 +— +1  да +да +нет\n"));
    // Assignments brought to the whole apparatus (any KVR and KOSGU), no limits.
    EXPECT_THAT(
        administration,
        testing::ContainsRegex("\n  0104  9910000190  244  221  +901  +000 000 01001 +— +1  нет +да +да\n"));
    const String finance = Section(out, "Дерево бюджетных строк бланка 5");
    EXPECT_THAT(finance, testing::ContainsRegex("\n  0106  9910000190  121  211 [^\n]* да +нет +нет\n"));

    const String upper = Section(out, "Строка бланка 2, что покрывает ключ");
    EXPECT_THAT(upper, testing::ContainsRegex("ключ строки +— +211 +0102 9910000110 121 211 901 +—"));
    EXPECT_THAT(upper,
                testing::ContainsRegex("тот же ключ с получателем +1 +211 +0102 9910000110 121 211 901 +—"));
    EXPECT_THAT(upper, testing::ContainsRegex("ключ с другим КОСГУ +— +999 +нет"));

    const String forms = Section(out, "Проверки строки бланка 2 в разных формах");
    for (const char* form : {"ключ строки", "ключ профиля EXPENSE_LINE", "строка как XML"})
        EXPECT_THAT(forms, testing::ContainsRegex(String(form) + " +да +да")) << form;
    EXPECT_THAT(forms, HasSubstr("бюджет 1 утверждён (BUDGLOG check_budget_voted): да"));
}

}  // namespace
