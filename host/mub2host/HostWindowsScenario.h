// The host and the openers of its windows (IncBudget, Source_DM, ExpBudget_Utils): the scenario
// step that opens the income, source and expense budget windows through the host's kernel
// (HostObjects.h), installed for the step, and shows what the package asked of the host, call by call.
//
//   WriteHostWindows  an income plan editor opened twice (made, then told to select), the income
//                     line-information window under its parent with the grant field renamed, the
//                     source one without a parent; the estimate editor and the budget viewer that
//                     are open (shown, then told to show), the contract list that is not (nothing),
//                     the budget report with its XML and the MULTIBUDGET window, and the expense
//                     line-information window made once and then told to select.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteHostWindows(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
