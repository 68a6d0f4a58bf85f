/*
 * Lays out texts, values and tables in lines for a console cConsoleWidth characters wide.
 * Paragraphs, hanging notes, captions and cells all go through Wrap, which makes the text one
 * escaped line and cuts it into pieces; they differ in the widths and indents they give it. A
 * table only collects cleaned cells in AddRow: Write then settles the column widths over all rows,
 * wraps the cells to them and prints. The user interface writes each request as a hanging note and
 * leaves the answer to its headless decliner.
 */
#include "mub2host/Console.h"

#include <algorithm>
#include <functional>
#include <ostream>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"
#include "vcl/Forms.h"

namespace mub2host {

namespace {

// A word longer than this may be broken when a table must narrow its column.
constexpr Integer cMaxWordWidth = 24;

// A zero or negative count gives an empty text, so callers may pass a difference of widths
// unchecked.
String Blanks(Integer Count) {
    return Count > 0 ? rtl::StringOfChar(' ', Count) : String();
}

Integer Width(const String& Text) {
    return rtl::Length(Text);
}

// The text in a column of Width characters: padded on the left for a right-aligned column, on the
// right for a left-aligned one unless it is the last column.
String Aligned(const String& Text, Integer Width, TCellAlignment Alignment, bool Last) {
    const Integer pad = Width - rtl::Length(Text);
    if (Alignment == caRight) return Blanks(pad) + Text;
    return Last ? Text : Text + Blanks(pad);
}

// The lines of the text, the first within FirstWidth characters, the others within NextWidth.
std::vector<String> Wrap(const String& Text, Integer FirstWidth, Integer NextWidth) {
    // Cutting works on code points, so a piece never ends inside a multi-byte character.
    const std::u32string text = rtl::ToCodePoints(OneLine(Text));
    const auto piece = [&](std::size_t From, std::size_t To) {
        return rtl::TrimRight(rtl::FromCodePoints(text.substr(From, To - From)));
    };
    std::vector<String> lines;
    std::size_t start = 0;
    // The first line has its own limit until a line is stored. A limit of zero or less means none:
    // the whole rest then fits and the loop below does not run.
    const auto widthNow = [&] {
        const Integer w = lines.empty() ? FirstWidth : NextWidth;
        return w > 0 ? static_cast<std::size_t>(w) : text.size();
    };
    // More text than the width is left here, so start + width is still a valid index in the search
    // below.
    while (text.size() - start > widthNow()) {
        const std::size_t width = widthNow();
        // The last place within the width where the line may end: before a blank, or after a "," or
        // ";"; within the word when there is none.
        std::size_t end = 0;
        // Later hits overwrite earlier ones, so the last break wins. The place just past the width
        // counts too, as a blank there is dropped: "один два три" in 8 characters breaks at index
        // 8 into "один два" and "три". Starting at start + 1 makes each piece at least one
        // character long, so the loop ends.
        for (std::size_t p = start + 1; p <= start + width; ++p)
            if (text[p] == U' ' || text[p - 1] == U',' || text[p - 1] == U';') end = p;
        if (end == 0) end = start + width;
        lines.push_back(piece(start, end));
        start = end;
        while (start < text.size() && text[start] == U' ') ++start;
    }
    // Blanks skipped after the last break may leave nothing, and then no empty line is added; an
    // empty text still gives its one line.
    if (start < text.size() || lines.empty()) lines.push_back(piece(start, text.size()));
    return lines;
}

// The lines of a cell within Width: an indented text (a tree) goes on two blanks further in; at
// most MaxLines (0: all), "…" ending the last one kept.
std::vector<String> CellLines(const String& Text, Integer Width, Integer MaxLines) {
    std::size_t indent = Text.find_first_not_of(' ');
    // The indent is given up for a text without any non-blank, and where it would leave too little
    // room: in a column of 10, three blanks are kept (3 + 2 + 5 = 10) and four are dropped.
    if (indent == String::npos || static_cast<Integer>(indent) + 2 + cMinTextWidth / 2 > Width) indent = 0;
    const Integer in = static_cast<Integer>(indent);
    // Further lines start two blanks deeper and so get two characters less: with an indent of 4 in
    // a column of 30, the first line holds 26 and the others 24.
    std::vector<String> lines = Wrap(Text.substr(indent), Width - in, Width - in - (in > 0 ? 2 : 0));
    for (std::size_t i = 0; i < lines.size(); ++i)
        lines[i] = Blanks(in + (i > 0 && in > 0 ? 2 : 0)) + lines[i];
    if (MaxLines > 0 && static_cast<Integer>(lines.size()) > MaxLines) {
        lines.resize(static_cast<std::size_t>(MaxLines));
        String& last = lines.back();
        // A last line that already fills the column gives up a character, so that the "…" stays
        // within the width; a shorter one is just extended.
        if (rtl::Length(last) >= Width)
            last = rtl::TrimRight(rtl::Copy(last, 1, std::max<Integer>(Width - 1, 0)));
        last += "…";
    }
    return lines;
}

// Groups the digits of a whole number by three, from the right.
String GroupedDigits(const String& Digits) {
    String out;
    const std::size_t n = Digits.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A separator goes where the digits left are a multiple of three: "1234567" gets one
        // before index 1 (6 left) and index 4 (3 left). The no-break space is not the blank Wrap
        // looks for, so it offers no place to end a line.
        if (i > 0 && (n - i) % 3 == 0) out += "\u00A0";
        out += Digits[i];
    }
    return out;
}

}  // namespace

