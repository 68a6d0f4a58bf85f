#include "mub2host/Console.h"

#include <algorithm>
#include <ostream>

#include "rtl/Exceptions.h"
#include "rtl/SysUtils.h"

namespace mub2host {

namespace {

String Blanks(Integer Count) {
    return Count > 0 ? rtl::StringOfChar(' ', Count) : String();
}

}  // namespace

String ClipText(const String& Text, Integer MaxWidth) {
    String line = Text;
    for (char& c : line)
        if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    if (MaxWidth <= 0 || rtl::Length(line) <= MaxWidth) return line;
    return rtl::Copy(line, 1, MaxWidth - 1) + "…";
}

String YesNo(bool Value) {
    return Value ? "yes" : "no";
}

TConsoleTable::TConsoleTable(std::vector<TConsoleColumn> Columns) : FColumns(std::move(Columns)) {
    rtl::Assert(!FColumns.empty(), "TConsoleTable: a table needs a column");
}

void TConsoleTable::AddRow(std::vector<String> Cells) {
    rtl::Assert(Cells.size() <= FColumns.size(), "TConsoleTable: more cells than columns");
    Cells.resize(FColumns.size());
    for (std::size_t c = 0; c < Cells.size(); ++c) Cells[c] = ClipText(Cells[c], FColumns[c].MaxWidth);
    FRows.push_back(std::move(Cells));
}

void TConsoleTable::Write(std::ostream& Out) const {
    const std::size_t count = FColumns.size();
    std::vector<String> captions(count);
    std::vector<Integer> widths(count, 0);
    for (std::size_t c = 0; c < count; ++c) {
        captions[c] = ClipText(FColumns[c].Caption, FColumns[c].MaxWidth);
        widths[c] = rtl::Length(captions[c]);
    }
    for (const auto& row : FRows)
        for (std::size_t c = 0; c < count; ++c) widths[c] = std::max(widths[c], rtl::Length(row[c]));

    const auto writeLine = [&](const std::vector<String>& Cells) {
        String line = "  ";
        for (std::size_t c = 0; c < count; ++c) {
            const Integer pad = widths[c] - rtl::Length(Cells[c]);
            const bool last = c + 1 == count;
            if (FColumns[c].Alignment == caRight)
                line += Blanks(pad) + Cells[c];
            else
                line += last ? Cells[c] : Cells[c] + Blanks(pad);
            if (!last) line += "  ";
        }
        Out << rtl::TrimRight(line) << '\n';
    };

    writeLine(captions);
    std::vector<String> rule(count);
    for (std::size_t c = 0; c < count; ++c) rule[c] = rtl::StringOfChar('-', widths[c]);
    writeLine(rule);
    if (FRows.empty()) Out << "  (none)\n";
    for (const auto& row : FRows) writeLine(row);
}

void WriteHeading(std::ostream& Out, const String& Title) {
    Out << "\n== " << Title << " ==\n";
}

}  // namespace mub2host
