// The host and the budget-line routines of ExpBudget_Utils (mub2 BudgetLineUtils.h): the scenario
// step that shows what forms over lines ask of them.
//
//   WriteBudgetLineUtilities  the pixel widths of code columns (the registered mask and the widest
//                     mask over the budgets, on the host's text measurer); the labels the code
//                     fields of the budget lines take; code texts of a field name and a value; the
//                     facts of the sample's organisation accounts and estimates; the financing-source
//                     field the system parameter "ufk.finsrc.code" names, and the code and grant
//                     that a few budget lines share, all of them and a selection.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteBudgetLineUtilities(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
