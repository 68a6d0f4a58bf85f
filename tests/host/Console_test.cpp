// What the host writes to its console: tables that line up by characters, wrap their text cells
// within the console's width and show "—" for an empty cell; paragraphs and notes; amounts as a
// Russian reader reads them.
#include "mub2host/Console.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace {

using mub2host::caLeft;
using mub2host::caRight;
using mub2host::TConsoleTable;
using rtl::String;

// Renders the table to a string, so that a test can compare the whole layout, blanks included.
String Written(const TConsoleTable& Table) {
    std::ostringstream out;
    Table.Write(out);
    return out.str();
}

// Widths are counted in characters, not bytes: "КЦСР" takes eight bytes in UTF-8 but lines up with
// "KFSR" in a column of four. A tab inside a cell becomes a blank, and a row with fewer cells than
// columns is filled up with dashes, each aligned as its column is.
TEST(ConsoleTable, ColumnsLineUpByCharactersAndEmptyCellsShowADash) {
    TConsoleTable table({{"код"}, {"n", caRight}, {"наименование"}});
    table.AddRow({"KFSR", "20", "Раздел, подраздел"});
    table.AddRow({"КЦСР", "7", "Статья\tцелевая"});
    table.AddRow({"K"});
    EXPECT_EQ(Written(table),
              "  код    n  наименование\n"
              "  ----  --  -----------------\n"
              "  KFSR  20  Раздел, подраздел\n"
              "  КЦСР   7  Статья целевая\n"
              "  K      —  —\n");
}

// The limit is 12 characters. "Классификация" has 13, so it is cut inside the word and its last
// letter opens the next line; "A=1,B=2,C=3," fits exactly and breaks after the comma. Rows get a
// blank line between them here, even the unwrapped one, while the table above, where nothing
// wraps, has none.
TEST(ConsoleTable, ATextCellWiderThanItsColumnWrapsAndTheRowsAreSetApart) {
    TConsoleTable table({{"тип"}, {"наименование", caLeft, 12}, {"кодов", caRight}});
    table.AddRow({"KES", "Классификация операций сектора", "21"});
    table.AddRow({"KFSR", "Раздел", "20"});
    table.AddRow({"KEY", "A=1,B=2,C=3,D=4", "1"});
    EXPECT_EQ(Written(table),
              "  тип   наименование  кодов\n"
              "  ----  ------------  -----\n"
              "  KES   Классификаци     21\n"
              "        я операций\n"
              "        сектора\n"
              "\n"
              "  KFSR  Раздел           20\n"
              "\n"
              "  KEY   A=1,B=2,C=3,      1\n"
              "        D=4\n");
}

TEST(ConsoleTable, ATableTooWideForTheConsoleNarrowsItsWidestTextColumn) {
    TConsoleTable table({{"поле"}, {"значение"}, {"сумма", caRight}});
    const String text = "слово " + rtl::StringOfChar('x', 10);
    String longText;
    // Each round adds 17 characters, so the cell comes to 340, and no column has a limit of its
    // own: the table must find the width by itself.
    for (int i = 0; i < 20; ++i) longText += text + " ";
    table.AddRow({"KCSR_CODE", longText, "1 000,00"});
    std::istringstream out(Written(table));
    String line;
    int lines = 0;
    while (std::getline(out, line)) {
        ++lines;
        EXPECT_LE(rtl::Length(line), mub2host::cConsoleWidth) << line;
    }
    // The heading, the rule and an unwrapped row would make three lines, so more than three shows
    // that the long cell was wrapped and not cut off.
    EXPECT_GT(lines, 3);
    // The short columns keep their width: the field name and the amount stay whole.
    EXPECT_THAT(Written(table), testing::HasSubstr("  KCSR_CODE  слово"));
    EXPECT_THAT(Written(table), testing::HasSubstr("  1 000,00\n"));
}

// The column allows 10 characters and one line. The ellipsis counts towards the width: nine
// characters of "<COLUMNS>" and the sign itself make ten.
TEST(ConsoleTable, MaxLinesCutsACellWithAnEllipsis) {
    TConsoleTable table({{"параметр"}, {"значение", caLeft, 10, 1}});
    table.AddRow({"budgetline.columns", "<COLUMNS><COL NAME=\"Q1_AMT\"/></COLUMNS>"});
    EXPECT_EQ(Written(table),
              "  параметр            значение\n"
              "  ------------------  ----------\n"
              "  budgetline.columns  <COLUMNS>…\n");
}

