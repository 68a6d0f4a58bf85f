// The host's view of the budget-line editor's grid and of its drill-down, as a user sees them:
//
//   WriteEditorGrid: the grid's visible columns (title, field, whether its cells may be edited,
//   its footer) and its rows as the grid paints them in the columns of the tree's codes and of the
//   amounts (each cell's display text; "*" after a cell drawn bold: a line only in documents, or a
//   changed cell), then the footer row.
//   WriteDrillDown: the drill-down "Документы по строке" of the line with that ID in the column of
//   that field, as the editor opens it in the host: the document list's parameters and its
//   documents. A line the editor does not show, or a column it has not, raises rtl::Exception.
#pragma once

#include <iosfwd>

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "mub2host/HostDocumentList.h"

namespace mub2host {

void WriteEditorGrid(mub2::TStdBudgetEditorForm& Editor, std::ostream& Out);
void WriteDrillDown(mub2::TStdBudgetEditorForm& Editor, THostObject& EditorObject, rtl::Int64 LineID,
                    const String& Field, std::ostream& Out);

}  // namespace mub2host