String OneLine(const String& Text) {
    String line = Text;
    // This comes before EchoText, which would show these characters as escapes. They are replaced
    // one for one, so "\r\n" becomes two blanks.
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    return sample::EchoText(line, 0);
}

std::vector<String> WrapText(const String& Text, Integer Width) {
    return Wrap(Text, Width, Width);
}

String FormatAmount(const rtl::Currency& Amount) {
    // Hundredths, half away from zero; the quotient of the raw value stays within 64 bits.
    const Int64 raw = Amount.Raw();
    // Division truncates toward zero, so the rest has the sign of the raw value and each sign
    // needs its own test. Raw 12350 gives 123 rest 50, hence 124 and "1,24"; raw -12350 gives
    // "-1,24".
    Int64 cents = raw / 100;
    const Int64 rest = raw % 100;
    if (rest >= 50) ++cents;
    if (rest <= -50) --cents;
    // The sign is taken after rounding, so raw -40 becomes "0,00" and not "-0,00".
    const bool negative = cents < 0;
    const unsigned long long magnitude =
        negative ? 0ull - static_cast<unsigned long long>(cents) : static_cast<unsigned long long>(cents);
    String fraction = std::to_string(magnitude % 100);
    if (fraction.size() < 2) fraction = "0" + fraction;
    return (negative ? "-" : "") + GroupedDigits(std::to_string(magnitude / 100)) + "," + fraction;
}

String FormatAmountText(const String& Text) {
    rtl::Currency amount;
    if (Text.empty() || !rtl::TryStrToCurr(Text, amount)) return Text;
    return FormatAmount(amount);
}

namespace {

// The caption of a message box's button.
String ButtonText(Integer Button) {
    // Any button not listed, the cancel button included, is shown as "Отмена".
    switch (Button) {
        case vcl::IDOK:
            return "ОК";
        case vcl::IDYES:
            return "Да";
        case vcl::IDNO:
            return "Нет";
        case vcl::IDABORT:
            return "Прервать";
        case vcl::IDRETRY:
            return "Повторить";
        case vcl::IDIGNORE:
            return "Пропустить";
        default:
            return "Отмена";
    }
}

// Ends without a blank: callers pass its length plus one as the indent, and HangingText fills in
// the blank between.
constexpr const char* cShownLead = "  Сообщение:";

}  // namespace

Integer TConsoleUserInterface::MessageBox(const String& Text, const String& Caption, Integer Flags) {
    // The decliner is asked first because the note quotes its answer.
    const Integer answer = FDecliner.MessageBox(Text, Caption, Flags);
    FOut << HangingText(cShownLead, "«" + Caption + "» " + Text + " — ответ: «" + ButtonText(answer) + "»",
                        rtl::Length(cShownLead) + 1);
    return answer;
}