// An empty table still prints its heading and rule before the remark. A row may be shorter than
// the heading but not longer, and a table needs at least one column; breaking either rule raises
// an assertion.
TEST(ConsoleTable, ATableWithoutRowsSaysSoAndRefusesTooManyCells) {
    TConsoleTable table({{"имя"}, {"значение"}});
    EXPECT_EQ(Written(table), "  имя  значение\n  ---  --------\n  (нет строк)\n");
    EXPECT_THROW(table.AddRow({"a", "b", "c"}), rtl::EAssertionFailed);
    EXPECT_THROW(TConsoleTable({}), rtl::EAssertionFailed);
}

TEST(ConsoleText, ParagraphsAndNotesWrapWithinTheConsole) {
    String text;
    // Thirty times 17 characters make 510, enough for both the paragraph and the note to run over
    // several lines.
    for (int i = 0; i < 30; ++i) text += "строка хранилища ";
    std::ostringstream out;
    mub2host::WriteParagraph(out, text, true);
    mub2host::WriteNote(out, text);
    std::istringstream lines(out.str());
    String line;
    std::vector<String> all;
    while (std::getline(lines, line)) {
        EXPECT_LE(rtl::Length(line), mub2host::cConsoleWidth) << line;
        all.push_back(line);
    }
    // Guards the indexing below, which needs the lines to exist.
    ASSERT_GT(all.size(), 6u);
    EXPECT_TRUE(rtl::StartsStr("  строка хранилища", all[0]));
    const auto note =
        std::find_if(all.begin(), all.end(), [](const String& l) { return rtl::StartsStr("  Прим", l); });
    // The iterator is dereferenced next, and so is the one after it, so a note that was not found
    // must end the test here.
    ASSERT_NE(note, all.end());
    EXPECT_TRUE(rtl::StartsStr("  Примечание: строка хранилища", *note));
    // The continuation is indented by 14 blanks: two of margin, eleven for "Примечание:" and one
    // after it.
    EXPECT_TRUE(rtl::StartsStr("              строка", *(note + 1)));  // under the text
    // Control characters of a text are shown, not sent to the terminal.
    EXPECT_EQ(mub2host::WrapText("a\x1b[31mb", 0), std::vector<String>{"a\\x1B[31mb"});
    // An empty text gives one empty line, not an empty list, so a caller can count on a first
    // line.
    EXPECT_EQ(mub2host::WrapText("", 10), std::vector<String>{""});
}

TEST(ConsoleValues, AmountsAsARussianReaderReadsThem) {
    // The thousands are set apart by a no-break space, so an expected text typed with ordinary
    // blanks would not match.
    const String nb = "\u00A0";
    const struct {
        const char* Text;
        String Shown;
    } cases[] = {
        {"0", "0,00"},
        {"3250000", "3" + nb + "250" + nb + "000,00"},
        {"999.995", "1" + nb + "000,00"},
        {"0.005", "0,01"},
        {"0.0049", "0,00"},
        {"-1234567.8", "-1" + nb + "234" + nb + "567,80"},
        {"-0.005", "-0,01"},
        {"922337203685477.5807", "922" + nb + "337" + nb + "203" + nb + "685" + nb + "477,58"},
        {"-922337203685477.5808", "-922" + nb + "337" + nb + "203" + nb + "685" + nb + "477,58"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        // Amounts are rounded to two places, halves away from zero: 0.005 gives 0,01 and -0.005
        // gives -0,01. Rounding can carry into a new group, as 999.995 becomes 1 000,00. The last
        // two cases are the ends of the Currency range; the lower one has no positive counterpart
        // in 64 bits, so it cannot be formatted by simply changing its sign.
        EXPECT_EQ(mub2host::FormatAmountText(c.Text), c.Shown);
    }
    EXPECT_EQ(mub2host::FormatAmountText(""), "");
    // Text that is not an amount comes back unchanged and raises nothing, so a cell can be passed
    // through without checking it first.
    EXPECT_EQ(mub2host::FormatAmountText("не сумма"), "не сумма");
    EXPECT_EQ(mub2host::YesNo(true), "да");
    EXPECT_EQ(mub2host::OnOff(false), "выкл.");
}

}  // namespace
