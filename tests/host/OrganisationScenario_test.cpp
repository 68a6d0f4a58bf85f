// The organisation step of the host's scenario over a fresh sample database, and the organisation
// module as the host loads it: one object as sor::StdDM, its account store shown by the expense
// module's account data set.
#include "mub2host/OrganisationScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "HostStepKit.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "Mub2SorPack/core/MUB2Std_DM.h"
#include "SampleTestKit.h"
#include "mub2host/Console.h"
#include "sorpack/StdDM.h"

namespace {

using rtl::String;
using sampletest::RowsStartingWith;
using sampletest::Section;

// Runs the host's organisation step over the sample session and checks the text it prints. Run
// gives the whole printout, Section cuts one titled part out of it, and RowsStartingWith picks
// rows by their leading cells, so a test names just the cells it cares about. The first test
// leaves the printout aside and compares the session's two modules directly. Yes and No are taken
// from the host's own YesNo, so that the expected cells follow its wording.
const String Yes = mub2host::YesNo(true);
const String No = mub2host::YesNo(false);

// A row whose last cells are these (the cells before them, empty ones among them, as they come).
testing::Matcher<std::vector<String>> EndsWith(std::vector<String> Last) {
    // Last is captured by value because the matcher outlives this call. Both sequences are walked
    // from the back, so the cells ",", No, No accept a row of any length that ends in those three.
    return testing::Truly([Last](const std::vector<String>& Row) {
        // The size is tested first: std::equal takes its length from Last alone and would read
        // past the front of a shorter row.
        return Row.size() >= Last.size() && std::equal(Last.rbegin(), Last.rend(), Row.rbegin());
    });
}

class OrganisationStepTest : public sampletest::HostSessionTest {
protected:
    String Run() { return RunStep(mub2host::WriteOrganisations); }
};

TEST_F(OrganisationStepTest,
       TheHostLoadsTheOrganisationModuleAsTheBasesOneAndTheExpenseModuleShowsItsAccounts) {
    mub2::TMUB2StdDM& org = Session.Org();
    // Addresses are compared, so a second module object with the same data would fail here.
    EXPECT_EQ(sor::StdDM, &org);
    EXPECT_EQ(mub2::MUB2StdDM, &org);
    for (const ril::TNDataStore* store : org.Stores()) EXPECT_TRUE(store->Active()) << store->Name();
    mub2::TExpenseDM& expense = Session.Expense();
    ASSERT_TRUE(expense.cds_OrgAccount->Active());
    EXPECT_EQ(expense.cds_OrgAccount->DataStore(), org.OrgAccount);
    // Locate moves the current row, and the field objects read from that row. ASSERT stops the
    // test when the account is missing, since the values below would then belong to some other
    // row.
    ASSERT_TRUE(expense.cds_OrgAccount->Locate("ID", rtl::Variant(rtl::Int64(7)), {}));
    EXPECT_EQ(expense.cds_OrgAccountBUDGET_FLAG->AsLargeInt(), 0);
    EXPECT_EQ(expense.cds_OrgAccountORGACCTYPE_ID->AsLargeInt(), 5);
    ASSERT_TRUE(expense.cds_OrgAccount->Locate("ID", rtl::Variant(rtl::Int64(1)), {}));
    EXPECT_EQ(expense.cds_OrgAccountBUDGET_FLAG->AsLargeInt(), 1);
}

TEST_F(OrganisationStepTest, TheStepShowsTheOrganisationItsAccountsMasksAndOnlyAccounts) {
    const String out = Run();

    const String card = Section(out, "Организация");
    // A count of exactly one catches a row printed twice as well as a missing one.
    EXPECT_EQ(RowsStartingWith(card, {"ОКАТО", "53212000000"}).size(), 1u) << card;
    EXPECT_EQ(RowsStartingWith(card, {"ОКТМО", "53612000"}).size(), 1u) << card;
    EXPECT_EQ(RowsStartingWith(card, {"Тип организации", "2 Бюджетное учреждение"}).size(), 1u) << card;

    const String accounts = Section(out, "Счета организаций");
    EXPECT_THAT(accounts, testing::HasSubstr("рабочая дата: 16.03.2026"));
    // The 20-digit numbers are grouped by 5, 3, 1, 4 and 7 characters: 03231643536120005300
    // becomes 03231.643.5.3612.0005300. The last cell holds a date or a dash; 31.12.2025 lies
    // before the working date 16.03.2026.
    const std::vector<std::vector<String>> rows[] = {
        RowsStartingWith(accounts,
                         {"2", "1", "03231643536120005300", "03231.643.5.3612.0005300", "2 банковский", "—"}),
        RowsStartingWith(accounts, {"4", "4", "20533001030", "20533001030", "5 лицевой в УФК", "—"}),
        RowsStartingWith(accounts, {"4", "7", "21533001030", "21533001030", "5 лицевой в УФК", "31.12.2025"}),
        RowsStartingWith(accounts, {"7", "8", "40702810900000000567", "40702.810.9.0000.0000567",
                                    "2 банковский", "30.06.2024"}),
    };
    for (const auto& r : rows) EXPECT_EQ(r.size(), 1u) << accounts;

    const String kinds = Section(out, "Виды и филиалы счетов");
    EXPECT_EQ(RowsStartingWith(kinds, {"1", "1 (бюджетный)",
                                       "Отдел № 12 Управления Федерального казначейства по Энской области"})
                  .size(),
              1u)
        << kinds;
    EXPECT_EQ(RowsStartingWith(kinds, {"7", "6 (распределительный, кассовый)"}).size(), 1u) << kinds;
    EXPECT_EQ(RowsStartingWith(kinds, {"8", "8 (иного получателя)"}).size(), 1u) << kinds;

    const String masks = Section(out, "Маски номеров счетов");
    EXPECT_EQ(RowsStartingWith(masks, {"2 банковский", "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_"}).size(), 1u);
    EXPECT_EQ(RowsStartingWith(masks, {"5 лицевой в УФК", "!cc\\.cc\\.c\\.cccccc;0;_"}).size(), 1u);

    const String single = Section(out, "Единственный счёт организации");
    // Organisation 4 has account 4 with a dash for its date and account 7 dated 31.12.2025.
    // Counting open accounts leaves 4 as the single one; with closed accounts let in there are
    // two, so the answer is 0.
    EXPECT_EQ(RowsStartingWith(single, {"4", "открытые любого типа", "4"}).size(), 1u) << single;
    EXPECT_EQ(RowsStartingWith(single, {"4", "открытые и закрытые", "0"}).size(), 1u) << single;
    EXPECT_EQ(RowsStartingWith(single, {"7", "открытые любого типа", "6"}).size(), 1u) << single;
}

TEST_F(OrganisationStepTest, TheStepShowsKppListsPersonsBanksLocalOrganisationsAndTheRequestsAnswers) {
    const String out = Run();

    const String kpp = Section(out, "КПП и роли организаций");
    EXPECT_EQ(RowsStartingWith(
                  kpp, {"4", "561201001,561202001,561245001", "561201001,561202001,561245001", No, Yes})
                  .size(),
              1u)
        << kpp;
    // An organisation without a row: no KPP (an empty cell), or "," with an empty main entry.
    EXPECT_THAT(RowsStartingWith(kpp, {"999"}), testing::ElementsAre(EndsWith({",", No, No}))) << kpp;

    const String persons = Section(out, "Ответственные лица организации 4");
    EXPECT_EQ(
        RowsStartingWith(persons, {"2", "Белова Наталья Сергеевна", "Руководитель учреждения", "Директор"})
            .size(),
        1u)
        << persons;
    // The check for person 2 above keeps this one from passing on an empty section.
    EXPECT_EQ(RowsStartingWith(persons, {"1"}).size(), 0u) << "a person of another organisation\n" << persons;

    const String banks = Section(out, "Банки");
    EXPECT_EQ(
        RowsStartingWith(banks, {"045354601", "«АО «Энскпромбанк»»", "«АО «Энскпромбанк» г. Энск»"}).size(),
        1u)
        << banks;
    // An unknown bank under rule 1: two blanks.
    EXPECT_EQ(RowsStartingWith(banks, {"000000000", "«»"}).size(), 1u) << banks;
    EXPECT_THAT(banks, testing::HasSubstr("«  »\n"));
    EXPECT_THAT(banks, testing::HasSubstr("типы: ТОФК; БАНК\n"));

    const String local = Section(out, "Местные организации по ИНН и КПП");
    // ElementsAre with one matcher asks for exactly one row; EndsWith leaves the cells between the
    // first and the last three open.
    EXPECT_THAT(RowsStartingWith(local, {"561300123456"}), testing::ElementsAre(EndsWith({"2", "2", "1"})))
        << local;

    const String requests = Section(out, "Запросы модуля организаций к серверу");
    EXPECT_EQ(RowsStartingWith(requests, {"ORG get_org_code, организация 4", "«03401»"}).size(), 1u)
        << requests;
    EXPECT_EQ(RowsStartingWith(requests, {"REFERENCE get_ftype_from_fsr, FSR_ID 1", "«4»"}).size(), 1u)
        << requests;
    EXPECT_EQ(
        RowsStartingWith(requests, {"ORGACCOUNT get_bankname_rule, класс 195, счёт 1, код «01»", "0"}).size(),
        1u)
        << requests;
    // The codes are compared as text with their leading zeros: 902 would not match.
    EXPECT_EQ(RowsStartingWith(requests, {"код полномочий счёта 4", "«00902»"}).size(), 1u) << requests;
    EXPECT_THAT(requests, testing::HasSubstr("период кассового плана расходов бюджета: «2»"));
}

}  // namespace
