// What the host writes to its console: section headings and tables with aligned columns.
//
// Widths count characters (code points, rtl::Length), so that Cyrillic text lines up as Latin text
// does. A cell longer than its column's limit is cut to the limit, its last character replaced by
// "…"; a line break or tab in a cell is written as a blank, so that every row stays one line. The
// last column is not padded, so that no line ends in blanks.
#pragma once

#include <iosfwd>
#include <vector>

#include "rtl/Types.h"

namespace mub2host {

using rtl::Integer;
using rtl::String;

enum TCellAlignment { caLeft, caRight };

struct TConsoleColumn {
    String Caption;
    TCellAlignment Alignment = caLeft;
    // The widest a cell is written, in characters; 0: no limit.
    Integer MaxWidth = 0;
};

class TConsoleTable {
public:
    // rtl::EAssertionFailed without columns.
    explicit TConsoleTable(std::vector<TConsoleColumn> Columns);

    // Adds a row. A row with fewer cells than the table has columns gets empty cells at its end;
    // one with more raises rtl::EAssertionFailed.
    void AddRow(std::vector<String> Cells);
    Integer RowCount() const { return static_cast<Integer>(FRows.size()); }

    // The captions, a rule of "-" under each, then the rows; each line indented by two blanks and
    // the columns two blanks apart. A table without rows writes "(none)" under its rule.
    void Write(std::ostream& Out) const;

private:
    std::vector<TConsoleColumn> FColumns;
    std::vector<std::vector<String>> FRows;
};

// An empty line, then "== Title ==".
void WriteHeading(std::ostream& Out, const String& Title);

// The text as one line (line breaks and tabs as blanks), cut to MaxWidth characters with "…" as
// its last one when longer; MaxWidth 0 cuts nothing.
String ClipText(const String& Text, Integer MaxWidth);

// "yes" / "no".
String YesNo(bool Value);

}  // namespace mub2host
