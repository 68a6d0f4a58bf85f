// The host's income and source step: the income module's catalogues of the session's budget and
// the classification texts of income and source lines.
#include "mub2host/IncomeScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

TEST(IncomeScenarioTest, TheStepShowsTheIncomeModuleAndTheLinesClassification) {
    sampletest::TempFolder folder;
    const rtl::String out = sampletest::RunHostStep(folder, mub2host::WriteIncomeAndSourceModules);
    // The periods of the session's budget only; the patterns of every budget.
    EXPECT_THAT(out, ContainsRegex("2  Нормативы с 1 июля 2026 года  01\\.07\\.2026"));
    EXPECT_THAT(out, Not(HasSubstr("3  Нормативы 2026 года")));
    EXPECT_THAT(out, ContainsRegex("4 +2 +3  НДФЛ: 2% поселению"));
    EXPECT_THAT(out, HasSubstr("GetPatternCaption(99) даёт пустой текст."));
    EXPECT_THAT(out, ContainsRegex("610 +1"));
    // The lookupers format each code by its code type and join the coordinates with ";".
    EXPECT_THAT(out, ContainsRegex("строка доходов +1 .*182\\.1\\.01\\.02010\\.01\\.1000\\.110;000;"));
    EXPECT_THAT(out, ContainsRegex("строка источников +3 .*000\\.01\\.05\\.02\\.01\\.05\\.0000\\.510;000;"));
    EXPECT_THAT(out, ContainsRegex("вид 4 \\(такого модуля нет\\) +4 +KD_CODE=\\S+ +—"));
    EXPECT_THAT(out, HasSubstr("бюджетная строка расходов (вид 2) не показана"));
}

}  // namespace
