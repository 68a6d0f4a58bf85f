// The host's expense filter step: the panel's rows captioned from the profile, the filter's
// parameter text and FILTER XML, and the lines the sample server selects by it.
#include "mub2host/FilterScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using testing::ContainsRegex;
using testing::HasSubstr;
using testing::Not;

TEST(FilterScenarioTest, TheStepShowsThePanelItsFilterAndTheLinesItSelects) {
    sampletest::TempFolder folder;
    const rtl::String out = sampletest::RunHostStep(folder, mub2host::WriteExpenseFilter);
    EXPECT_THAT(out, HasSubstr("== Панель фильтра по кодам расходов (Tfr_ExpBudgetCodesFilter) =="));
    // Every row captioned from the sample's profile, KOSGU and the administrator by their KBK names.
    EXPECT_THAT(out, ContainsRegex("cmb_KESR +КОСГУ: +KESR +999;0;_ +да"));
    EXPECT_THAT(out, ContainsRegex("cmb_KADMR +КВСР: +KADMR +999;0;_ +да"));
    EXPECT_THAT(out, ContainsRegex("cmb_KFSR +КФСР: +KFSR +99\\.99;0;_ +да"));
    EXPECT_THAT(out, ContainsRegex("cmb_KDR +КДР: +KDR +99\\.999;0;_ +да"));
    EXPECT_THAT(out, ContainsRegex("cmb_FSR +КВФО: +FINSOURCE +— +да"));
    EXPECT_THAT(out, Not(HasSubstr("Примечание"))) << "the host patches no profile";
    // The box's click and the edit's: two notices.
    EXPECT_THAT(out, HasSubstr("изменении фильтра: 2"));
    EXPECT_THAT(out, HasSubstr("KFSR_CODE_LIST=0104,KCSR_CODE_LIST=,KVR_CODE_LIST=-121,"));
    EXPECT_THAT(out, HasSubstr("PURPOSEFULGRANT_CODE_LIST=,FSR_ID_LIST=\n"));
    EXPECT_THAT(out, HasSubstr("<FILTER KFSR_CODE=\"0104\" KFSR_CODE_FLAG=\"0\""));
    EXPECT_THAT(out, HasSubstr("KVR_CODE_LIST=\"121\" KVR_CODE_LIST_FLAG=\"1\""));
    // The lines of KFSR 0104 but those of KVR 121.
    EXPECT_THAT(out, HasSubstr("которые сервер примера дал по этим параметрам: 2"));
    EXPECT_THAT(out, ContainsRegex("\n +4 +2 +0104 +9910000190 +244 +221 +901"));
    EXPECT_THAT(out, ContainsRegex("\n +5 +2 +0104 +9910000190 +247 +223 +901"));
    EXPECT_THAT(out, Not(ContainsRegex("0104 +9910000190 +121")));
}

}  // namespace
