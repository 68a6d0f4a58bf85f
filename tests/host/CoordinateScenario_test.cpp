// The host's coordinate panel over a fresh sample database: the coordinate window of the profile
// EXPENSE_LINE bound to a line, then read-only.
#include "mub2host/CoordinateScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"
#include "hostapi/HostIntf.h"

namespace {

using rtl::String;
using sampletest::RowsStartingWith;
using sampletest::Section;

// One run of the step yields both tables, so the second shows the same controls after the switch
// to read-only and not a panel built anew. Each check names the leading cells of one row.
TEST(CoordinateScenarioTest, TheWindowsControlsAreBoundToTheLineAndThenReadOnly) {
    sampletest::TempFolder folder;
    const String out = sampletest::RunHostStep(folder, mub2host::WriteCoordinatePanelStep);
    const String bound = Section(out, "Панель координат профиля EXPENSE_LINE (окно ExpBudgetLineCoords)");
    // A size of exactly 1 fails on a missing row and also on a control listed twice.
    EXPECT_EQ(RowsStartingWith(
                  bound, {"ref_KFSR", "KFSR_CODE", "KFSR", "CODE / DESCRIPTION", "99.99;0;_", "0104", "нет"})
                  .size(),
              1u)
        << bound;
    EXPECT_EQ(RowsStartingWith(bound, {"ref_ESTIMATE", "ESTIMATE_ID", "ESTIMATE", "ID / CAPTION"}).size(),
              1u);
    // A label is tied to no field, so dashes fill the binding cells before its caption.
    EXPECT_EQ(RowsStartingWith(bound, {"lbl_KFSR", "—", "—", "—", "—", "КФСР:"}).size(), 1u);
    EXPECT_EQ(RowsStartingWith(bound, {"chkConfirmed", "—"}).size(), 1u) << "no coordinate, not bound";
    const String locked = Section(out, "Та же панель только для чтения");
    EXPECT_EQ(
        RowsStartingWith(locked, {"ref_KVR", "KVR_CODE", "KVR", "CODE / DESCRIPTION", "999;0;_", "244", "да"})
            .size(),
        1u)
        << locked;
    // The unbound box is also disabled, while ref_KVR above is only read-only.
    EXPECT_EQ(
        RowsStartingWith(locked, {"chkConfirmed", "—", "—", "—", "—", "проверено", "да,недоступен"}).size(),
        1u);
    // LocalKernel is global, so a leftover would reach later tests.
    EXPECT_EQ(hostapi::LocalKernel, nullptr) << "the step's kernel is gone with it";
}

}  // namespace
