// The host's steps of profiles on grids, a document line's defaults and the expense module's
// lookups, over a fresh sample database.
#include "mub2host/GridScenario.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "HostStepKit.h"
#include "SampleTestKit.h"

namespace {

using rtl::String;
using sampletest::RowsStartingWith;
using sampletest::Section;
using testing::HasSubstr;

// Each test runs one host step over its own fresh sample database and reads the printed text as a
// user would see it. Run hands the step to the kit, which starts a session, lets the step write to
// a string and shuts the session down. A test then cuts one section out by its heading and looks
// for table rows by their leading cells. Since the fixture object is made anew for each test, the
// folder, and so the database and settings, are not shared between tests.
class GridScenarioTest : public testing::Test {
protected:
    String Run(void (*Step)(mub2host::THostSession&, std::ostream&)) {
        return sampletest::RunHostStep(Folder, Step);
    }

    sampletest::TempFolder Folder;
};

TEST_F(GridScenarioTest, TheGridsColumnsAfterTheLineProfile) {
    const String out = Run(mub2host::WriteLinesGrid);
    // The search is narrowed to this section because field names such as FSR_ID appear in other
    // sections of the same step too.
    const String columns = Section(out, "Колонки таблицы строк документа по профилю EXPENSE_LINE");
    const struct {
        const char* Field;
        const char* Title;
        const char* Width;
        const char* Visible;
    } expected[] = {
        // "00.00" (40) is wider than "КФСР" (32): the code's width + 20.
        {"KFSR_CODE_LU", "КФСР", "60", "да"},
        // "99.1.00.00110"-long zero code (104) against "КЦСР": + 20.
        {"KCSR_CODE_LU", "КЦСР", "124", "да"},
        // "КОСГУ" (40) is wider than "000" (24): the caption's width + 10.
        {"KESR_CODE_LU", "КОСГУ", "50", "да"},
        {"ESTIMATE_ID_LU", "Бланк расходов", "200", "да"},
        {"PURPOSEFULGRANT_ID_LU", "Код цели", "200", "да"},
        {"FSR_ID", "Источник финансирования", "64", "да"},
        {"SIGN_ROLES", "Роли ЭП", "64", "нет"},
        {"SIGN_FIOS", "Субъекты сертификатов", "64", "нет"},
    };
    // SCOPED_TRACE names the field in a failure, since the loop reports all columns from one
    // source line.
    for (const auto& c : expected) {
        SCOPED_TRACE(c.Field);
        const auto rows = RowsStartingWith(columns, {c.Field, c.Title, c.Width, c.Visible});
        // Exactly one row is asked for: zero would mean a wrong caption, width or visibility, two
        // a column added twice.
        EXPECT_EQ(rows.size(), 1u) << columns;
    }
    EXPECT_THAT(columns, HasSubstr("Раздел, подраздел"));
    // The profile reshapes columns that are already there, so the count must stay at 18 before and
    // after.
    EXPECT_THAT(columns, HasSubstr("колонок было 18, стало 18"));
}

TEST_F(GridScenarioTest, ADocumentLineFilledWithItsDefaultsAndTheHintsOverItsCells) {
    const String out = Run(mub2host::WriteLinesGrid);
    const String filled = Section(out, "Новая строка документа и значения по умолчанию");
    // These four reference fields start empty, shown as a dash, and get the record with ID 1 as
    // their default.
    for (const char* field : {"FSR_ID", "PURPOSEFULGRANT_ID", "INDUSTRYCODE_ID", "GRANTINVESTMENT_ID"}) {
        SCOPED_TRACE(field);
        EXPECT_EQ(RowsStartingWith(filled, {field, "—", "1"}).size(), 1u) << filled;
    }
    // As XML: the financing source that is there stays, the empty and zero values are filled.
    EXPECT_THAT(filled,
                HasSubstr(R"(<LINE ESTIMATE_ID="2" FSR_ID="2" PURPOSEFULGRANT_ID="1" INDUSTRYCODE_ID="1")"));
    const String hints = Section(out, "Подсказки над ячейками строки документа");
    EXPECT_EQ(
        RowsStartingWith(hints, {"KDF_CODE_LU", "000", "Без дополнительного функционального кода"}).size(),
        1u)
        << hints;
    EXPECT_EQ(RowsStartingWith(hints, {"GRANTINVESTMENT_ID", "1", "Без кода субсидии"}).size(), 1u) << hints;
    EXPECT_EQ(RowsStartingWith(hints, {"INDUSTRYCODE_ID", "1", "Без отраслевого кода"}).size(), 1u) << hints;
    EXPECT_THAT(hints, HasSubstr("Кассовый прогноз по лимитам  Договоры по"));
}

TEST_F(GridScenarioTest, TheExpenseModulesLookupsDefaultsAndClarificationLists) {
    const String out = Run(mub2host::WriteExpenseLookups);
    const String kes = Section(out, "Направление и вид аналитики кодов КОСГУ");
    // The cells after the code are compared as text, so -1 and 0 are told apart from the dash that
    // stands for no value.
    EXPECT_EQ(RowsStartingWith(kes, {"130", "-1", "2", "1"}).size(), 1u) << kes;
    EXPECT_EQ(RowsStartingWith(kes, {"999", "1", "0", "0"}).size(), 1u) << kes;
    const String accounts = Section(out, "Счета организаций: тип и признак бюджетного счёта");
    EXPECT_EQ(RowsStartingWith(accounts, {"4", "20533001030", "5", "нет"}).size(), 1u) << accounts;
    // Account 999 has a dash where account 4 has its number, yet its row is still printed, with
    // type 0 and the budget mark "да".
    EXPECT_EQ(RowsStartingWith(accounts, {"999", "—", "0", "да"}).size(), 1u) << accounts;
    const String defaults = Section(out, "Главный счёт и коды по умолчанию бюджетов");
    EXPECT_EQ(RowsStartingWith(defaults, {"1", "1", "000", "000", "1", "1"}).size(), 1u) << defaults;
    // A failed default lookup is shown as text inside the section; the step goes on, as the next
    // section is read from the same output.
    EXPECT_THAT(defaults, HasSubstr("ошибка: Нет КОСГУ"));
    const String lists = Section(out, "Вид аналитики и направление уведомления об уточнении");
    EXPECT_EQ(RowsStartingWith(lists, {"2", "Расходы", "да"}).size(), 1u) << lists;
    EXPECT_THAT(lists, HasSubstr("(видов 3, направлений 3)"));
    EXPECT_EQ(RowsStartingWith(lists, {"4", "Возрат поступлений"}).size(), 1u) << lists;
}

}  // namespace
