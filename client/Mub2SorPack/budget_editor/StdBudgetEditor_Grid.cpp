/*
 * Builds the editor's amount columns and decides, as modes, filters and the current row change,
 * which cells can be typed into and how each one looks. SetColumnReadOnly is the single place
 * where a column's read-only flag and its field's text setter are changed together; key handling,
 * drawing and footers later read that state instead of working it out again. GetAmtFields names
 * the amounts editable in the present mode, so RefreshColumnsReadOnly has to run after that list
 * changes. Painting compares the current text with the recorded original, and nothing here saves
 * data.
 */
#include "Mub2SorPack/budget_editor/StdBudgetEditor_Grid.h"

#include "Mub2SorPack/budget_editor/StdBudgetEditor_Form.h"
#include "Mub2SorPack/core/BudgetCodeEdits.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "rtl/SysUtils.h"
#include "sorpack/GridUtils.h"

namespace mub2 {

namespace {

// The base names of amount columns when the descendant names none.
constexpr const char* cBaseAmtNames = "Q1_AMT,Q2_AMT,Q3_AMT,Q4_AMT,PLAN_AMT";

// The text setters that SetColumnReadOnly gives fields, known by their type.
struct TEditedFieldTextSetter {
    TStdBudgetEditorForm* Form;
    void operator()(vcl::TField* Sender, const String& Text) const {
        Form->cdsSetEditedFieldText(Sender, Text);
    }
};
// Hands the typed text to the form's amount handler. It is a type of its own, like the setter
// above, because SetColumnReadOnly recognises its own setters by asking OnSetText for the stored
// type.
struct TAmountTextSetter {
    TStdBudgetEditorForm* Form;
    void operator()(vcl::TField* Sender, const String& Text) const { Form->cdsQ_AMTSetText(Sender, Text); }
};

bool IsAmountField(const vcl::TField* Field) {
    return Field && (Field->DataType() == vcl::ftCurrency || Field->DataType() == vcl::ftBCD);
}

}  // namespace

// ---- Columns ----

void TStdBudgetEditorForm::AddColumn(const TProviderColumn& AColumn) {
    // The four stores get the definition first, so the field and the column made below have a
    // same-named store field to show.
    for (ril::TNDataStore* store : {strBudget, strLines, strDocs, BackUp})
        store->AddCurrencyFieldDef(AColumn.FieldName, false);
    auto* field = vcl::NewField<vcl::TCurrencyField>(this, cds, AColumn.FieldName);
    field->SetDisplayLabel(AColumn.Caption);
    ril::TNColumn& column = ril::AddColumn(*Grid, AColumn.FieldName, ehlib::fvtSum, String());
    if (AColumn.HasMemorderDocs) column.SetTag(1);
    column.SetVisible(AColumn.DefVisible);
    column.SetColumnVisible(AColumn.DefVisible);
    // A new column starts read-only; RefreshColumnsReadOnly opens it later if its field is a
    // current amount.
    SetColumnReadOnly(&column, true);
}

// Works in two steps: a base name contained in the column's name marks it as an amount column,
// then an exact search in the current list decides. With base name Q1_AMT, the columns Q1_AMT and
// DQ1_AMT both match, but if the list holds only DQ1_AMT, just that one becomes editable. A column
// matching several base names gets the same answer each time.
void TStdBudgetEditorForm::RefreshColumnsReadOnly() {
    rtl::TStringList base;
    base.SetCommaText(FCustomAmtFields.empty() ? String(cBaseAmtNames) : FCustomAmtFields);
    const rtl::TStringList& current = *GetAmtFields();
    for (Integer i = 0; i < Grid->Columns().Count(); ++i) {
        ril::TNColumn* column = Grid->Column(i);
        bool any = false;
        for (Integer j = 0; j < base.Count(); ++j)
            if (rtl::Pos(base[j], column->FieldName()) > 0) {
                any = true;
                SetColumnReadOnly(column, current.IndexOf(column->FieldName()) < 0);
            }
        if (!any) SetColumnReadOnly(column, true);
    }
}

// Sets the flag even when the column has no field; only the setter is skipped then. A setter of a
// foreign type stays in place in both directions, so a handler given to a field elsewhere survives
// mode changes.
void TStdBudgetEditorForm::SetColumnReadOnly(ril::TNColumn* Column, bool Value) {
    Column->SetReadOnly(Value);
    vcl::TField* field = Column->Field();
    if (!field) return;
    if (Value) {
        if (!field->OnSetText) field->OnSetText = TEditedFieldTextSetter{this};
    } else if (!field->OnSetText || field->OnSetText.target<TEditedFieldTextSetter>()) {
        // An edit of the cell is recorded before it is applied, so that the save sends it.
        field->OnSetText = TAmountTextSetter{this};
    }
}

// Looks for the name as a part of the list's whole text, unlike the exact IndexOf above: Q1_AMT is
// also found when the list holds only DQ1_AMT.
bool TStdBudgetEditorForm::IsCanColEdit(const String& FName) {
    return rtl::Pos(FName, GetAmtFields()->Text()) > 0;
}

// A name without a column counts as not editable, so the search for the next cell passes over it.
bool TStdBudgetEditorForm::IsEditedColumn(const String& Name) {
    const ril::TNColumn* column = Grid->ColumnByNameWithoutException(Name);
    return column && !column->ReadOnly();
}

void TStdBudgetEditorForm::RefreshGridColors() {
    Grid->SetOption(ehlib::dgEditing, !FReadOnly);
    sor::SetGridColors(*Grid, !FReadOnly, FReadOnly || GetGroupMode());
    // Comes last because it narrows the editing option set above for the whole grid to what the
    // selected column allows.
    GridColEnter(Grid);
}

void TStdBudgetEditorForm::GridColEnter(rtl::TObject* Sender) {
    (void)Sender;
    // Typing edits an editable cell and searches elsewhere; a read-only editor edits no cell.
    const ehlib::TColumnEh* column = Grid->SelectedColumn();
    const bool editable = column && !column->ReadOnly() && !cds->IsEmpty() && !FReadOnly;
    Grid->SetOptionEh(ehlib::dghPreferIncSearch, !editable);
    Grid->SetOption(ehlib::dgEditing, editable);
}

// Fields bound to no mode are open to the user's choice; a field of one mode can be offered only
// while the editor is in that mode.
bool TStdBudgetEditorForm::CanColumnBeVisible(ril::TNColumn* Column) {
    const TStdEditMode mode = IsChangeModeField(Column->FieldName());
    return mode == semNone || mode == FEditorMode;
}

// Only a column that is bound to no mode and takes no input may be hidden, so the user cannot lose
// a cell that has to be filled in.
bool TStdBudgetEditorForm::CanColumnBeInvisible(ril::TNColumn* Column) {
    return IsChangeModeField(Column->FieldName()) == semNone && !IsCanColEdit(Column->FieldName());
}

// Can only take visibility away: a column already hidden stays hidden. A mode-bound column needs
// both its own mode and FChangeMode.
void TStdBudgetEditorForm::CheckColumnVisible(ril::TNColumn* Column, bool& Vis) {
    if (!Vis) return;
    const TStdEditMode mode = IsChangeModeField(Column->FieldName());
    Vis = mode == semNone || (mode == FEditorMode && FChangeMode);
}

// ---- Footers, fonts and colours ----

void TStdBudgetEditorForm::GridGetFooterParams(rtl::TObject* Sender, Integer DataCol, Integer Row,
                                               ehlib::TColumnEh* Column, vcl::TFont& AFont,
                                               vcl::TColor& Background, vcl::TAlignment& Alignment,
                                               ehlib::TGridDrawState State, String& Text) {
    (void)Sender;
    (void)DataCol;
    (void)Row;
    (void)AFont;
    (void)Background;
    (void)Alignment;
    (void)State;
    const String& name = Column->FieldName();
    // Returning here leaves Text as the grid passed it, so other columns keep their own footer.
    if (rtl::Pos("_AMT", name) == 0 || rtl::Pos("DYEAR_AMT", name) > 0) return;
    rtl::Currency sum;
    const vcl::TField* field = cds->FindField(name);
    // A closed list or a missing field leaves the sum at zero. Records are numbered from 1, and
    // amounts of 1000.25 and 234.25 give "1234.50".
    if (field && cds->Active() && strLines->GetFieldIndex(name) >= 0)
        for (Integer r = 1; r <= cds->RecordCount(); ++r)
            cds->ReadRecord(r, [&] { sum += field->AsCurrency(); });
    Text = EditorAmountText(sum);
}

void TStdBudgetEditorForm::GridGetCellParams(rtl::TObject* Sender, ehlib::TColumnEh* Column,
                                             vcl::TFont& AFont, vcl::TColor& Background,
                                             ehlib::TGridDrawState State) {
    (void)Sender;
    (void)Background;
    if (IsInsertedRecord(cdsID->AsString())) {
        // Bold is added to the font's present style, so other style bits set before remain.
        vcl::TFontStyles style = AFont.Style();
        style.Include(vcl::fsBold);
        AFont.SetStyle(style);
    }
    const vcl::TField* field = Column->Field();
    if (IsAmountField(field) && !field->IsNull() && field->AsCurrency() < rtl::Currency(0)) {
        // The plain window text colour would be hard to read on the selection background, so it
        // alone is swapped; a colour chosen on purpose is kept even on a selected cell.
        const vcl::TColor negative = FEditorSetup->NegativeAmtColor();
        AFont.SetColor(State.Contains(ehlib::gdSelected) && negative == vcl::clWindowText ? vcl::clWindow
                                                                                          : negative);
    }
}

void TStdBudgetEditorForm::GridDrawColumnCell(rtl::TObject* Sender, const vcl::TRect& Rect, Integer DataCol,
                                              ehlib::TColumnEh* Column, ehlib::TGridDrawState State) {
    (void)Sender;
    if (Column->ReadOnly() || !cds->Active()) return;
    const vcl::TField* field = Column->Field();
    vcl::TFont& font = Grid->Canvas().Font();
    const bool temporary = GetID() < 0;
    // The style is assigned both ways because the canvas font is shared between cells; without the
    // empty style, bold would carry over to the next cell drawn.
    font.SetStyle(temporary || (field && IsCellShownChanged(*field)) ? vcl::TFontStyles{vcl::fsBold}
                                                                     : vcl::TFontStyles{});
    if (temporary && !cdsVERSION->IsNull() && !State.Contains(ehlib::gdFocused) &&
        GetAmtFields()->IndexOf(Column->FieldName()) >= 0)
        font.SetColor(vcl::clBlue);
    // Must follow the font changes, since it paints with the canvas font as it stands now.
    Grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
}

// Being recorded as changed is not enough: a cell taken from "100" to "150" and back to "100" has
// equal texts and is not shown as changed. The record is checked first, so an original is asked
// for only where one exists.
bool TStdBudgetEditorForm::IsCellShownChanged(const vcl::TField& Field) const {
    const Integer row = cds->GetRowID();
    return IsCellChanged(row, Field.FieldName()) && CellOriginal(row, Field.FieldName()) != Field.AsString();
}

// ---- Keys ----

void TStdBudgetEditorForm::GridKeyDown(rtl::TObject* Sender, rtl::Word& Key, vcl::TShiftState Shift) {
    (void)Sender;
    (void)Shift;
    if (Key != vcl::VK_RETURN) return;
    // Clearing the key marks Enter as handled, so it is not processed a second time after the
    // action.
    Key = 0;
    if (FIsReference) {
        actReferenceSelect->Execute();
    } else if (Grid->EditorMode()) {
        // Posting comes before the move so that the typed value is in the record when the next
        // cell is entered.
        if (cds->State() == vcl::dsEdit) cds->Post();
        GoNextEditCol(*Grid);
    } else {
        EditActionExecute(EditAction);
    }
}

void TStdBudgetEditorForm::GoNextEditCol(ehlib::TDBGridEh& AGrid) {
    sor::GoNextEditCol(AGrid, [this](const String& Name) { return IsEditedColumn(Name); });
}

void TStdBudgetEditorForm::FormKeyDown(rtl::TObject* Sender, rtl::Word& Key, vcl::TShiftState Shift) {
    sor::TStdCustomForm::FormKeyDown(Sender, Key, Shift);
    // Key is passed by reference and tested after the base handler, so an Escape that the base
    // form has cleared does not close this one.
    if (Key == vcl::VK_ESCAPE) CloseActionExecute(Sender);
}

void TStdBudgetEditorForm::actCloseExecute(rtl::TObject* Sender) {
    (void)Sender;
    if (ActiveControl() == Grid && Grid->EditorMode())
        Grid->HideEditor();
    else
        Close();
}

// ---- Texts, sorting, copying and small handlers ----

void TStdBudgetEditorForm::GridGetSortField(rtl::TObject* Sender, vcl::TField*& Field) {
    (void)Sender;
    // Without lookup sorting, or for an ordinary field, the proposed sort field stays as it is.
    if (!Grid->LookupSorting() || !Field || !Field->Lookup()) return;
    // Sorting goes by the stored key instead of the looked-up text; if no field has that name, the
    // proposal stands.
    if (vcl::TField* key = cds->FindField(Field->KeyFields())) Field = key;
}

void TStdBudgetEditorForm::actCopyGridExecute(rtl::TObject* Sender) {
    (void)Sender;
    sor::NDBGrid_DoCopyAction(*Grid, true);
}

void TStdBudgetEditorForm::actCopyGridUpdate(rtl::TObject* Sender) {
    (void)Sender;
    actCopyGrid->SetEnabled(GetIsOpen());
}

void TStdBudgetEditorForm::GroupButtonClick(rtl::TObject* Sender) {
    (void)Sender;
    // The comparison keeps a click that changes nothing from switching the mode again.
    if (GetGroupMode() != GroupButton->Down()) SetGroupMode(GroupButton->Down());
}

void TStdBudgetEditorForm::miRestoreClick(rtl::TObject* Sender) {
    (void)Sender;
    RestoreAll();
}

void TStdBudgetEditorForm::FormResize(rtl::TObject* Sender) {
    (void)Sender;
    // Keeps the splitter's minimum free beside the tree: a form 1000 wide with a minimum of 30
    // limits the tree to 970.
    GroupTree->Constraints().SetMaxWidth(Width() - Splitter->MinSize());
}

void TStdBudgetEditorForm::cdsCODEGetText(vcl::TField* Sender, String& Text, bool DisplayText) {
    Text = FormatCodeFieldEx(Sender, DisplayText, U'0');
}

void TStdBudgetEditorForm::cdsBUDGET_IDGetText(vcl::TField* Sender, String& Text, bool DisplayText) {
    Text.clear();
    // The text stays empty when it is asked for editing, not display, and while the shared budget
    // list does not exist.
    if (!DisplayText || Sender->IsNull() || !ExpenseDM || !ExpenseDM->cds_Budget_) return;
    ril::TNDataSet& budgets = *ExpenseDM->cds_Budget_;
    // The list is opened at the first cell that needs it and is left open for the following ones.
    if (!budgets.Active()) budgets.Open();
    Text = rtl::VarToStr(budgets.Lookup("ID", Sender->Value(), "CAPTION"));
}

}  // namespace mub2
