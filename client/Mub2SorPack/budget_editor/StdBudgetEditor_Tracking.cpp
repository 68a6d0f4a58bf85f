/*
 * Keeps the user's unsaved edits of the budget lines and decides when they are held, saved or
 * dropped. Cell edits and deletions call SetBudgetLinesChanged(true) before they touch a line,
 * because the backup has to be copied from unmodified rows. While tracking is on, changes are
 * described by the cell originals and by the lists of deleted and inserted IDs. The record filter
 * reads the deleted IDs, so a plan line is hidden or shown by changing that list and refreshing.
 * SetBudgetLinesChanged(false) empties these records and reloads, and both the save question and
 * the cancel action discard work through it.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Tracking.h"

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Load.h"
#include "rilpack/Utils.h"
#include "vcl/DBFields.h"

namespace mub2 {

namespace {

constexpr Integer cYesNo = ril::MB_YESNO | ril::MB_ICONWARNING;              // $34
constexpr Integer cYesNoCancel = ril::MB_YESNOCANCEL | ril::MB_ICONWARNING;  // $33
constexpr Integer cOKCancel = ril::MB_OKCANCEL | ril::MB_ICONWARNING;        // $31

bool Holds(const rtl::TStringList& List, const String& Text) {
    return List.IndexOf(Text) >= 0;
}

// Typed text into a field: nothing, or "-" in a number field, clears it.
void AssignText(vcl::TField& Field, const String& Text) {
    // A lone minus is what a number cell holds while a negative amount is still being typed, and
    // it has no value to convert. In a text field the same "-" is ordinary text and is stored.
    if (Text.empty() || (Text == "-" && dynamic_cast<vcl::TNumericField*>(&Field)))
        Field.Clear();
    else
        Field.SetAsString(Text);
}

}  // namespace

// ---- Tracking on and off ----

void TStdBudgetEditorForm::CheckReadOnly() {
    // Abort raises the silent exception, so the rest of the calling operation is skipped and no
    // error box appears.
    if (FReadOnly) rtl::Abort();
}

// A call that asks for the current state returns at once. Edit handlers can therefore call this on
// every change, and the backup taken at the first one is not overwritten with edited rows.
void TStdBudgetEditorForm::SetBudgetLinesChanged(bool Value) {
    if (Value == FBudgetLinesChanged) return;
    // Giving changes up is always allowed (a read-only editor drops what is pending); taking up new
    // ones is not.
    if (Value) CheckReadOnly();
    // The update bracket is closed by hand on both paths: the catch block ends it and rethrows, so
    // a failed copy or reload does not leave it open.
    BeginUpdateCDS();
    try {
        if (Value) {
            // The flag is set last in this branch. If copying the rows or switching the provider
            // throws, the form still counts as unchanged and the next edit starts tracking afresh.
            BackUp->Clear();
            ClearOriginalValues();
            AppendStoreRows(*BackUp, *strLines);
            AssignProvider(true);
            FBudgetLinesChanged = true;
        } else {
            // The deleted IDs must be gone before AutoOpen loads the lines again, otherwise
            // cdsFilterRecord would go on hiding lines whose deletion was just given up.
            FBudgetLinesChanged = false;
            SetIsOpen(false);
            AssignProvider(false);
            BackUp->Clear();
            FDeletedRecords->Clear();
            FInsertedRecords->Clear();
            ClearOriginalValues();
            AutoOpen();
        }
    } catch (...) {
        EndUpdateCDS();
        throw;
    }
    EndUpdateCDS();
}

void TStdBudgetEditorForm::ClearOriginalValues() {
    if (FOriginalValues) FOriginalValues->Clear();  // the list owns the holders
}

bool TStdBudgetEditorForm::HasPendingChanges() const {
    // One flag covers every kind of change. Typing a cell back to its first value drops that
    // cell's record but leaves the form pending.
    return FBudgetLinesChanged;
}

// ---- Changed cells ----

String TStdBudgetEditorForm::CellKey(Integer RowID, const String& FieldName) {
    // Row 12 and field Q1_AMT give "12_Q1_AMT". Recording and lookup both build the key here, so
    // the format can only change in this one place.
    return rtl::IntToStr(RowID) + "_" + FieldName;
}

bool TStdBudgetEditorForm::IsCellChanged(Integer RowID, const String& FieldName) const {
    Integer index = -1;
    return FOriginalValues && FOriginalValues->Find(CellKey(RowID, FieldName), index);
}

// An empty result means either that no change is recorded or that the cell was blank before its
// change; IsCellChanged tells the two apart.
String TStdBudgetEditorForm::CellOriginal(Integer RowID, const String& FieldName) const {
    Integer index = -1;
    if (!FOriginalValues || !FOriginalValues->Find(CellKey(RowID, FieldName), index)) return String();
    const auto* holder = dynamic_cast<const TOriginalValue*>(FOriginalValues->Objects(index));
    return holder ? holder->Text : String();
}

// Before counts only when the cell has no record yet, After only when it has one. Going from 100
// to 150 stores "100"; a later change to 120 leaves that record alone, and a change back to 100
// deletes it.
void TStdBudgetEditorForm::NoteCellChange(Integer RowID, const String& FieldName, const String& Before,
                                          const String& After) {
    const String key = CellKey(RowID, FieldName);
    Integer index = -1;
    if (!FOriginalValues->Find(key, index)) {
        FOriginalValues->AddObject(key, new TOriginalValue(Before));
        return;
    }
    const auto* holder = dynamic_cast<const TOriginalValue*>(FOriginalValues->Objects(index));
    if (holder && holder->Text == After) FOriginalValues->Delete(index);
}

// The order matters: tracking is switched on first, then the original is read from the field while
// it still holds the old text. On a first change the field is left untouched, so a caller has to
// write the new value itself.
void TStdBudgetEditorForm::cdsSetEditedFieldText(vcl::TField* Sender, const String& Text) {
    SetBudgetLinesChanged(true);
    const Integer rowID = cds->GetRowID();
    const String key = CellKey(rowID, Sender->FieldName());
    Integer index = -1;
    if (!FOriginalValues->Find(key, index)) {
        // The first change: its original is recorded; the caller sets the text.
        FOriginalValues->AddObject(key, new TOriginalValue(Sender->AsString()));
        return;
    }
    cds->Edit();
    AssignText(*Sender, Text);
    // Before can be empty because the record was found above. After is read back from the field,
    // so the comparison uses the field's own form of the text and not what was typed.
    NoteCellChange(rowID, Sender->FieldName(), String(), Sender->AsString());
}

// The recorder must run before the assignment below, since it takes the field's current text as
// the original. The assignment is then needed because the recorder writes nothing on a first
// change.
void TStdBudgetEditorForm::cdsQ_AMTSetText(vcl::TField* Sender, const String& Text) {
    cdsSetEditedFieldText(Sender, Text);
    cds->Edit();
    if (Text.empty() || Text == "-")
        Sender->Clear();
    else
        AssignText(*Sender, Text);
}

void TStdBudgetEditorForm::cdsAfterPost(vcl::TDataSet* DataSet) {
    (void)DataSet;
    // Covers rows posted without going through a cell setter. After a cell edit tracking is
    // already on and this does nothing.
    SetBudgetLinesChanged(true);
}

// ---- Deleting and restoring ----

void TStdBudgetEditorForm::DeleteActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    CheckReadOnly();
    const Int64 id = GetID();
    String question = "Удалить запись?";
    if (FEditorMode == semProgs && id > 0)
        question = "Сумма прогноза будет удалена. Продолжить?";
    else if (FEditorMode == semPlans && id > 0)
        question = "По строке существуют проводки. Удалятся только суммы изменений по строке. Удалять?";
    // Any answer other than Yes leaves the line as it is.
    if (ril::ShowMessage(question, cYesNo) != ril::IDYES) return;
    DeleteRow(cdsID->AsLargeInt());
}

void TStdBudgetEditorForm::DeleteRow(Int64 ID) {
    // Tracking first, so that the backup holds the line as it was.
    SetBudgetLinesChanged(true);
    const String idText = rtl::IntToStr(ID);
    // A line added during tracking is removed from the data set itself, so it needs no deletion
    // mark.
    if (Holds(*FInsertedRecords, idText)) {
        if (cds->Locate("ID", Variant(ID), {})) cds->Delete();
        return;
    }
    if (FEditorMode == semProgs) {
        // Locate makes the line current, and the field calls below act on the current row. A line
        // that is not found is left alone.
        if (!cds->Locate("ID", Variant(ID), {})) return;
        const rtl::TStringList& amounts = *GetAmtFields();
        // Two passes are needed: this one records each amount's text as the original, the next one
        // writes the zeros. Swapped, the zero would be recorded as the original.
        for (Integer i = 0; i < amounts.Count(); ++i)
            cdsSetEditedFieldText(cds->FieldByName(amounts[i]), String());
        cds->Edit();
        for (Integer i = 0; i < amounts.Count(); ++i)
            cds->FieldByName(amounts[i])->SetAsCurrency(rtl::Currency());
        cds->Post();
        return;
    }
    // An ID is listed once only, so the single Delete in RestoreDeletedRow is enough to show the
    // line again.
    if (!Holds(*FDeletedRecords, idText)) FDeletedRecords->Add(idText);
    cds->SoftRefresh();
}

// An ID that is not marked deleted is ignored. Tracking stays on even when the last mark is
// removed.
void TStdBudgetEditorForm::RestoreDeletedRow(const String& ID) {
    const Integer index = FDeletedRecords->IndexOf(ID);
    if (index < 0) return;
    FDeletedRecords->Delete(index);
    cds->SoftRefresh();
}

bool TStdBudgetEditorForm::IsDeletedRecord(const String& ID) const {
    return Holds(*FDeletedRecords, ID);
}

bool TStdBudgetEditorForm::IsInsertedRecord(const String& ID) const {
    return Holds(*FInsertedRecords, ID);
}

// A row must pass every test: it is not marked deleted, and each data field named in the filter
// list agrees with its entry. Lookup and calculated fields are not tested, and a data set without
// an ID field skips the deletion test.
void TStdBudgetEditorForm::cdsFilterRecord(vcl::TDataSet* DataSet, bool& Accept) {
    const vcl::TField* idField = DataSet->FindField("ID");
    Accept = !idField || !Holds(*FDeletedRecords, idField->AsString());
    if (!Accept || !FAdapter) return;
    const rtl::TStringList& filter = GetFilter();
    if (filter.Count() == 0) return;
    for (Integer f = 0; f < DataSet->FieldCount(); ++f) {
        const vcl::TField* field = DataSet->Fields()[f];
        if (field->FieldKind() != vcl::fkData) continue;
        const Integer entry = filter.IndexOfName(field->FieldName());
        if (entry < 0) continue;
        rtl::TStringList values;
        values.SetCommaText(filter.ValueFromIndex(entry));
        const bool listed = values.IndexOf(field->AsString()) >= 0;
        const bool exclusion = filter.Objects(entry) != nullptr;
        // An entry such as KIND=1,2 accepts rows whose KIND is 1 or 2. With an object attached to
        // the entry the meaning is reversed, and those rows are rejected. So the row fails when
        // listed and exclusion are both true or both false.
        if (listed == exclusion) {
            Accept = false;
            return;
        }
    }
}

// ---- The save question and cancel ----

void TStdBudgetEditorForm::SaveChangesPrompt(const String& Msg) {
    // An edit still open in the grid is posted first, so that it is part of what gets saved or
    // given up.
    if (cds->State() == vcl::dsEdit || cds->State() == vcl::dsInsert) cds->Post();
    if (!HasPendingChanges()) {
        SetBudgetLinesChanged(false);
        return;
    }
    switch (ril::ShowMessage(Msg.empty() ? String("Сохранить изменения?") : Msg, cYesNoCancel)) {
        case ril::IDYES:
            SaveActionExecute(SaveAction);
            break;
        case ril::IDNO:
            SetBudgetLinesChanged(false);
            break;
        case ril::IDCANCEL:
            // Abort leaves by exception, so control never reaches the default label and the caller
            // does not go on to reload or close.
            rtl::Abort();
        default:
            break;
    }
}

void TStdBudgetEditorForm::CancelActionExecute(rtl::TObject* Sender) {
    (void)Sender;
    if (ril::ShowMessage("Отменить выполненные изменения?", cOKCancel) == ril::IDOK)
        SetBudgetLinesChanged(false);
}

void TStdBudgetEditorForm::actCancelExecute(rtl::TObject* Sender) {
    (void)Sender;
    Close();
}

// ---- Enabling of the actions ----

void TStdBudgetEditorForm::SaveActionUpdate(rtl::TObject* Sender) {
    (void)Sender;
    SaveAction->SetEnabled(FBudgetLinesChanged);
}

void TStdBudgetEditorForm::CancelActionUpdate(rtl::TObject* Sender) {
    (void)Sender;
    CancelAction->SetEnabled(FBudgetLinesChanged);
}

void TStdBudgetEditorForm::NewActionUpdate(rtl::TObject* Sender) {
    (void)Sender;
    NewAction->SetEnabled(!FReadOnly && GetIsOpen());
}

void TStdBudgetEditorForm::DeleteActionUpdate(rtl::TObject* Sender) {
    (void)Sender;
    DeleteAction->SetEnabled(!FReadOnly && cds->Active() && !cds->IsEmpty());
}

void TStdBudgetEditorForm::EditActionUpdate(rtl::TObject* Sender) {
    (void)Sender;
    EditAction->SetEnabled(!FReadOnly && cds->Active() && !cds->IsEmpty());
}

}  // namespace mub2
