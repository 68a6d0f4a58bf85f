// The host's budget-line editor over a fresh sample database: the scenario's step and the editor
// command with its options, the editor's grid and the documents its drill-down opens.
#include "mub2host/EditorScenario.h"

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

using EditorScenarioTest = sampletest::HostCommandTest;

// Runs the host's editor step and its editor command and reads the printed text back. Section cuts
// out the part under a heading and RowsStartingWith picks the rows whose first cells match, so a
// size of 1 means that the row is there exactly once. Command runs are also checked by exit
// status, with the error text for refused ones. Where one run saves, later runs in the same test
// see its result, so their order matters.
TEST_F(EditorScenarioTest, TheStepShowsTheTreeAndTheLinesOfANodeWithTheDocumentsAmounts) {
    const String out = sampletest::RunHostStep(Folder, mub2host::WriteBudgetEditorStep);
    const String about = Section(out, "Редактор бюджетных строк: Роспись расходов");
    EXPECT_THAT(about, HasSubstr("EXPBUDGETLINESPLAN"));
    EXPECT_THAT(about, HasSubstr("TExpBudgetEditorFormPlan"));
    EXPECT_THAT(about, HasSubstr("Бюджет, Бланк расходов, КФСР, КЦСР, КВР"));
    const String tree = Section(out, "Дерево категорий");
    EXPECT_EQ(RowsStartingWith(tree, {"Бюджет Заречного муниципального района", "Бюджет", "1"}).size(), 1u);
    EXPECT_EQ(RowsStartingWith(tree, {"Администрация Заречного муниципального района", "Бланк расходов", "2"})
                  .size(),
              1u);
    EXPECT_EQ(RowsStartingWith(tree, {"01.00", "КФСР", "0100", "группа"}).size(), 2u)
        << "the group of two estimates' codes, a dummy node";
    EXPECT_EQ(RowsStartingWith(tree, {"01.13", "КФСР", "0113"}).size(), 1u)
        << "a key only the documents have";
    const String lines = Section(out, "Строки узла «01.04» (1 / 2 / 0104)");
    // The heading holds the node's name and its path of keys. Stopping here with the whole output
    // is more useful than a row of failures on an empty section.
    ASSERT_FALSE(lines.empty()) << out;
    // Line 4 with the notice's 15000 in the second quarter.
    EXPECT_EQ(
        RowsStartingWith(lines, {"4", "01.04", "99.1.00.00190", "244", "45\u00a0000,00", "60\u00a0000,00"})
            .size(),
        1u)
        << lines;
    EXPECT_THAT(lines, HasSubstr("Строк: 3, из них новых по документам: 0"));
    // One line edited, saved and shown as the server keeps it; then the edit undone.
    const String saved = Section(out, "Строки узла после сохранения");
    // The seventh cell is the third quarter, 50000 after the save; the two quarters before it must
    // be unchanged.
    EXPECT_EQ(RowsStartingWith(saved, {"4", "01.04", "99.1.00.00190", "244", "45\u00a0000,00",
                                       "60\u00a0000,00", "50\u00a0000,00"})
                  .size(),
              1u)
        << saved;
    EXPECT_THAT(out, HasSubstr("Правка возвращается так же"));
}

TEST_F(EditorScenarioTest, TheCommandTakesTheBudgetTheModeAndThePath) {
    // Without --budget and --mode the command takes budget 1 and the plan. The path starts below
    // the budget, so ESTIMATE_ID=2,KFSR_CODE=0113 leads to the node headed 1 / 2 / 0113.
    const TRun run = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0113"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    const String lines = Section(run.Out, "Строки узла «01.13» (1 / 2 / 0113)");
    // Two documents of a key no line has: one new line with both.
    EXPECT_EQ(RowsStartingWith(lines,
                               {"новая", "01.13", "99.2.00.20050", "244", "30\u00a0000,00", "20\u00a0000,00"})
                  .size(),
              1u)
        << lines;
    EXPECT_THAT(lines, HasSubstr("Строк: 1, из них новых по документам: 1"));
    EXPECT_THAT(lines, HasSubstr("временный отрицательный ID"));

    // With no --path the lines are those of the budget's own node, so the heading has the single
    // key 2. The closing "==" in the expected text makes sure that no further key follows.
    const TRun other = Run({"editor", "--budget", "2", "--mode", "prog"});
    ASSERT_EQ(other.Status, 0) << other.Err;
    EXPECT_THAT(other.Out, HasSubstr("прогнозы по периодам"));
    EXPECT_THAT(other.Out, HasSubstr("EXPBUDGETLINESPROG"));
    EXPECT_THAT(other.Out, HasSubstr("== Строки узла «Бюджет Никольского сельского поселения» (2) =="));
}

