// StdBudgetEditor_Save: the save task of the budget-line editor (TStdBudgetEditorForm): every pending
// change of the lines sent to the server as one request, the answer handed to the change results,
// and the lines loaded again. The form's operations of this part are in StdBudgetEditor_Save.cpp.
//
// The request (GetSaveTask), attributes in the order written:
//   <TASK changed_docs_in_res="">          (work_description_in_res with BudgetEditorLog on)
//     <FDocNodePlan BUDGET_ID=".." CHANGE_DATE="yyyy-mm-dd" action="change_doc_lines">
//       <FLineNodePlan>                    the line container, named as its lines
//         <FLineNodePlan KEY..="" [inserted="True"] Q1_DELTA=".." .. Q4_DELTA=".."/>
//         ...                              changed and inserted lines in the lines' order, then
//         <FLineNodePlan KEY..="" deleted="True" Q1_DELTA="-.." ../>    the deleted ones
//   in forecast mode FDocNodeProg (with TERM after action) and FLineNodeProg lines:
//         <FLineNodeProg KEY..="" BUDGETLINE_ID=".."|inserted="True" DELTA_AMTt=".." BUDGCARRY_ID="1"/>
// KEY.. are the key fields (FKeyFields: BUDGET_ID first in multi-budget mode, the profile's
// coordinates, the additional key fields); each delta is the amount field's value now minus its value
// in the backup copy taken when tracking began (0 for a line without one), as currency text. A plan
// line is sent when anything but a forecast amount changed, a forecast line when a forecast amount
// did. A line whose ID is a temporary one of the client (a line made of documents' amounts, or one
// inserted) is sent as inserted, never with that ID. With no line the task has no document element
// and is sent all the same. Every value is escaped by the XML layer.
//
// A save without a current forecast term is refused before anything is sent. A failed save (the
// task not built, the server's error, the answer not processed) changes nothing: the changes stay
// pending with their backup and the save can be repeated; documents-changed notices are ignored only
// while the save runs (FLockDocProcCnt).
#pragma once

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"

namespace mub2 {

// The message of a save refused for want of a current forecast term.
inline constexpr const char* cNoTermToSave = "Не выбран текущий период планирования: сохранение невозможно.";

// What changed between a line's backup copy (Old) and the line now (New), both elements carrying
// every field as an attribute: miLimits when an attribute whose name contains "PLAN_AMT" differs,
// miBudgetLine when any other does; amount fields (AmtFields) compare as currency (empty and
// unreadable text as 0).
TModifiedIndexes CompareLineWithBackUp(const xml::TXMLElement& Old, const xml::TXMLElement& New,
                                       const rtl::TStrings& AmtFields);

// The delta attribute of a plain amount name: plans replace the first "_AMT" by "_DELTA"
// (Q1_AMT: Q1_DELTA), forecasts the first "PLAN_" by "DELTA_" (PLAN_AMT3: DELTA_AMT3).
String PlanDeltaName(const String& PureName);
String ProgDeltaName(const String& PureName);

}  // namespace mub2
