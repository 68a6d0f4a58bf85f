// StdBudgetEditor_Tracking: how the budget-line editor (TStdBudgetEditorForm) keeps what the user
// changed until it is saved or given up. The form's operations of this part are in
// StdBudgetEditor_Tracking.cpp:
//  - SetBudgetLinesChanged(True) (tracking on): a backup copy of every shown line (BackUp, indexed
//    on ID) and no lines provider, so that nothing fetches over the pending changes; (False): the
//    changes given up, the providers back, the lines loaded again;
//  - the changed cells (FOriginalValues, "<row id>_<field>" with the cell's text before its first
//    change): cdsSetEditedFieldText records the first change of a cell and drops the record when a
//    later change brings the first value back; cdsQ_AMTSetText is the amount cells' text setter ("" and
//    "-" clear the amount); NoteCellChange does the same for a line answered by a line editor;
//  - deleting (DeleteActionExecute asks, DeleteRow removes): a line inserted since tracking began
//    goes at once, a forecast line keeps its place with zero amounts, a plan line is marked deleted
//    (FDeletedRecords) and hidden by the record filter (cdsFilterRecord, which also applies the
//    client filter list); RestoreDeletedRow shows it again;
//  - SaveChangesPrompt, the question asked before the lines are reloaded or the form closes: it is
//    asked whenever changes of any kind are pending (amount cells, inserted, deleted or restored
//    lines, key changes, other edits); Yes saves, No gives the changes up, Cancel ends the calling
//    operation with the silent abort. Headless, a question that offers Cancel is cancelled unless a
//    person or a script answers, so nothing is given up unasked;
//  - CancelActionExecute ("Отменить выполненные изменения?"), CheckReadOnly and the enabling of the
//    editing actions.
#pragma once

#include "rtl/Classes.h"

namespace mub2 {

using rtl::String;

// The text of a changed cell before its first change, as FOriginalValues holds it.
class TOriginalValue : public rtl::TObject {
public:
    explicit TOriginalValue(String AText) : Text(std::move(AText)) {}
    String Text;
};

}  // namespace mub2
