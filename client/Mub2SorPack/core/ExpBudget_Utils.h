// ExpBudget_Utils: routines around expense budget lines: the budget-line key and the lines tree
// (ExpBudgetLines.h), the budget-line server checks (BudgetLineChecks.h), the openers of the host's
// expense-budget windows (ExpBudgetEditors.h), the code, account and selection routines of forms
// over lines (BudgetLineUtils.h) and the change results below.
//
// Change results. A request that changes documents on the server (the budget-line editor's save
// task, the code-change request) asks the server to say in its answer what the change did: the work
// done, for the user's change log, when the client parameter BudgetEditorLog is on, otherwise the
// changed documents. SetParamsForResult marks the request accordingly; ProcessResult hands an answer
// that lists changed documents to the document notifier (sor::docProc). Both read BudgetEditorLog
// when they run, so an answer is handled by the value of the moment it arrives. While no client
// parameters are installed the parameter reads as its default, on.
#pragma once

#include "Mub2SorPack/core/BudgetLineChecks.h"
#include "Mub2SorPack/core/BudgetLineUtils.h"
#include "Mub2SorPack/core/ExpBudgetEditors.h"
#include "Mub2SorPack/core/ExpBudgetLines.h"
#include "hostapi/HostIntf.h"
#include "sorpack/DocProc.h"
#include "xml/XMLDoc.h"

namespace mub2 {

// Puts the empty attribute "work_description_in_res" (BudgetEditorLog on) or "changed_docs_in_res"
// (off) on the request's root element; attributes already there stay.
void SetParamsForResult(const xml::TXMLElement& Element);

// True when the answer's root element holds "CHANGED_DOCS" elements below it (at any depth; the root
// itself does not count); the whole root then goes to docProc: parseLogInfo(Root, Obj, ShowMethods,
// True) with BudgetEditorLog on, parseChangedClasses(Root) with it off. False, and the notifier is
// not called, otherwise. What the notifier raises passes on.
bool ProcessResult(const xml::TXMLElement& Root, const hostapi::IClientObjectPtr& Obj,
                   sor::TShowMethods ShowMethods);

}  // namespace mub2
