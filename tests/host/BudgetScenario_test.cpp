// The host's scenario step about budgets, estimates and plans, over a fresh sample database.
#include "mub2host/BudgetScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "SampleTestKit.h"

namespace {

using rtl::String;
using testing::HasSubstr;

class BudgetScenarioTest : public testing::Test {
protected:
    // The step's output in a session over the test's database.
    String RunStep() {
        std::ostringstream console, out;
        mub2host::THostSession session(console);
        mub2host::THostConfig config;
        config.DatabasePath = Folder.File("sample.db");
        config.SettingsFile = Folder.File("settings.ini");
        session.Start(config);
        mub2host::WriteBudgetsAndEstimates(session, out);
        session.Shutdown();
        return out.str();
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

}  // namespace