TEST_F(EditorScenarioTest, AnEditSavedByOneRunIsThereForTheNext) {
    // An item of --set is ID:FIELD=amount, and commas separate the items. The amount is typed with
    // a point, so 1.5 here is printed as 1,50 by the next run.
    const TRun run = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--set",
                          "4:Q3_AMT=50000,3:Q1_AMT=1.5", "--delete", "5", "--save"});
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_THAT(Section(run.Out, "Правка строк"),
                HasSubstr("Строка 4: Q3_AMT = 50000 (ответ редактора строки)."));
    const String saved = Section(run.Out, "Строки узла после сохранения");
    EXPECT_EQ(RowsStartingWith(saved, {"4", "01.04", "99.1.00.00190", "244", "45\u00a0000,00",
                                       "60\u00a0000,00", "50\u00a0000,00"})
                  .size(),
              1u)
        << saved;
    // Deleting a line that has documents behind it clears its amounts but keeps the row, so the
    // test looks for zeros in all four quarters and not for a missing line.
    EXPECT_EQ(RowsStartingWith(saved, {"5", "01.04", "99.1.00.00190", "247", "0,00", "0,00", "0,00", "0,00"})
                  .size(),
              1u)
        << "documents stand behind line 5: it stays without its amounts";

    // Another run (a process of its own: a new session over the same database) reads what was saved.
    const TRun next = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104"});
    ASSERT_EQ(next.Status, 0) << next.Err;
    const String lines = Section(next.Out, "Строки узла «01.04» (1 / 2 / 0104)");
    EXPECT_EQ(RowsStartingWith(lines, {"4", "01.04", "99.1.00.00190", "244", "45\u00a0000,00",
                                       "60\u00a0000,00", "50\u00a0000,00"})
                  .size(),
              1u)
        << lines;
    // Cells after the given ones are not compared, so this checks the first quarter alone.
    EXPECT_EQ(RowsStartingWith(lines, {"3", "01.04", "99.1.00.00190", "121", "1,50"}).size(), 1u) << lines;
    EXPECT_EQ(RowsStartingWith(lines, {"5", "01.04", "99.1.00.00190", "247", "0,00"}).size(), 1u);

    // Without --save nothing reaches the server.
    const TRun unsaved = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--set", "4:Q3_AMT=1"});
    ASSERT_EQ(unsaved.Status, 0) << unsaved.Err;
    EXPECT_THAT(unsaved.Out, HasSubstr("Изменения не сохранены"));
    // Read by a separate run, because the unsaved one can show no more than its own message. The
    // third quarter must still be 50000; a leaked edit would give 1.
    const TRun after = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104"});
    EXPECT_EQ(RowsStartingWith(Section(after.Out, "Строки узла «01.04» (1 / 2 / 0104)"),
                               {"4", "01.04", "99.1.00.00190", "244", "45\u00a0000,00", "60\u00a0000,00",
                                "50\u00a0000,00"})
                  .size(),
              1u);
}

TEST_F(EditorScenarioTest, WrongOptionsAndPathsAreSaid) {
    // Status 2 goes with a command line that is refused as such, 1 with a value that fails later
    // against the tree, the lines or the columns. A --budget that is no number belongs to the
    // first kind, a --delete that is no number to the second.
    const struct {
        std::vector<String> Args;
        int Status;
        const char* Err;
    } cases[] = {
        {{"editor", "--mode", "year"}, 2, "--mode: plan или prog, а не «year»"},
        {{"editor", "--budget", "x"}, 2, "--budget: нужен идентификатор бюджета, а не «x»"},
        {{"editor", "--path"}, 2, "--path: нужно значение"},
        {{"editor", "extra"}, 2, "команда «editor» не принимает аргументов"},
        {{"codetypes", "--path", "A=1"},
         2,
         "--budget, --mode, --path, --drill, --set, --delete и --save: только для команды editor"},
        {{"editor", "--path", "KFSR_CODE=0104"}, 1, "В дереве редактора нет узла KFSR_CODE=0104"},
        {{"editor", "--path", "NOSUCH=1"}, 1, "В дереве редактора нет категории «NOSUCH»"},
        {{"editor", "--budget", "99"}, 1, "В примере нет бюджета 99"},
        {{"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--set", "99:Q1_AMT=1"},
         1,
         "Среди строк узла нет строки с ID 99"},
        {{"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--set", "4:KVR_CODE=1"},
         1,
         "«KVR_CODE» — не сумма, которую правит редактор"},
        {{"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--delete", "x"},
         1,
         "Строка редактора называется своим ID, а не «x»"},
        {{"editor", "--set"}, 2, "--set: нужно значение"},
    };
    for (const auto& c : cases) {
        // Names the option in a failure message, so every case needs at least two arguments.
        // Several cases share --path; the expected error text tells those apart.
        SCOPED_TRACE(c.Args[1]);
        const TRun run = Run(c.Args);
        EXPECT_EQ(run.Status, c.Status);
        EXPECT_THAT(run.Err, HasSubstr(c.Err));
    }
}

TEST_F(EditorScenarioTest, TheStepShowsTheGridWithItsFootersAndTheDocumentsBehindAnAmount) {
    const String out = sampletest::RunHostStep(Folder, mub2host::WriteBudgetEditorStep);
    const String grid = Section(out, "Таблица редактора");
    // The grid prints plain numbers, unlike the lines table: a point for decimals and no
    // separators between thousands. An expected cell cannot be copied from one table to the other.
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
    EXPECT_THAT(drill, HasSubstr("Документов: 2; всего: 60\u00a0000,00."));
}

TEST_F(EditorScenarioTest, TheDrillOptionNamesALineAndMaybeItsColumn) {
    const TRun first = Run({"editor", "--path", "ESTIMATE_ID=2,KFSR_CODE=0104", "--drill", "5"});
    ASSERT_EQ(first.Status, 0) << first.Err;
    const String drill = Section(first.Out, "Список документов по строке (Планы): строка 5, I квартал");
    EXPECT_THAT(drill, HasSubstr("Документов: 1; всего: 310\u00a0000,00."))
        << "the first quarter with an amount";
    // All of these end with status 1, even the ID that is no number. The last two differ: NOSUCH
    // is no column of the grid, while KVR_CODE_LU is one but has no documents to open.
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
    // Another command refuses the option with status 2, although "5" is a value the editor command
    // accepts.
    const TRun wrong = Run({"codetypes", "--drill", "5"});
    EXPECT_EQ(wrong.Status, 2);
    EXPECT_THAT(wrong.Err, HasSubstr("только для команды editor"));
}

}  // namespace
