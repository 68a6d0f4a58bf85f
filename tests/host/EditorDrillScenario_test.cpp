// The host's budget-line editor showing its grid (columns, editable cells, footers) and the
// documents its drill-down opens, over a fresh sample database.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "HostStepKit.h"
#include "SampleTestKit.h"
#include "mub2host/Commands.h"
#include "mub2host/EditorScenario.h"

namespace {

using rtl::String;
using sampletest::RowsStartingWith;
using sampletest::Section;
using testing::HasSubstr;

class EditorDrillScenarioTest : public testing::Test {
protected:
    struct TRun {
        int Status = -1;
        String Out;
        String Err;
    };
    // Args is taken by value because the database option is added to it. The host runs inside the
    // test process and writes to string streams, which keeps its output and its errors apart for
    // the checks.
    TRun Run(std::vector<String> Args) {
        Args.push_back("--db");
        Args.push_back(Folder.File("sample.db"));
        mub2host::THostConfig base;
        // Kept in the temporary folder, so the runs neither read nor change settings outside it.
        base.SettingsFile = Folder.File("settings.ini");
        std::ostringstream out, err;
        TRun run;
        run.Status = mub2host::RunHost(Args, out, err, base);
        run.Out = out.str();
        run.Err = err.str();
        return run;
    }

    // GoogleTest builds a new fixture for each test, so each test has its own folder, while
    // several runs within one test share a database.
    sampletest::TempFolder Folder;
};

TEST_F(EditorDrillScenarioTest, TheStepShowsTheGridWithItsFootersAndTheDocumentsBehindAnAmount) {
    const String out = sampletest::RunHostStep(Folder, mub2host::WriteBudgetEditorStep);
    const String grid = Section(out, "Таблица редактора");
    EXPECT_EQ(RowsStartingWith(grid, {"II квартал", "Q2_AMT", "да", "4335000.00"}).size(), 1u)
        << "the documents' 15000 is in the line's 45000 and in the sum";
    EXPECT_EQ(RowsStartingWith(grid, {"КФСР", "KFSR_CODE_LU", "нет"}).size(), 1u);
    EXPECT_EQ(RowsStartingWith(grid, {"01.04", "99.1.00.00190", "244", "45000", "60000"}).size(), 1u) << grid;
    EXPECT_EQ(RowsStartingWith(grid, {"Итого"}).size(), 1u);
    const String drill = Section(out, "Список документов по строке (Планы): строка 4, II квартал");
    EXPECT_THAT(drill, HasSubstr("Хост открыл новый список документов."));
    EXPECT_EQ(RowsStartingWith(drill, {"BUDGETLINE_ID", "4"}).size(), 1u);
    EXPECT_EQ(RowsStartingWith(drill, {"FIELDNAME", "Q2_AMT"}).size(), 1u);
    EXPECT_EQ(RowsStartingWith(drill, {"Сводная бюджетная роспись на 2026 год", "1", "2025-12-26", "Q2_AMT"})
                  .size(),
              1u)
        << drill;
    EXPECT_EQ(RowsStartingWith(drill, {"Уведомление № 12 об изменении росписи"}).size(), 1u);
    // A no-break space separates the thousands. The escape takes exactly four hex digits, 00a0, so
    // the three zeros after it belong to the amount.
    EXPECT_THAT(drill, HasSubstr("Документов: 2; всего: 60\u00a0000,00."));
}

TEST_F(EditorDrillScenarioTest, TheDrillOptionNamesALineAndMaybeItsColumn) {
    // Without a column after the ID, the drill-down picks the first quarter that has an amount,
    // here the first one.
    const TRun first = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--drill", "5"});
    ASSERT_EQ(first.Status, 0) << first.Err;
    const String drill = Section(first.Out, "Список документов по строке (Планы): строка 5, I квартал");
    EXPECT_THAT(drill, HasSubstr("Документов: 1; всего: 310\u00a0000,00."))
        << "the first quarter with an amount";
    // The option has the form ID or ID:COLUMN. The cases fail one step later each time: the ID is
    // no number, the line is not shown, the column does not exist, the column exists but leads to
    // no documents.
    const struct {
        const char* Drill;
        int Status;
        const char* Err;
    } cases[] = {
        {"x", 1, "--drill: нужен ID строки, а не «x»"},
        {"999", 1, "Редактор не показывает строку 999"},
        {"5:NOSUCH", 1, "В таблице редактора нет колонки NOSUCH"},
        {"5:KVR_CODE_LU", 1, "Колонка KVR_CODE_LU не ведёт к документам"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Drill);
        const TRun run = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--drill", c.Drill});
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_THAT(run.Err, HasSubstr(c.Err));
    }
    const TRun wrong = Run({"codetypes", "--drill", "5"});
    // Status 2 stands for an option the command does not take, unlike status 1 above, where the
    // command was right but its value could not be used.
    EXPECT_EQ(wrong.Status, 2);
    EXPECT_THAT(wrong.Err, HasSubstr("только для команды editor"));
}

}  // namespace
