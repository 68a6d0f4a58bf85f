// The host and the income and source modules (mub2::TIncomeDM, mub2::TSourceDM): the scenario step
// that shows what the income module holds and how the line lookupers of the three line modules
// show a line (mub2::GetBudgetClassificationString).
//
//   WriteIncomeAndSourceModules  the income module's split periods and patterns of the session's
//                     budget (the pattern captions as GetPatternCaption finds them, also for a
//                     pattern that is not there) and its debit-account settings; then an income
//                     line and a source line with their classification texts through the INCOME_LINE
//                     and SOURCE_LINE lookupers, and a budget line through the EXPENSE_LINE lookuper
//                     when the host has a kernel for its reference coordinates (otherwise the step
//                     says it is left out); a kind that names no module gives an empty text.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteIncomeAndSourceModules(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
