// The openers of the host's expense-budget windows, part of ExpBudget_Utils: the estimate editor,
// the budget viewer, the assignment, cash, limit and distribution editors, the contract list, the
// budget report viewer and the budget-line information window.
//
// Each runs under the hourglass (TWaitCursor: WaitOn, and WaitOff also when a step fails) and reaches
// the windows through the host's local kernel (HostWindows.h; rtl::EAssertionFailed without one).
// A window that is open is shown and then told to show what the parameter text names (event 4, the
// local kernel the sender); a window that is not open is no error: nothing happens. The result word
// of a notification is not read.
//
//   ShowBlankEditor(id)            "\ESTIMATE" with "ESTIMATE_ID=" + id
//   ShowExpBudgetViewer(p)         "\EXPBUDGETVIEWER"
//   ShowExpBudgetAssEditor(p)      "\EXPBUDGETEDITORASS"
//   ShowExpBudgetCashEditor(p)     "\EXPCASHEDITOR"
//   ShowExpBudgetLimEditor(p)      "\EXPBUDGETEDITORLIM"
//   ShowExpBudgetDistribEditor(p)  "\EXPBUDGETEDITORDISTRIB"
//   ShowContractList(p)            "\CONTRACT"
//   ShowExpBudgetReport(p, x, m)   "\EXPBUDGETREPORT_EXPBUDGETVIEWERFORM", or the same followed by
//                                  "_MB" when the mode text m contains "MULTIBUDGET"; a non-empty
//                                  XML text x becomes the window's XML data before it is shown
//   ShowExpBudgetLineInfo(id | p)  "\EXPBUDGETLINEINFO_M\ExpBudgetLineInfo" with "BUDGETLINE_ID=" +
//                                  id, or the text p: an open window is told to select the line
//                                  (event 5, the window itself the sender) and then shown; one that
//                                  is not open is created as "EXPBUDGETLINEINFO" named
//                                  "ExpBudgetLineInfo" under the object at "EXPBUDGETLINEINFO_M" (none
//                                  when there is none) with the text as its parameters, and shown.
#pragma once

#include "rtl/Types.h"

namespace mub2 {

using rtl::Int64;
using rtl::String;

void ShowBlankEditor(Int64 EstimateID);
void ShowExpBudgetViewer(const String& Params);
void ShowExpBudgetAssEditor(const String& Params);
void ShowExpBudgetCashEditor(const String& Params);
void ShowExpBudgetLimEditor(const String& Params);
void ShowExpBudgetDistribEditor(const String& Params);
void ShowContractList(const String& Params);
void ShowExpBudgetReport(const String& Params, const String& XML, const String& Mode);
void ShowExpBudgetLineInfo(Int64 LineID);
void ShowExpBudgetLineInfo(const String& Params);

}  // namespace mub2
