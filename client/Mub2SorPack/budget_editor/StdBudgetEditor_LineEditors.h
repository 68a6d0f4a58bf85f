// StdBudgetEditor_LineEditors: how the budget-line editor (TStdBudgetEditorForm) opens the host's
// line editors: one host object per line, named after the editor's object name, and one for a new
// line. The form's operations of this part are in StdBudgetEditor_LineEditors.cpp:
//  - names: FObjName + "_Insert" for a new line, FObjName + "_Edit_" + the row id of the current
//    line (the row handle of cds / strLines, not its ID) for an existing one; each is looked up at
//    GetParentObjName + "\" + name through the kernel of the editor's client object, and made there
//    (the kernel's CreateObject, class FObjName, parameters empty) under the object found at
//    GetParentObjName (with no parent when there is none);
//  - NewActionExecute (read-only: a silent abort): an open new-line editor gets
//    <ROW action="insertinc"/>, a new one <LINE DocAction="Insert" action="insertinc"/>, each with
//    TERM (FCurrTerm), TERMNAME (the term's caption, empty when none) and one attribute per key of
//    the selected tree node, named by the category of its level; AfterGetNewRecordXML sees it last;
//  - EditActionExecute (nothing for an empty list; read-only: a silent abort): an open editor of the
//    line is only shown again (its content stays); a new one gets <LINE action="insertinc"/> with
//    TERM, VERTREE_ID (the filter's, empty when none) and every field of the line's row (a field
//    named like an attribute set before does not replace it); in change mode each amount moves from
//    its "D" name to its plain name, where the "D" attribute exists (an amount without its change
//    field keeps its value); AfterEditRecordXML sees it last;
//  - every editor opened or found is shown, given the editor's client object as caller and
//    registered as one whose answers the editor takes;
//  - GridDblClick: before the lines are loaded it loads them; on a data row of a list in browse
//    state it chooses (pick list) or edits the line; XMLLineActionExecute shows the current line's
//    technical information (ShowLine).
#pragma once

namespace mub2 {

// The suffixes of the line editors' object names.
inline constexpr const char* cInsertSuffix = "_Insert";
inline constexpr const char* cEditSuffix = "_Edit_";

}  // namespace mub2
