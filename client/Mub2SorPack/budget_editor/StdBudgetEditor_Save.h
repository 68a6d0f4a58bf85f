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

#include <functional>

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

// A row of a store as SetSaveLineParams sees it: the backup copy's row or the line's, or none. Its
// fields are read from the store as they stand; Element gives them as the attributes of a ROW element
// (every field, as GetXMLRowLocal writes it; no attribute for none), made in the task's document
// the first time it is asked for, so a line whose hook reads no element builds none. A row is valid
// for the call of the hook it is given to.
class TSaveLineRow {
public:
    // No row.
    explicit TSaveLineRow(const xml::TXMLDocument& Doc);
    // Positions: where the store's fields were found for the rows before.
    TSaveLineRow(const xml::TXMLDocument& Doc, const ril::TNDataStore& Store, Integer Row,
                 TFieldPositions& Positions);

    bool Exists() const { return FStore != nullptr; }
    // The text of the field's attribute on Element (empty for none, and for a name that no field of
    // the store bears exactly).
    String Text(const String& Field) const;
    // That text read as currency (empty and unreadable text: 0).
    rtl::Currency Amount(const String& Field) const;
    const xml::TXMLElement& Element() const;

private:
    // The field of that exact name; -1 for none.
    Integer Position(const String& Field) const;
    const xml::TXMLDocument* FDoc;
    const ril::TNDataStore* FStore = nullptr;
    Integer FRow = -1;
    TFieldPositions* FPositions = nullptr;
    mutable xml::TXMLElement FElement;
};

// The lines of one mode as GetSaveTask collects them: what the form gives, its virtual operations
// behind the three events.
struct TSaveTaskLines {
    const ril::TNDataStore* Lines = nullptr;   // the shown lines (strLines)
    const ril::TNDataStore* BackUp = nullptr;  // the backup copy, indexed on ID
    TStdEditMode Mode = semNone;               // semPlans or semProgs
    String LineNode;                           // the name of the line elements
    const rtl::TStrings* AmtFields = nullptr;  // GetAmtFields
    // A line marked deleted (its ID as decimal text).
    std::function<bool(const String& ID)> IsDeleted;
    // GetXMLRowForDataStore: the key and amount fields of the row onto the element.
    std::function<void(Integer Row, const xml::TXMLElement& Element)> WriteRow;
    // SetSaveLineParams.
    std::function<bool(TStdEditMode Mode, const TSaveLineRow& OldRow, const TSaveLineRow& NewRow,
                       const xml::TXMLElement& Element, bool NewLine, bool DeletedLine)>
        LineParams;
};

// Appends to Container the line elements of the mode, made in Doc: each line of Lines not marked
// deleted whose comparison with its backup copy concerns the mode (plans: miBudgetLine; forecasts:
// miLimits; a line without a backup copy: both), in row order; then, for plans, the deleted lines
// in row order (with TMPID set for LineParams). A line without a backup copy, or with a temporary
// id (not above 0), is a new line. OldRow and NewRow are the backup row and the line's row; a new
// line's OldRow is none (for a line with a temporary id and a backup copy, the backup's row, so that
// its deltas are the user's changes), a deleted line's both are none.
void AppendSaveTaskLines(xml::TXMLDocument& Doc, const xml::TXMLElement& Container,
                         const TSaveTaskLines& Lines);

// The key fields and then the amount fields of the store's row onto the element as text
// attributes; rtl::Exception Field "X" was not found in DataStore "Y". for a field the store lacks.
// Positions: where the fields were found for the rows before.
void WriteSaveLineFields(const ril::TNDataStore& Store, Integer Row, const xml::TXMLElement& Element,
                         const rtl::TStrings& KeyFields, const rtl::TStrings& AmtFields,
                         TFieldPositions& Positions);

// The line element's wire form (the base SetSaveLineParams), with the names of the amount fields.
bool SetSaveLineDeltas(TStdEditMode Mode, const TSaveLineRow& OldRow, const TSaveLineRow& NewRow,
                       const xml::TXMLElement& Element, bool NewLine, bool DeletedLine,
                       const TSaveAmountNames& Amounts);

}  // namespace mub2
