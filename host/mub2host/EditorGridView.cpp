/*
 * Prints the budget editor's grid as text and plays its drill-down to documents. Both functions
 * work on the live form: WriteEditorGrid asks the grid to paint each cell, while WriteDrillDown
 * moves the current line and column and runs the form's own action. The document list it prints is
 * found among the children of the editor's host object.
 */
#include "mub2host/EditorGridView.h"

#include <map>
#include <ostream>

#include "mub2host/Console.h"
#include "rtl/SysUtils.h"

namespace mub2host {

namespace {

// Keeps the grid's order; the pointers are the grid's own columns.
std::vector<ehlib::TColumnEh*> ShownColumns(mub2::TStdBudgetEditorForm& Editor) {
    std::vector<ehlib::TColumnEh*> shown;
    for (Integer i = 0; i < Editor.Grid->Columns().Count(); ++i)
        if (Editor.Grid->Columns()[i]->Visible()) shown.push_back(Editor.Grid->Columns()[i]);
    return shown;
}

}  // namespace

void WriteEditorGrid(mub2::TStdBudgetEditorForm& Editor, std::ostream& Out) {
    ril::TNDBGrid& grid = *Editor.Grid;
    const std::vector<ehlib::TColumnEh*> shown = ShownColumns(Editor);
    TConsoleTable columns({{"Колонка", caLeft}, {"Поле", caLeft}, {"Правка", caLeft}, {"Итог", caRight}});
    for (ehlib::TColumnEh* c : shown)
        columns.AddRow(
            {c->Title().Caption(), c->FieldName(), c->ReadOnly() ? "нет" : "да", grid.FooterText(c)});
    columns.Write(Out);
    // The cells of the tree's classification columns and of the amounts: what fits the console.
    std::vector<ehlib::TColumnEh*> cellColumns;
    std::vector<TConsoleColumn> heads;
    for (ehlib::TColumnEh* c : shown) {
        // A column may have no field; it then does not count as an amount.
        const vcl::TField* field = c->Field();
        const bool amount =
            field && (field->DataType() == vcl::ftCurrency || field->DataType() == vcl::ftBCD);
        String key = c->FieldName();
        // Cuts the last three characters, so "KFSR_CODE_LU" becomes "KFSR_CODE" and can be
        // compared with the category names. This relies on "_LU" standing at the end.
        if (rtl::Pos("_LU", key) > 0) key = rtl::Copy(key, 1, rtl::Length(key) - 3);
        // The test is > 0 and not >= 0: besides a name that is no category, it leaves out the
        // first category of the tree.
        const bool category = Editor.GroupTree->Categories().IndexOf(key) > 0 && rtl::Pos("_CODE", key) > 0;
        if (!amount && !category) continue;
        cellColumns.push_back(c);
        heads.push_back({c->Title().Caption(), amount ? caRight : caLeft});
    }
    TConsoleTable cells(heads);
    bool anyBold = false;
    // Rows count from 1. With a closed data set the loop does not run, and the table has only its
    // footer.
    for (Integer r = 1; Editor.cds->Active() && r <= Editor.cds->RecordCount(); ++r) {
        std::vector<String> row;
        for (ehlib::TColumnEh* c : cellColumns) {
            const ehlib::TGridCellPaint paint = grid.PaintCell(r, c);
            const bool bold = paint.Style.Contains(vcl::fsBold);
            anyBold = anyBold || bold;
            row.push_back(paint.Text + (bold ? " *" : ""));
        }
        cells.AddRow(std::move(row));
    }
    std::vector<String> footer;
    for (ehlib::TColumnEh* c : cellColumns) footer.push_back(grid.FooterText(c));
    // The label takes the place of the first column's own footer; with no columns there is nothing
    // to replace.
    if (!footer.empty()) footer.front() = "Итого";
    cells.AddRow(std::move(footer));
    cells.Write(Out);
    if (anyBold)
        WriteNote(Out,
                  "«*» — ячейка выделена жирным: строка есть только в документах (временный ID) или ячейка "
                  "изменена.");
}

void WriteDrillDown(mub2::TStdBudgetEditorForm& Editor, THostObject& EditorObject, rtl::Int64 LineID,
                    const String& Field, std::ostream& Out) {
    // Locate also makes the line current, which is what the action below works on.
    if (!Editor.cds->Active() || !Editor.cds->Locate("ID", rtl::Variant(LineID), {}))
        throw rtl::Exception("Редактор не показывает строку " + rtl::IntToStr(LineID));
    ril::TNColumn* column = Editor.Grid->ColumnByNameWithoutException(Field);
    if (!column) throw rtl::Exception("В таблице редактора нет колонки " + Field);
    Editor.Grid->SetSelectedIndex(column->Index());
    Editor.mnuShowDoc->Popup(0, 0);
    // The action's enabled state is read only after Update, when it reflects the line and column
    // just selected.
    Editor.ShowOneBLineDocAction->Update();
    if (!Editor.ShowOneBLineDocAction->Enabled())
        throw rtl::Exception("Колонка " + Field + " не ведёт к документам");
    const std::size_t before = EditorObject.Children().size();
    // The counts are taken before the action runs, because the host may either open a new list or
    // show an old one again. A list shown once before goes from 1 to 2; a new one is not in the
    // map, where its count reads as 0, so one showing is enough.
    std::map<const THostObject*, Integer> shows;
    for (const auto& child : EditorObject.Children()) shows[child.get()] = child->ShowCount();
    Editor.ShowOneBLineDocAction->Execute();
    // The list the drill-down showed: the one shown once more than before.
    THostDocumentList* list = nullptr;
    for (const auto& child : EditorObject.Children())
        if (auto* l = dynamic_cast<THostDocumentList*>(child.get()); l && l->ShowCount() > shows[l]) list = l;
    if (!list) throw rtl::Exception("Редактор не открыл список документов");
    WriteHeading(Out, Editor.ShowOneBLineDocAction->Caption() + ": строка " + rtl::IntToStr(LineID) + ", " +
                          column->Title().Caption());
    WriteParagraph(Out, EditorObject.Children().size() > before
                            ? "Хост открыл новый список документов."
                            : "Хост показал уже открытый список документов.");
    list->Write(Out);
}

}  // namespace mub2host
