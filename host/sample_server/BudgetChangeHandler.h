// The sample server's answer to the save task of the sample's expense budget editor:
//
//   <TASK changed_docs_in_res="">           (or work_description_in_res="")
//     <BUDGETPLANCHANGE BUDGET_ID="1" CHANGE_DATE="2026-03-15" action="change_doc_lines">
//       <BUDGETPLANCHANGELINE>
//         <BUDGETPLANCHANGELINE ESTIMATE_ID="2" RECIPIENT_ID="0" KFSR_CODE="0104" ... Q1_DELTA="50" .../>
//         <BUDGETPLANCHANGELINE ... inserted="True" Q1_DELTA="5" .../>
//         <BUDGETPLANCHANGELINE ... deleted="True" Q1_DELTA="-100" .../>
//     <BUDGETPROGCHANGE BUDGET_ID="1" CHANGE_DATE=".." action="change_doc_lines" TERM="2">
//       <BUDGETPROGCHANGELINE>
//         <BUDGETPROGCHANGELINE ... BUDGETLINE_ID="3" DELTA_AMT2="50.5" BUDGCARRY_ID="1"/>
//
// A line is found by its key: the budget (the line's BUDGET_ID, else the document's), the estimate
// and the other fields of the line profile EXPENSE_LINE that the element carries (a recipient or
// purposeful grant of 0 is none). Plans: the quarter deltas are added to the line's quarters; an
// inserted line that is not there yet is made with the deltas as its amounts; a deleted line gets its
// deltas and is removed with its forecast amounts, unless documents stand behind it
// (BUDGETLINE_DOCUMENT), when it stays with the amounts the deltas left (one that is not there
// changes nothing). Forecasts: the delta of
// the document's TERM is added to the line's forecast amount of that term (BUDGETLINE_ID names the
// line, else an inserted line is found or made by its key). Every change document is recorded
// (BUDGETCHANGE_DOC) and answered as a changed document:
//   <TASK><CHANGED_DOCS><DOC DOCUMENTCLASS_ID="160" DOC_ID=".." kind="0"/></CHANGED_DOCS>
//         [<WORK_DESCRIPTION>Изменено строк росписи: N</WORK_DESCRIPTION>]</TASK>
// (class 160 for plans, 164 for forecasts; the work log when the task asks for it). The task runs in
// one transaction: a line that is neither there nor inserted, an amount or identifier that is no
// number, an unknown element, action or key field, and a line of another budget than the session's
// fail the whole task, which then changes nothing.
#pragma once

namespace sample {

class TSampleServer;

void RegisterBudgetChangeHandler(TSampleServer& Server);

}  // namespace sample
