// The host's scenario steps about budgets, estimates and plans, as the budget-line editors of the
// host's document modules ask the expense module before they are built.
//
// WriteBudgetsAndEstimates, for the session's budget:
//   - the budget: planning or not, one-year or not, its PPO, its financial body and that body's
//     estimates, the budget that corresponds to it for the body's PPO, the period of the yearly
//     limits, whether the expense cash plan goes by quarters;
//   - its estimates as a tree (parent above child): kind, organisation, whether it is a main
//     administrator's, the main administrator's estimate above it, the estimate that finances it
//     and its only budget recipient as the server gives it;
//   - the financing route that climbs from the lowest estimate, one level a call;
//   - the estimates of one organisation, and the estimates below the financial body's;
//   - the contract groups with their codes by the contract-group mask;
//   - the plan terms of the budget, and the grid columns and per-term column templates of the
//     providers BUDGETLINE and EXPASSIGNMENT from their column parameters.
//
// WriteBudgetLinesTree, for the estimates of the session's budget that have lines:
//   - each estimate's lines tree (a line below the line that covers it), with what the server says
//     of each line: limits and assignments brought (getBringLimAss, key form), limits that may be
//     switched off (CanDisableLim);
//   - the tree line that covers a few keys (GetUpperLineByCodes): a line's own key, the key with a
//     recipient, a key no line covers;
//   - the same check asked from a line's profile key (EXPENSE_LINE) and from the line as XML, and
//     whether the budget has been voted.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteBudgetsAndEstimates(THostSession& Session, std::ostream& Out);
void WriteBudgetLinesTree(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
