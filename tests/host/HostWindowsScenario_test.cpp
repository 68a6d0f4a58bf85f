// The host's window step and its report step: the calls the openers make on the host's
// kernel, the report settings from the sample's configuration, and command files handed over.
#include "mub2host/HostWindowsScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"
#include "mub2host/ReportsScenario.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

// Two host steps are run over fresh sample databases and checked by the text they print: the
// window step logs the calls that the openers make on the host's kernel, and the report step shows
// settings, report fields and commands. Order matters in both, so several patterns join
// neighbouring log lines into one expression. Blanks are matched as \s+ because a long line may be
// wrapped at any of them. Backslashes of window paths are doubled once for C++ and once more for
// the regular expression.
TEST(HostWindowsScenarioTest, TheOpenersCallsAreShownInOrder) {
    sampletest::TempFolder folder;
    const rtl::String out = sampletest::RunHostStep(folder, mub2host::WriteHostWindows);
    // Made once, then told to select with code 5.
    EXPECT_THAT(
        out, ContainsRegex("создан объект \\\\INCBUDGETPLAN: класс INCBUDGETPLAN, родитель ядро, параметры "
                           "«MODE=PLAN,\\s+BUDGET_ID=1»"));
    EXPECT_THAT(out, HasSubstr("\\INCBUDGETPLAN: уведомление 5 от \\INCBUDGETPLAN"));
    EXPECT_THAT(out, ContainsRegex("PURPOSEFULGRANTD_ID=3"));
    EXPECT_THAT(out,
                ContainsRegex("открыто окно \\\\SrcBudgetLineInfo: класс SRCBUDGETLINEINFO, родитель нет"));
    // Shown, then told with code 4 by the kernel.
    EXPECT_THAT(out, ContainsRegex("\\\\ESTIMATE: показано\\s+\\\\ESTIMATE: уведомление 4 от ядро, параметры "
                                   "«ESTIMATE_ID=2»"));
    // The opener's whole trace is one failed search: the next opener's heading follows at once, so
    // no CONTRACT window is made when none is open.
    EXPECT_THAT(
        out,
        ContainsRegex("ShowContractList\\(\"ESTIMATE_ID=2\"\\)\\s+поиск «\\\\CONTRACT»: нет такого окна\\s+"
                      "ShowExpBudgetReport"));
    EXPECT_THAT(out, HasSubstr("\\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM_MB: данные XML «<REPORT/>»"));
    EXPECT_THAT(out,
                ContainsRegex(
                    "\\\\ExpBudgetLineInfo: уведомление 5 от\\s+\\\\EXPBUDGETLINEINFO_M\\\\ExpBudgetLineInfo,"
                    "\\s+параметры «BUDGETLINE_ID=15»"));
}

TEST(ReportsScenarioTest, SettingsFieldsAndCommandFiles) {
    sampletest::TempFolder folder;
    const rtl::String out = sampletest::RunHostStep(folder, mub2host::WriteReports);
    EXPECT_THAT(out, ContainsRegex("REPORT_AUTO_MOVE_FIELDS \\(перенос полей\\) +вкл\\."));
    EXPECT_THAT(out, ContainsRegex("REPORT_KBK_REFERENCE_MODE \\(КБК справочником\\) +выкл\\."));
    EXPECT_THAT(out, ContainsRegex("REPORT_PAGE_ORIENTATION +landscape"));
    // A parameter that the configuration lacks is shown with a dash and does not stop the step.
    EXPECT_THAT(out, ContainsRegex("NO_SUCH_PARAMETER \\(нет в конфигурации\\) +—"));
    EXPECT_THAT(out, ContainsRegex("EXPENSE_REPORT +KCSR_CODE +Целевая статья"));
    EXPECT_THAT(out, testing::Not(ContainsRegex("EXPENSE_REPORT +KVR_CODE")));
    // The group (.|\n)* spans the lines in between, so the pattern demands that RefreshReport
    // comes before SaveTemplate without fixing what is printed between them.
    EXPECT_THAT(out,
                ContainsRegex("команда\\s+RefreshReport\\s+«<REFRESH\\s+REPORT_ID=\"12\"/>»(.|\n)*команда\\s+"
                              "SaveTemplate"));
    EXPECT_THAT(out, ContainsRegex("SaveTemplate\\.1 +нет"));
    EXPECT_THAT(out, ContainsRegex("RefreshReport\\.2 +да"));
}

}  // namespace
