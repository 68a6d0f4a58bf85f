// The host's budget-line routines step: code widths, code-field labels and texts, account and
// estimate facts, the code that lines share.
#include "mub2host/BudgetLineUtilsScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(BudgetLineUtilsScenarioTest, TheStepShowsWidthsLabelsFactsAndSharedCodes) {
    sampletest::TempFolder folder;
    const rtl::String out = sampletest::RunHostStep(folder, mub2host::WriteBudgetLineUtilities);
    // 99.99 on the host's measurer (8 pixels a character): 4 dots' worth less one, and 4 positions.
    EXPECT_THAT(out, ContainsRegex("KFSR +99\\.99 +64 +64"));
    EXPECT_THAT(out, ContainsRegex("KESR_CODE +КОСГУ +по центру"));
    EXPECT_THAT(out, ContainsRegex("KCSR_ID +9910000190 +99\\.1\\.00\\.00190"));
    EXPECT_THAT(out, ContainsRegex("KESR_CODE +211 +—"));
    EXPECT_THAT(out, ContainsRegex("4 +5 +да +нет +0"));
    EXPECT_THAT(out, ContainsRegex("99 +-1 +нет +нет +-1"));
    EXPECT_THAT(out, ContainsRegex("2 +да\n"));
    EXPECT_THAT(out, ContainsRegex("«ufk.finsrc.code»: нет \\(параметр не задан\\); без поля\\s+"
                                   "FindFinSourceCode даёт 0\\."));
    EXPECT_THAT(out, ContainsRegex("KFSR_CODE +выбраны 1 и 2 +102"));
    EXPECT_THAT(out, ContainsRegex("KVR_CODE +все +-2"));
    EXPECT_THAT(out, HasSubstr("выбранных строк 1 и 2: 0; текущей строки: 0"));
}

}  // namespace
