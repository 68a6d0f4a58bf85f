// The host's budget-line editor step: the sample's expense budget editor (ExpBudgetEditor_Form.h)
// opened headless over the sample server, as the desktop host opens it.
//
//   mub2host editor [--budget ID] [--mode plan|prog] [--path CATEGORY=VALUE,...] [--drill LINE[:FIELD]]
//                   [--set ID:FIELD=AMOUNT,...] [--delete ID,...] [--save]
//
// WriteBudgetEditor makes the editor with the edit parameter MODE (PLAN or PROG), shows it (the
// tree is refreshed and its first node, the budget, selected), and writes
//  - the editor: its mode, object name and settings key, and the tree's categories;
//  - the category tree expanded to Depth levels: each node's caption indented by its depth, its
//    category, its key, and whether it is a group (a dummy node) of its category's codes;
//  - the node of the path selected (the budget when no path is given): each entry CATEGORY=VALUE
//    names the node of that category below the one before (a code given as the tree keeps it, "0104"),
//    from the top; a node the tree does not have raises rtl::Exception naming the entry;
//  - the lines of that node as the editor loaded them: ID ("новая" for a line that exists only in
//    documents' amounts, whose ID is a temporary negative one), the formatted codes, the four
//    quarters; then how many lines there are, how many are new, and their total;
//  - the editor's grid as a user sees it (EditorGridView.h): its columns, which of them may be
//    edited, their footers, and its cells;
//  - with Drill ("LINE" or "LINE:FIELD"), the documents' list that the drill-down "Документы по
//    строке" opens for the line with that ID in the column of FIELD (without one: the first quarter
//    whose amount is not 0); text that names no line raises rtl::Exception.
// The editor is given a client object of the host's own kernel (HostObjects.h), under which its
// drill-down opens its document lists.
//    quarters; then how many lines there are, how many are new, and their total.
// Then the edits: each --set entry is answered by a line editor of the line with that ID (the line's
// fields with FIELD, a plain amount name such as Q2_AMT, set to AMOUNT), as a user confirms a line in
// the desktop host's line editor; each --delete ID deletes that line as the delete action does after
// the user's Yes. The lines are written again with what changed. With --save the changes are saved
// (one save task to the server) and the lines written as the editor loaded them again; without it
// the editor says that nothing was saved and gives the changes up with itself. A line that is not
// among the node's lines, a field that is no amount field of the editor and an amount that is no
// number raise rtl::Exception before anything changes.
// With Budget given (not 0) the session's budget is that one for the step (put back afterwards); a
// budget the expense module does not know raises rtl::Exception. The editor is closed and freed at
// the end, whatever happens on the way.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

struct TEditorOptions {
    Int64 Budget = 0;      // 0: the session's budget
    String Mode = "plan";  // "plan" or "prog"
    String Path;           // CATEGORY=VALUE,...; empty: the budget's node
    Integer Depth = 3;     // levels of the tree written
    String Drill;          // LINE[:FIELD]; empty: no drill-down
    String Set;            // ID:FIELD=AMOUNT,...
    String Delete;         // ID,...
    bool Save = false;
    bool Tree = true;  // false: the editor's properties and tree are not written
};

void WriteBudgetEditor(THostSession& Session, std::ostream& Out, const TEditorOptions& Options);

// The scenario's step: the lines of the administration's KFSR 0104 in the session's budget, and the
// documents behind the second quarter of its line 4; one of its lines edited, saved and shown again
// as the server keeps it, then the edit undone the same way (so that the sample's data stay as they
// were).
void WriteBudgetEditorStep(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