vcl::TModalResult TConsoleUserInterface::ShowModal(vcl::TCustomForm& Form) {
    const String form = "окно " + Form.ClassName() + " «" + Form.Caption() + "»";
    // Here the note is written before the decliner runs, and its "Отмена" is fixed text, not read
    // from the result. The wording has to be kept in step with what the decliner answers.
    if (Form.CloseRefused()) {
        FOut << HangingText(cShownLead, form + " не закрывается", rtl::Length(cShownLead) + 1);
    } else {
        FOut << HangingText(cShownLead, form + " — ответ: «Отмена»", rtl::Length(cShownLead) + 1);
    }
    return FDecliner.ShowModal(Form);
}

bool TConsoleUserInterface::ExecuteFontDialog(vcl::TFont& Font) {
    FOut << HangingText(
        cShownLead, "выбор шрифта (" + Font.Name() + " " + rtl::IntToStr(Font.Size()) + ") — ответ: «Отмена»",
        rtl::Length(cShownLead) + 1);
    return FDecliner.ExecuteFontDialog(Font);
}

String YesNo(bool Value) {
    return Value ? "да" : "нет";
}

String OnOff(bool Value) {
    return Value ? "вкл." : "выкл.";
}

TConsoleTable::TConsoleTable(std::vector<TConsoleColumn> Columns) : FColumns(std::move(Columns)) {
    // The check reads the member, since the parameter has already been moved from.
    rtl::Assert(!FColumns.empty(), "TConsoleTable: у таблицы нет столбцов");
}

void TConsoleTable::AddRow(std::vector<String> Cells) {
    rtl::Assert(Cells.size() <= FColumns.size(), "TConsoleTable: ячеек больше, чем столбцов");
    // Every stored row has exactly one cell per column; ColumnWidths and Write index rows by
    // column without checking and rely on this.
    Cells.resize(FColumns.size());
    for (String& cell : Cells) {
        // Blanks in front are kept: they indent (a tree); a cell of blanks alone is empty.
        cell = rtl::TrimRight(OneLine(cell));
        if (cell.empty()) cell = cEmptyCell;
    }
    FRows.push_back(std::move(Cells));
}

// Starts from the natural width of each column, capped by MaxWidth, and then takes single
// characters away until the table fits the console.
std::vector<Integer> TConsoleTable::ColumnWidths() const {
    const std::size_t count = FColumns.size();
    std::vector<Integer> widths(count, 0);
    for (std::size_t c = 0; c < count; ++c) {
        widths[c] = Width(OneLine(FColumns[c].Caption));
        for (const auto& row : FRows) widths[c] = std::max(widths[c], Width(row[c]));
        if (FColumns[c].MaxWidth > 0) widths[c] = std::min(widths[c], FColumns[c].MaxWidth);
        // A width of 0, as from an empty caption without rows, would mean "no limit" to Wrap.
        widths[c] = std::max<Integer>(widths[c], 1);
    }
    // The longest word of each column (where a line may not end), at most cMaxWordWidth.
    std::vector<Integer> words(count, 1);
    // Words end where Wrap may break, a "," or ";" counting with the word before it: "план,факт"
    // gives 5 for "план,".
    const auto longestWord = [](const String& Text) {
        Integer longest = 0, length = 0;
        for (const char32_t c : rtl::ToCodePoints(Text)) {
            if (c == U' ') {
                length = 0;
                continue;
            }
            longest = std::max(longest, ++length);
            if (c == U',' || c == U';') length = 0;
        }
        return std::min(longest, cMaxWordWidth);
    };
    for (std::size_t c = 0; c < count; ++c) {
        words[c] = longestWord(FColumns[c].Caption);
        for (const auto& row : FRows) words[c] = std::max(words[c], longestWord(row[c]));
    }
    // The room for cells is what the two blanks of indent and two between columns leave: 100 - 2 -
    // 4 = 94 for three columns.
    const Integer room = cConsoleWidth - 2 - 2 * static_cast<Integer>(count - 1);
    Integer total = 0;
    for (const Integer w : widths) total += w;
    // Narrow the widest text column that still wraps between words, then the widest text column,
    // then, when none is left to narrow, the widest column.
    const auto widestAbove = [&](const std::function<Integer(std::size_t)>& Least, bool TextOnly) {
        std::size_t widest = count;
        for (std::size_t c = 0; c < count; ++c)
            if ((!TextOnly || FColumns[c].Alignment == caLeft) && widths[c] > Least(c) &&
                (widest == count || widths[c] > widths[widest]))
                widest = c;
        return widest;
    };
    // The widest column is chosen anew for each character, so wide columns shrink toward the
    // others: text columns of 80 and 40 with room for 96 end at 56 and 40.
    while (total > room) {
        std::size_t widest =
            widestAbove([&](std::size_t c) { return std::max(words[c], cMinTextWidth); }, true);
        if (widest == count) widest = widestAbove([](std::size_t) { return cMinTextWidth; }, true);
        if (widest == count) widest = widestAbove([](std::size_t) { return Integer(1); }, false);
        // Every column is down to 1 and the table is still too wide, which takes at least 34
        // columns; it is then written wider than the console.
        if (widest == count) break;
        --widths[widest];
        --total;
    }
    return widths;
}

