// StdBudgetEditor_DrillDown: the drill-down of the budget-line editor (TStdBudgetEditorForm) from an
// amount cell to the documents, or the postings, behind it, for the current line or for all lines
// shown. The editor reads no documents itself: it describes the lines, the amount column and its
// context as a name=value list and opens a host document-list object with it. The form's operations
// of this part are in StdBudgetEditor_DrillDown.cpp:
//  - ShowOneBLineDoc(OneLine, Documents) builds the list, in this order (a field's value is the
//    shown line's text, FShowOneBLineDefaultValue "0" for a null):
//      ONEBLINE=1|0, GROUP=1|0 (group mode); then
//      one line in group mode: the list becomes the filter list's entries, then F=value for each
//        grouping field of the setup dialog;
//      one line otherwise: BUDGETLINE_ID=ID for a saved line (ID above 0), else F=value for each
//        key field (a key field the data set lacks raises its field-not-found error);
//      all lines: the list becomes the filter list's entries, then each key of the selected node's
//        full key is set under the key name of its tree category;
//      PROVIDER (FBlineProvider), ORIGIN_PROVIDER (FBudget), DOCUMENTCLASS_ID_LIST (FDocClasses);
//      ARM_MODE 0, 1 or 2 when FDocClasses is exactly "112", "162" or "112,162";
//      FIN_YEAR (multi-budget) or BUDGET_ID, of the session;
//      FIELDNAME (the focused column's field), CAPTION ("Планы" for a field named in
//        "Q1_AMT;Q2_AMT;Q3_AMT;Q4_AMT", else the column's title);
//      for documents only PARENT_DOC: 1 for a viewer, or in change mode on a current amount field,
//        else 3;
//      NegativeAmtColor: the setup dialog's colour as a signed integer;
//    then SetAdditionalShowDocParams and ShowDocuments.
//  - ShowDocuments: BeforeShowDocuments; the object "BdgtLineDocList" + the list's comma text is a
//    child of the editor's client object: found, it is notified (code 4, the comma text), shown and
//    given the editor's object as caller; otherwise it is made (the kernel's CreateObjectEx, class
//    FLineDocListObject, under the editor's object, the comma text as parameters), shown and given
//    the caller. Each distinct list has one object; the editor releases the objects it made when it
//    goes (ReleaseDocumentLists, from FormDestroy), so that none piles up in the host.
//  - availability (IsShowBLineDocAvailable), the actions' enabling, the context menus of the grid
//    (mnuSetup over the titles, mnuShowDoc elsewhere) and the document actions' captions.
#pragma once

#include "ehlib/DBGridEh.h"
#include "vcl/ActnList.h"

namespace mub2 {

using rtl::String;

// The kind of amount a column's field holds, as the document actions name it ("Прогнозы" for a
// field containing PLAN_AMT, ..., "Планы" for none of the known kinds).
String ShowDocAmountKind(const String& FieldName);
// The captions of the two document actions for the column: "Список документов по строке (" + kind +
// ")" and "Список документов по всем строкам (" + kind + ")"; nothing for no column.
void SetShowDocCaptions(ehlib::TColumnEh* Column, vcl::TAction* OneLineAction, vcl::TAction* AllLinesAction);

}  // namespace mub2
