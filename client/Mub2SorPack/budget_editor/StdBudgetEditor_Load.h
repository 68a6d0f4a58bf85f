// StdBudgetEditor_Load: how the budget-line editor (TStdBudgetEditorForm) decides what to load and
// loads it. The form's operations of this part are in StdBudgetEditor_Load.cpp:
//  - the filter list (GetFilter: the adapter's client filter, the same list for the tree's
//    requests and the line stores' parameters) filled from the filter frame while filtering is on
//    (FillFilter), and ApplyFilter, which refreshes only when the list's text changed;
//  - tree changes: GroupTreeChanging asks about pending changes ("Сохранить изменения перед
//    переходом на другой узел?"; cancelling keeps the node); GroupTreeChange is ignored while the
//    tree refreshes (BeginUpdate .. EndUpdate) or while changes are pending, and otherwise closes the
//    lines, turns the selected node's path into the store parameters and lets AutoOpen decide;
//  - SetDataStoreParams: per tree level the comma-joined keys of the selected node and its
//    same-category children (a dummy node's own key left out; keys of upper levels repeat once per
//    node: "7,7,7"), set into the parameter of each category the setup dialog offers: the first of
//    KEY, KEY_LIST, KEY_ENTRY_LIST that the lines store has ('Parameter "%s" not found.'
//    otherwise); a category outside the tree, or below the selected level, takes the filter list's
//    value; then the filter entries that name parameters, the session's budget (or fiscal year in
//    multi-budget mode), BUDGET_ID_LIST, and everything copied to the documents' store;
//  - AutoOpen (from the setup dialog's auto-load level), SetIsOpen (closed: no rows, the link
//    "Запросить данные" over the grid, no footer; open: the lines fetched, copied into strLines and,
//    for editors, the documents' amounts merged in, then cds opened), RefreshAll, the remembered
//    grid position.
//
// The two steps of a load that do not depend on the form are routines of this unit, which the form
// calls and the benchmark measures.
#pragma once

#include <functional>

#include "rilpack/NDataStore.h"
#include "rilpack/Utils.h"

namespace mub2 {

using rtl::Int64;
using rtl::String;

// Appends every row of Source to Target in row order; each field of Target takes the value of
// Source's field of the same name (Null when Source has none).
void AppendStoreRows(ril::TNDataStore& Target, const ril::TNDataStore& Source);

// How the documents' rows go into the lines.
struct TDocumentsMerge {
    // The fields that key a line (the line store must have them).
    rtl::TStringDynArray KeyFields;
    // The amount fields; in change mode they carry the "D" prefix.
    rtl::TStringDynArray AmtFields;
    bool ChangeMode = false;
    // The plain name of an amount field (without the change prefix).
    std::function<String(const String&)> PureAmtName;
    // A temporary id for a new line.
    std::function<Int64()> NewID = ril::Gen_ID;
};

// Merges each row of Docs, in row order, into the row of Lines with the same key values (the key
// fields' values compared as the lines store's index compares them, after conversion to the lines'
// field types; Lines' rows and the rows added before in the same merge are searched, the first in
// row order when several match):
//  - found, change mode: each amount field f of the line takes the document's value of
//    PureAmtName(f) (Null when the document has none);
//  - found, otherwise: each amount field f of the line becomes the line's value plus the
//    document's, added as currency (Null, and text that is no number, count as 0);
//  - not found: a new line with the document's values by field name and a new ID; in change mode,
//    for each amount field f with P = PureAmtName(f), the field "D" + P takes the document's value
//    of P and P is left empty.
// Amount fields that Lines lacks are passed over. A key value of the document that does not convert
// to the line's type matches no line. Lines' change events name no rows.
void MergeDocumentAmounts(ril::TNDataStore& Lines, const ril::TNDataStore& Docs,
                          const TDocumentsMerge& Merge);

}  // namespace mub2
