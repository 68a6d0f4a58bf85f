// Readers of what the host writes to its console, for the host's tests: a section of the output
// and the rows of its tables.
#pragma once

#include <algorithm>
#include <sstream>
#include <vector>

#include "rtl/Types.h"

namespace hosttest {

using rtl::String;

// The text of the section "== Title ==" up to the next section; empty when there is none.
inline String Section(const String& Out, const String& Title) {
    const String head = "== " + Title + " ==\n";
    const std::size_t from = Out.find(head);
    if (from == String::npos) return String();
    const std::size_t begin = from + head.size();
    const std::size_t end = Out.find("\n== ", begin);
    return Out.substr(begin, end == String::npos ? String::npos : end - begin);
}

// The lines of the text whose cells (split at runs of two or more blanks) begin with Cells.
inline std::vector<std::vector<String>> RowsStartingWith(const String& Text,
                                                         const std::vector<String>& Cells) {
    std::vector<std::vector<String>> rows;
    std::istringstream in(Text);
    String line;
    while (std::getline(in, line)) {
        std::vector<String> cells;
        std::size_t i = line.find_first_not_of(' ');
        while (i != String::npos && i < line.size()) {
            std::size_t end = line.find("  ", i);
            cells.push_back(line.substr(i, end == String::npos ? String::npos : end - i));
            i = end == String::npos ? end : line.find_first_not_of(' ', end);
        }
        if (cells.size() >= Cells.size() && std::equal(Cells.begin(), Cells.end(), cells.begin()))
            rows.push_back(cells);
    }
    return rows;
}

}  // namespace hosttest
