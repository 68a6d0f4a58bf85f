// The host's scenario steps of profiles on grids, the defaults of a document line and the expense
// module's classification lookups, over a started session:
//
//   WriteLinesGrid       a grid of document lines after the line profile EXPENSE_LINE is applied,
//                        with the financing-source, grant-investment, industry-code, disabled-checks
//                        and electronic-signature columns beside: each column's field, title, width
//                        (by the width rule, measured with the console's fixed advance) and hint;
//                        then a new line of the document filled with the budget's defaults (as a
//                        record of the lines data set and as an XML element, a value that is there
//                        staying), and what the grid shows as hint over each cell of that line;
//   WriteExpenseLookups  the direction and analytic kind of KES codes, the type and budget flag of
//                        organisation accounts, the accounts of autonomous institutions,
//                        grant-investment and industry-code attributes, the budgets' main accounts,
//                        the default codes of each budget (or the error a budget without one raises),
//                        and the clarification lists of a notice: from the server (get_cr_data) for
//                        a document and an operation certificate, a request the server refuses (the
//                        lists stay as they were), and the fixed lists.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteLinesGrid(THostSession& Session, std::ostream& Out);
void WriteExpenseLookups(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
