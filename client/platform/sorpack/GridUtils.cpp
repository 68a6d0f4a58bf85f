/*
 * Reads and drives a grid through its columns and its data set: sets the editing look, steps the
 * cursor between editable cells and turns the table into text. GridCopyText builds one string from
 * title, record and footer lines that all run over the same list of visible columns, so the cells
 * stay aligned; NDBGrid_DoCopyAction only hands that string to the clipboard.
 */
#include "sorpack/GridUtils.h"

#include "vcl/Clipbrd.h"

namespace sor {

namespace {

String CellText(const ehlib::TColumnEh& Column) {
    const vcl::TField* field = Column.Field();
    // Tested before the type, so a Null amount gives an empty cell and not "0.00".
    if (!field || field->IsNull()) return String();
    if (field->DataType() == vcl::ftCurrency || field->DataType() == vcl::ftBCD)
        return rtl::CurrToFixedStr(field->AsCurrency(), 2);
    return field->DisplayText();
}

}  // namespace

void SetGridColors(ehlib::TDBGridEh& Grid, bool Editable, bool ReadOnlyLook) {
    Grid.SetOption(ehlib::dgEditing, Editable);
    Grid.SetColor(ReadOnlyLook ? vcl::clBtnFace : vcl::clWindow);
}

void GoNextEditCol(ehlib::TDBGridEh& Grid, const std::function<bool(const String& FieldName)>& IsEditable) {
    const ehlib::TDBGridColumnsEh& columns = Grid.Columns();
    auto passes = [&](Integer i) { return columns[i]->Visible() && IsEditable(columns[i]->FieldName()); };
    for (Integer i = Grid.SelectedIndex() + 1; i < columns.Count(); ++i)
        if (passes(i)) {
            Grid.SetSelectedIndex(i);
            return;
        }
    vcl::TDataSet* dataSet = Grid.DataSet();
    // Starts again at column 0 and includes the current column. If columns 1 and 3 pass and the
    // cursor is on 3, the first loop finds nothing, the data set moves on and column 1 is
    // selected.
    for (Integer i = 0; i < columns.Count(); ++i)
        if (passes(i)) {
            if (dataSet && dataSet->Active()) {
                dataSet->Next();
                // There is no next record, so the selected column stays as it was.
                if (dataSet->Eof()) return;
            }
            Grid.SetSelectedIndex(i);
            return;
        }
}

String GridCopyText(ehlib::TDBGridEh& Grid, bool All) {
    std::vector<ehlib::TColumnEh*> shown;
    for (Integer i = 0; i < Grid.Columns().Count(); ++i)
        if (Grid.Columns()[i]->Visible()) shown.push_back(Grid.Columns()[i]);
    auto line = [&](const std::function<String(ehlib::TColumnEh&)>& Cell) {
        String text;
        for (std::size_t i = 0; i < shown.size(); ++i) text += (i ? "\t" : "") + Cell(*shown[i]);
        return text + "\r\n";
    };
    String text = line([](ehlib::TColumnEh& c) { return c.Title().Caption(); });
    vcl::TDataSet* dataSet = Grid.DataSet();
    if (dataSet && dataSet->Active() && dataSet->RecordCount() > 0) {
        const Integer first = All ? 1 : dataSet->RecNo();
        const Integer last = All ? dataSet->RecordCount() : dataSet->RecNo();
        // Without All both bounds are RecNo and the loop runs once; a RecNo below 1 yields no
        // record line.
        for (Integer r = first; r >= 1 && r <= last; ++r)
            dataSet->ReadRecord(r, [&] { text += line([](ehlib::TColumnEh& c) { return CellText(c); }); });
    }
    if (Grid.FooterRowCount() > 0) text += line([&](ehlib::TColumnEh& c) { return Grid.FooterText(&c); });
    return text;
}

void NDBGrid_DoCopyAction(ehlib::TDBGridEh& Grid, bool All) {
    vcl::Clipboard().SetAsText(GridCopyText(Grid, All));
}

}  // namespace sor