void TConsoleTable::Write(std::ostream& Out) const {
    const std::size_t count = FColumns.size();
    const std::vector<Integer> widths = ColumnWidths();

    // Cells holds the lines of each column. The row is as high as its tallest cell, and shorter
    // cells are filled up with blanks.
    const auto writeRow = [&](const std::vector<std::vector<String>>& Cells) {
        std::size_t height = 1;
        for (const auto& lines : Cells) height = std::max(height, lines.size());
        for (std::size_t k = 0; k < height; ++k) {
            String line = "  ";
            for (std::size_t c = 0; c < count; ++c) {
                const String text = k < Cells[c].size() ? Cells[c][k] : String();
                const bool last = c + 1 == count;
                line += Aligned(text, widths[c], FColumns[c].Alignment, last);
                if (!last) line += "  ";
            }
            // An empty last cell would otherwise leave the gap before it at the end of the line.
            Out << rtl::TrimRight(line) << '\n';
        }
        return height;
    };

    std::vector<std::vector<String>> captions(count), rule(count);
    for (std::size_t c = 0; c < count; ++c) {
        captions[c] = WrapText(FColumns[c].Caption, widths[c]);
        rule[c] = {rtl::StringOfChar('-', widths[c])};
    }
    writeRow(captions);
    writeRow(rule);
    if (FRows.empty()) Out << "  (нет строк)\n";

    std::vector<std::vector<std::vector<String>>> rows;
    // All rows are wrapped before any is written, because one tall row anywhere sets all rows
    // apart.
    bool tall = false;
    for (const auto& row : FRows) {
        std::vector<std::vector<String>> cells(count);
        for (std::size_t c = 0; c < count; ++c) {
            cells[c] = CellLines(row[c], widths[c], FColumns[c].MaxLines);
            tall = tall || cells[c].size() > 1;
        }
        rows.push_back(std::move(cells));
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (tall && r > 0) Out << '\n';
        writeRow(rows[r]);
    }
}

void WriteHeading(std::ostream& Out, const String& Title) {
    Out << "\n== " << OneLine(Title) << " ==\n";
}

void WriteParagraph(std::ostream& Out, const String& Text, bool Gap) {
    // Trimming also turns the single line of an empty text into a truly empty one.
    for (const String& line : WrapText(Text, cConsoleWidth - 2)) Out << rtl::TrimRight("  " + line) << '\n';
    if (Gap) Out << '\n';
}

String HangingText(const String& Lead, const String& Text, Integer Indent) {
    String out = Lead;
    const Integer lead = rtl::Length(Lead);
    bool first = true;
    // A lead of 12 with Indent 13 leaves one blank and shares its line with the text; a lead of 13
    // does not. An empty lead never causes a line break, even with Indent 0.
    if (lead >= Indent && lead > 0) {
        out += '\n';
        first = false;
    }
    for (const String& line : WrapText(Text, cConsoleWidth - Indent)) {
        out += rtl::TrimRight((first ? Blanks(Indent - lead) : Blanks(Indent)) + line) + '\n';
        first = false;
    }
    return out;
}

void WriteNote(std::ostream& Out, const String& Text) {
    const String lead = "  Примечание:";
    Out << HangingText(lead, Text, rtl::Length(lead) + 1);
}

}  // namespace mub2host
