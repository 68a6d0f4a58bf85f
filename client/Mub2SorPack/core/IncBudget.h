// IncBudget: the openers of the host's income-budget windows, and the copy of a chosen income
// classification into a data set.
//
// The openers bring up host windows through the local kernel (HostWindows.h), showing the
// hourglass and restoring the screen cursor afterwards, also when a step fails. An editor or viewer
// is looked up at its class followed by a suffix; one that exists is told event 5 with the
// parameter text and shown, one that does not is created at the top, named by its class, with the
// parameter text, and shown:
//   ShowInDocEditor(p)                 "INDOCEDITOR" with "MODE=PLAN," + p;
//   ShowIncBudgetPlanEditor(p)         "INCBUDGETPLAN" with "MODE=PLAN," + p;
//   ShowIncBudgetProgEditor(p)         "INCBUDGETPROG" with "MODE=PROG," + p;
//   ShowIncBudgetViewer(p)             "INCBUDGETVIEWER" with p;
//   ShowIncBudgetViewerFilter(s, p)    "INCBUDGETVIEWER_FILTER", looked up at
//                                      "INCBUDGETVIEWER_FILTER" + s, with p;
//   ShowIncBudgetLineInfo(p[, r])      the window "\INCBUDGETLINEINFO_M\IncBudgetLineInfo", told event
//                                      5 and shown, or created as "INCBUDGETLINEINFO" named
//                                      "IncBudgetLineInfo" under the object at
//                                      "INCBUDGETLINEINFO_M" (none when there is none) and shown;
//                                      with r on, every "PURPOSEFULGRANT_ID" of p is first turned
//                                      into the income side's grant field "PURPOSEFULGRANTD_ID".
#pragma once

#include "hostapi/HostIntf.h"

namespace ril {
class TNDataSet;
}

namespace mub2 {

using rtl::String;

void ShowInDocEditor(const String& Params);
void ShowIncBudgetPlanEditor(const String& Params);
void ShowIncBudgetProgEditor(const String& Params);
void ShowIncBudgetViewer(const String& Params);
void ShowIncBudgetViewerFilter(const String& Suffix, const String& Params);
void ShowIncBudgetLineInfo(const String& Params);
void ShowIncBudgetLineInfo(const String& Params, bool ReplacePurposefulGrant);

// Puts the data set into edit, then copies PAYER_ID, RECEIVER_ID, TERRITORY_ID, KD_CODE, KDD_CODE
// and KDT_CODE, in this order, from the reference's current row into the data set's fields of the
// same names (sor::SetField: an empty value clears the field). The record is not posted: the caller
// posts or cancels it. An error of the edit or of a copy passes on and leaves the data set in the
// state reached (a field the data set lacks: EDatabaseError "Field '...' not found").
void SetIncBudgetFields(const hostapi::IReferencePtr& Reference, ril::TNDataSet* DataSet);

}  // namespace mub2
