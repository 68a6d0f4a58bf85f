// The payer block step of the host's scenario over a fresh sample database: the organisation and
// treasury-account frame bound to a payment document, the account changed across the sample's
// bank and treasury accounts, and the failing validations.
#include "mub2host/OrgFrameScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using rtl::String;
using sampletest::RowsStartingWith;
using sampletest::Section;
using testing::HasSubstr;

class OrgFrameStepTest : public sampletest::HostSessionTest {
protected:
    String Run() { return RunStep(mub2host::WriteOrganisationFrame); }
};

TEST_F(OrgFrameStepTest, ThePickedOrganisationFillsItsDetailsAndCode) {
    const String org = Section(Run(), "Рамка плательщика: организация");
    EXPECT_EQ(RowsStartingWith(org, {"ИНН", "5612003624"}).size(), 1u) << org;
    EXPECT_EQ(RowsStartingWith(org, {"КПП", "561201001"}).size(), 1u) << org;
    EXPECT_EQ(RowsStartingWith(org, {"код", "00903"}).size(), 1u) << org;
    EXPECT_EQ(RowsStartingWith(org, {"режим УФК", "да"}).size(), 1u) << org;
}

TEST_F(OrgFrameStepTest, TheAccountChangesDeriveTheTreasuryDetails) {
    const String changes = Section(Run(), "Рамка плательщика: смена счёта");
    // The bank account: its bank, no treasury details, nothing to pick as UFK account.
    EXPECT_THAT(changes, HasSubstr("Счёт 6 «40702810700000001234», тип 2:"));
    EXPECT_EQ(RowsStartingWith(changes, {"БИК", "045354601"}).size(), 1u) << changes;
    EXPECT_EQ(RowsStartingWith(changes, {"справочник счёта УФК", "-1"}).size(), 1u) << changes;
    // The treasury accounts: the OFK and the UFK, the executor account or the special-funds one.
    EXPECT_EQ(RowsStartingWith(changes, {"код ТОФК", "5300"}).size(), 3u) << changes;
    EXPECT_EQ(RowsStartingWith(changes, {"счёт УФК", "03231643536120005300"}).size(), 2u) << changes;
    EXPECT_EQ(RowsStartingWith(changes, {"счёт УФК", "03222643530000005300"}).size(), 1u) << changes;
    EXPECT_EQ(RowsStartingWith(changes, {"БИК", "015354000"}).size(), 3u) << changes;
    EXPECT_EQ(RowsStartingWith(changes, {"справочник счёта УФК", "ACC_Types=2,ORG_ID=2"}).size(), 1u)
        << changes;
    EXPECT_EQ(
        RowsStartingWith(changes, {"справочник счёта УФК", "ACC_Types=2,ORG_ID=2,\"LIST_VIEW_ID=1,40\""})
            .size(),
        3u)
        << changes;
    EXPECT_EQ(RowsStartingWith(changes, {"поле счёта УФК", "правка, выбор"}).size(), 2u) << changes;
    // Cleared: every treasury detail goes.
    EXPECT_THAT(changes, HasSubstr("Счёт очищен:"));
    EXPECT_EQ(RowsStartingWith(changes, {"ТОФК", "—"}).size(), 2u) << changes;
    EXPECT_EQ(RowsStartingWith(changes, {"БИК", "—"}).size(), 1u) << changes;
}

TEST_F(OrgFrameStepTest, AMissingUFKAccountAndABadOktmoFailTheValidation) {
    const String checks = Section(Run(), "Рамка плательщика: проверка перед сохранением");
    EXPECT_EQ(RowsStartingWith(checks, {"лицевой счёт учреждения со счётом УФК", "проверка пройдена"}).size(),
              1u)
        << checks;
    EXPECT_EQ(RowsStartingWith(checks, {"счёт УФК не выбран",
                                        "Поле \"Счет УФК\" не заполнено. Измените счет. (курсор: edtUFKAcc)"})
                  .size(),
              1u)
        << checks;
    EXPECT_EQ(
        RowsStartingWith(checks, {"ОКТМО «-5361200»", "Неверный формат ввода ОКТМО (курсор: edt_OKATO)"})
            .size(),
        1u)
        << checks;
    EXPECT_THAT(checks, HasSubstr("Поле «ОКТМО» должно быть пустым или иметь длину 8 или 11"));
}

}  // namespace
