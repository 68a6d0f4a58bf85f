// StdBudgetEditor_Grid: how the budget-line editor (TStdBudgetEditorForm) shows its lines in the grid.
// The form's operations of this part are in StdBudgetEditor_Grid.cpp:
//  - the provider's amount columns (AddColumn: a currency field in the four stores and in cds, a
//    grid column with a sum footer, tag 1 for a column with memorial-order postings, visible as the
//    provider says), which columns may be edited (RefreshColumnsReadOnly: a column whose field name
//    contains a base amount name, FCustomAmtFields or Q1_AMT..Q4_AMT and PLAN_AMT, is editable
//    exactly when its field is one of GetAmtFields; every other column is read-only), the grid's
//    editing option and colours after a mode change, and the setup dialog's visibility callbacks;
//  - footers: a column whose field name contains "_AMT" but not "DYEAR_AMT" shows the sum of the
//    field over the lines the grid shows (a line marked deleted is hidden and not counted), with two
//    decimals and "." ("1234.50"); a field the store lacks sums to "0.00";
//  - cell fonts: bold for a line inserted since editing started (cell parameters) and, in editable
//    columns, for a line with a temporary ID or a cell whose text differs from the one before its
//    first change (drawing); a negative amount in the setup dialog's negative colour (clWindow on a
//    selected cell when that colour is clWindowText); the current amounts of a line that came from
//    the server but has a temporary ID, unfocused, in clBlue;
//  - keys: Enter chooses in a pick list, posts and moves to the next editable column while a cell is
//    edited, and opens the line's editor otherwise; Escape (after the base form's keys) closes the
//    form, actClose first leaves an open cell editor;
//  - the display texts of code fields and of BUDGET_ID, the sort field of lookup columns, copying
//    the table to the clipboard, and the small handlers (resize, grouping button, restore).
#pragma once

#include "rtl/Currency.h"

namespace mub2 {

// The text of an amount in the editor's footers and copied cells: two decimals, "." whatever the
// locale, no grouping.
inline rtl::String EditorAmountText(rtl::Currency Amount) {
    return rtl::CurrToFixedStr(Amount, 2);
}

}  // namespace mub2
