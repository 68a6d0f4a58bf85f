// StdBudgetEditor_Reference: the budget-line editor (TStdBudgetEditorForm) as a reference (a pick
// list, sor::IReferenceHandler) and the code change of a line. The form's operations of this part are
// in StdBudgetEditor_Reference.cpp:
//  - Select(KeyFields, KeyValues): the names (";"-list) and the values (a variant array, or one
//    value) are paired; more names than values raise rtl::Exception "Insufficient field values
//    array.". BUDGET_ID takes the session's budget unless the names give it a value; it is never
//    named twice. A code value ("_CODE" in the name) is normalised by the mask of the code type the
//    name names (the name less its last five characters): dots dropped, zeros put in front up to the
//    mask's positions ("1.02" -> "0102"). The tree is moved to the node of the values of its
//    categories from the top, up to the first category without a value (an empty path leaves the
//    tree as it is); a path the tree cannot locate answers false and loads nothing. Then the lines
//    load and the line is located by the names with a value (none: true; lines not open: false).
//    The grid takes the focus when it can.
//  - GetFieldNames: the fields of the shown store, joined by ";". GetFieldValues: the values of the
//    current line (Null while the lines are closed).
//  - the pick-list buttons: actReferenceSelect is enabled for a pick list that is not read-only as a
//    reference while lines are shown; executing it closes the form with OK.
//  - CheckIfNeedToSelect(Params): when a key field has a value among the name=value parameters, Select
//    with all key fields and a value array (one entry per key field, empty when absent).
//  - code change: CanChangeCodes holds for a single-budget editor outside group mode, without
//    pending changes, on a saved line (ID above 0), for a user with the ability
//    "BudgetCodes.AllowChangeBudgetCode"; the action's update follows it, and its execution checks
//    it again (a silent abort when it does not hold). Executing: the child "LineCodeChanger" of the
//    editor's client object is notified (code 4, no text), shown and given the editor's object as
//    caller when it is open; otherwise it is made (the kernel's CreateObject, class
//    CodeChangeObjectName, under the editor's object), handed the line as a BUDGLINE element with
//    every field of the line's row (after SetChangeCodeParams) and shown. Its answer refreshes the
//    editor (NotifyEvent).
#pragma once

namespace mub2 {

// The ability that lets a user change the codes of a line.
inline constexpr const char* cAllowChangeBudgetCode = "BudgetCodes.AllowChangeBudgetCode";
// The name of the code-change object under the editor's client object.
inline constexpr const char* cLineCodeChanger = "LineCodeChanger";

}  // namespace mub2
