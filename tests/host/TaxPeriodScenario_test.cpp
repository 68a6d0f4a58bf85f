// The host's tax-period step: typed periods taken over, rejected ones with their message.
#include "mub2host/TaxPeriodScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;

TEST(TaxPeriodScenarioTest, TheStepShowsTakenOverAndRejectedPeriods) {
    sampletest::TempFolder folder;
    const rtl::String out = sampletest::RunHostStep(folder, mub2host::WriteTaxPeriods);
    EXPECT_THAT(out, HasSubstr("== Налоговый период и дата (TTaxPeriodEdit, TValDateEdit) =="));
    // Each pattern reads one row from left to right: the typed characters, the text the edit then
    // shows, and the value taken over. The gaps are runs of spaces, so column widths may change
    // but the order may not.
    EXPECT_THAT(out, ContainsRegex("мс3 2024 +мс\\.3_\\.2024 +МС\\.03\\.2024"));
    EXPECT_THAT(out, ContainsRegex("гд002025 +гд\\.00\\.2025 +ГД\\.00\\.2025"));
    // A text that fills its mask can still be rejected; a dash then replaces the value.
    EXPECT_THAT(out, ContainsRegex("кв052025 +кв\\.05\\.2025 +— +\"кв\\.05\\.2025\" не является верным"));
    EXPECT_THAT(out, ContainsRegex("0 +0_\\.__\\.____ +0 "));
    EXPECT_THAT(out, ContainsRegex("1234567 +1234567_ +— +\"1234567 \" не является"));
    EXPECT_THAT(out, ContainsRegex("01042026 +01\\.04\\.2026 +01\\.04\\.2026"));
}

}  // namespace
