// StdBudgetEditor_Terms: the plan terms, the editing modes and the amount field names of the
// budget-line editor (TStdBudgetEditorForm). The form's operations of this part are in
// StdBudgetEditor_Terms.cpp:
//  - PerformTerms: the plan terms of ExpenseDM.PlanTerm (by TERM_START, then ID) into FTerms and the
//    term selector; per term t, once, the fields "PLAN_AMT"t and "DPLAN_AMT"t of the line stores, the
//    data set ("Прогноз " + caption, "(изм)" for the change field; cdsQ_AMTSetText as their text
//    setter), the grid columns (the change column shown in change mode only) and the setup entry;
//  - SetCurrentTerm: the first term that starts after the host kernel's current date, else the last;
//    SetCurrTerm (asks about pending changes when the term changes; only the current term's column
//    stays editable, a hidden one is shown after the previous term's column); TermsSelectorClick
//    (a cancelled question puts the selector back); GetTermCaption, GetTermIndex;
//  - the amount field names: GetAmtFields (custom, Q1_AMT..Q4_AMT, or "PLAN_AMT" + the current term;
//    "D" in front in change mode; forecasts without a current term have none), GetPureAmtName,
//    IsChangeModeField, IsTermColumn;
//  - SetGroupMode (server-side grouping: read-only, the lines keyed by the grouping fields,
//    GROUP_FIELDS sent to both providers) and the tree panel's action.
#pragma once

#include "hostapi/HostIntf.h"
#include "rtl/SysUtils.h"

namespace mub2 {

// The current date of the host's local kernel: Obj's kernel, else the process's (hostapi::LocalKernel),
// else the system module's working date. The same date chooses the current plan term and dates the
// save task.
rtl::TDateTime KernelCurrentDate(const hostapi::IClientObjectPtr& Obj);

}  // namespace mub2
