// What the host writes to its console, as a person reads it: section headings, paragraphs and
// notes, and tables with aligned columns, every line within cConsoleWidth columns; and the forms
// of values in them (amounts, yes/no, on/off, an empty value). Every step of the scenario writes
// through these, so the rules stand here once.
//
// Widths count characters (code points, rtl::Length), so that Cyrillic text lines up as Latin text
// does. A line break or tab inside a text is written as a blank; control characters of the text
// are shown escaped (sample::EchoText), so nothing written drives the terminal.
//
// Tables. The captions, a rule of "-" under each, then the rows; each line indented by two blanks,
// the columns two blanks apart, the last column not padded (no line ends in blanks). An empty cell
// shows cEmptyCell ("—"). A cell wider than its column wraps onto further lines of its row: at a
// blank (which is dropped) or after a "," or ";", else within a word when a word is wider than the
// column. A column's MaxWidth (0: none) is the widest it is; beyond that, when the table would be
// wider than cConsoleWidth, its left-aligned (text) columns are narrowed, the widest first: first
// down to their longest word (so that no word is broken), then down to cMinTextWidth, and only
// then the others. MaxLines (0: all) cuts a cell after that many lines,
// its last line ending in "…". When a row takes more than one line, the rows of the table are set
// apart by an empty line, so that each reads as one.
#pragma once

#include <ostream>
#include <vector>

#include "rtl/Currency.h"
#include "rtl/Types.h"
#include "vcl/Dialogs.h"

namespace mub2host {

using rtl::Int64;
using rtl::Integer;
using rtl::String;

// The width of the console's lines, in characters.
inline constexpr Integer cConsoleWidth = 100;
// How narrow a text column of a table may become before the others are narrowed.
inline constexpr Integer cMinTextWidth = 10;
// What an empty cell shows.
inline constexpr const char* cEmptyCell = "—";

enum TCellAlignment { caLeft, caRight };

struct TConsoleColumn {
    String Caption;
    TCellAlignment Alignment = caLeft;
    // The widest a column is, in characters; 0: as wide as its cells, within the console.
    Integer MaxWidth = 0;
    // The most lines a cell takes; 0: as many as it needs.
    Integer MaxLines = 0;
};

class TConsoleTable {
public:
    // rtl::EAssertionFailed without columns.
    explicit TConsoleTable(std::vector<TConsoleColumn> Columns);

    // Adds a row. A row with fewer cells than the table has columns gets empty cells at its end;
    // one with more raises rtl::EAssertionFailed.
    void AddRow(std::vector<String> Cells);
    Integer RowCount() const { return static_cast<Integer>(FRows.size()); }

    // See above. A table without rows writes "(нет строк)" under its rule.
    void Write(std::ostream& Out) const;

private:
    std::vector<Integer> ColumnWidths() const;

    std::vector<TConsoleColumn> FColumns;
    std::vector<std::vector<String>> FRows;
};

// An empty line, then "== Title ==".
void WriteHeading(std::ostream& Out, const String& Title);
// The text as a paragraph: wrapped within the console, each line indented by two blanks, then an
// empty line when Gap.
void WriteParagraph(std::ostream& Out, const String& Text, bool Gap = false);
// "  Примечание: " and the text, wrapped; its further lines indented under the text. For values
// that a rule makes other than a reader would guess.
void WriteNote(std::ostream& Out, const String& Text);

// Lead, then the text wrapped within the console from column Indent on, its further lines indented
// by Indent blanks; when Lead leaves no blank before column Indent, the text starts on the next
// line. Each line ends with a line break.
String HangingText(const String& Lead, const String& Text, Integer Indent);

// The lines of the text wrapped within Width characters (see the tables above); one empty line
// for an empty text.
std::vector<String> WrapText(const String& Text, Integer Width);

// The text as one line (line breaks and tabs as blanks, control characters escaped).
String OneLine(const String& Text);

// An amount as a Russian reader reads it: two decimals after ",", thousands set apart by a no-break
// space, "-" before a negative one ("-1 234 567,80"); rounded half away from zero.
String FormatAmount(const rtl::Currency& Amount);
// The wire text of an amount (rtl::StrToCurr) as FormatAmount shows it; an empty text stays empty,
// a text that is no amount stays as it is.
String FormatAmountText(const String& Text);

// The host's user interface: what the package shows or asks goes to the console as a note of its
// own ("  Сообщение: «caption» text — ответ: «Нет»", wrapped; a modal form and the font dialog
// likewise), and is answered as vcl::THeadlessUserInterface answers: as a user who declines.
class TConsoleUserInterface : public vcl::IUserInterface {
public:
    explicit TConsoleUserInterface(std::ostream& Out) : FOut(Out) {}

    Integer MessageBox(const String& Text, const String& Caption, Integer Flags) override;
    vcl::TModalResult ShowModal(vcl::TCustomForm& Form) override;
    bool ExecuteFontDialog(vcl::TFont& Font) override;

private:
    std::ostream& FOut;
    // Gives the answers; what it writes goes nowhere.
    std::ostream FNowhere{nullptr};
    vcl::THeadlessUserInterface FDecliner{FNowhere};
};

// "да" / "нет".
String YesNo(bool Value);
// "вкл." / "выкл.".
String OnOff(bool Value);

}  // namespace mub2host
