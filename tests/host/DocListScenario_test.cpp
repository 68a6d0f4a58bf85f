// The host's document list filtered by an estimate over a fresh sample database.
#include "mub2host/DocListScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using rtl::String;
using sampletest::RowsStartingWith;
using sampletest::Section;
using testing::HasSubstr;

// The first two lists use the same ESTIMATE_ID=1 and differ only in SHOW_CHILD_ESTIMATE, so the
// flag alone explains the difference between them.
TEST(DocListScenarioTest, TheSubordinateEstimatesNoticesShowOnlyWithTheBoxChecked) {
    sampletest::TempFolder folder;
    const String out = sampletest::RunHostStep(folder, mub2host::WriteNoticeListStep);
    const String with = Section(out, "Уведомления сводной росписи с подведомственными бланками");
    EXPECT_THAT(with, HasSubstr("ESTIMATE_ID=1, SHOW_CHILD_ESTIMATE=1."));
    EXPECT_FALSE(RowsStartingWith(with, {"Уведомление № 12 об изменении росписи"}).empty()) << with;
    EXPECT_FALSE(RowsStartingWith(with, {"Уведомление № 14 об изменении росписи"}).empty());
    // Without this check, a list that dropped its estimate filter altogether would pass too.
    EXPECT_TRUE(RowsStartingWith(with, {"Уведомление № 3 об изменении росписи"}).empty())
        << "another budget's estimate";
    const String without = Section(out, "Уведомления сводной росписи без подведомственных бланков");
    EXPECT_THAT(without, HasSubstr("ESTIMATE_ID=1, SHOW_CHILD_ESTIMATE=0."));
    // The empty list shows that estimate 1 has no notices of its own, so those found above came
    // from its subordinates.
    EXPECT_THAT(without, HasSubstr("(нет строк)"));
    const String own = Section(out, "Уведомления бланка расходов администрации");
    // Notices 12 and 14 belong to different estimates: filtered by its own estimate, the list
    // keeps 12 and loses 14.
    EXPECT_FALSE(RowsStartingWith(own, {"Уведомление № 12 об изменении росписи"}).empty());
    EXPECT_TRUE(RowsStartingWith(own, {"Уведомление № 14 об изменении росписи"}).empty());
}

}  // namespace
