// How a grid paints its cells (the cell parameters and the drawing handler), its footers, the cell
// editor, sorting by a column, and the base package's grid routines (colours, the next editable
// column, copying the table).
#include <gtest/gtest.h>

#include <vector>

#include "rilpack/NDBGrid.h"
#include "rilpack/NDataSet.h"
#include "rtl/SysUtils.h"
#include "sorpack/GridUtils.h"
#include "vcl/Clipbrd.h"
#include "vcl/DBFields.h"

namespace {

using rtl::Integer;
using rtl::String;
using vcl::Variant;

// A grid with a text column and an amount column over three records: 10.5, -20.255 and an empty
// amount. Column indexes count from 0, record numbers from 1.
class GridPaintingTest : public testing::Test {
protected:
    void SetUp() override {
        store.AddFieldDef("CODE", ril::ndtString, 10);
        store.AddFieldDef("AMOUNT", ril::ndtCurrency);
        store.Open();
        // An empty amount text is stored as Null, not as 0; sorting, summing and copying below
        // depend on the difference.
        for (const auto& [rowCode, rowAmount] : std::vector<std::pair<const char*, const char*>>{
                 {"0104", "10.5"}, {"0102", "-20.255"}, {"0409", ""}})
            store.AddRow({Variant(rowCode), *rowAmount ? Variant(rtl::StrToCurr(rowAmount)) : rtl::Null()});
        code = vcl::NewField<vcl::TWideStringField>(&owner, &dataSet, "CODE");
        amount = vcl::NewField<vcl::TCurrencyField>(&owner, &dataSet, "AMOUNT");
        // Only CODE gets a label. The copied title row further down shows that AMOUNT falls back
        // to its field name.
        code->SetDisplayLabel("Код");
        dataSet.SetDataStore(&store);
        source = vcl::Create<vcl::TDataSource>(&owner);
        source->SetDataSet(&dataSet);
        grid = vcl::Create<ril::TNDBGrid>(&owner);
        grid->SetDataSource(source);
        ril::AddColumn(*grid, "CODE", ehlib::fvtCount, String());
        ril::AddColumn(*grid, "AMOUNT", ehlib::fvtSum, String());
        // Opened last, once the fields, the store and the grid's columns are in place.
        dataSet.Open();
    }
    void TearDown() override { dataSet.Close(); }

    vcl::TComponent owner{nullptr};
    ril::TNDataStore store{nullptr};
    ril::TNDataSet dataSet{nullptr};
    vcl::TDataSource* source = nullptr;
    ril::TNDBGrid* grid = nullptr;
    vcl::TField* code = nullptr;
    vcl::TField* amount = nullptr;
};

TEST_F(GridPaintingTest, CellParametersAndTheDrawingHandlerDecideTheFontOfEachCell) {
    std::vector<String> seen;
    grid->OnGetCellParams = [&](rtl::TObject*, ehlib::TColumnEh* Column, vcl::TFont& Font,
                                vcl::TColor& Background, ehlib::TGridDrawState State) {
        seen.push_back(Column->FieldName() + (State.Contains(ehlib::gdSelected) ? "+" : "-"));
        // The handler reads the field, not a value passed to it, so the record being painted must
        // be the active one while it runs, even though the cursor stays on record 1.
        if (amount->AsCurrency() < rtl::Currency(0)) Font.SetColor(vcl::clRed);
        Background = vcl::clInfoBk;
    };
    const ehlib::TGridCellPaint negative = grid->PaintCell(2, grid->Column(1));
    EXPECT_EQ(negative.Text, "-20.255");
    EXPECT_EQ(negative.FontColor, vcl::clRed);
    EXPECT_EQ(negative.Background, vcl::clInfoBk);
    // Record 1 holds 10.5, so the font stays as it was; the red set for record 2 must not carry
    // over to this cell.
    EXPECT_EQ(grid->PaintCell(1, grid->Column(1)).FontColor, vcl::clWindowText);
    EXPECT_EQ(seen, (std::vector<String>{"AMOUNT-", "AMOUNT+"})) << "record 1 is the current one";
    EXPECT_EQ(dataSet.RecNo(), 1) << "painting does not move the cursor";
    // A drawing handler that asks for bold and then draws as the grid does.
    grid->OnDrawColumnCell = [&](rtl::TObject*, const vcl::TRect& Rect, Integer DataCol,
                                 ehlib::TColumnEh* Column, ehlib::TGridDrawState State) {
        // The handler changes the canvas font first, because the default drawing that follows uses
        // the font it finds there.
        grid->Canvas().Font().SetStyle({vcl::fsBold});
        grid->DefaultDrawColumnCell(Rect, DataCol, Column, State);
    };
    const ehlib::TGridCellPaint bold = grid->PaintCell(3, grid->Column(0));
    EXPECT_EQ(bold.Text, "0409");
    EXPECT_TRUE(bold.Style.Contains(vcl::fsBold));
    EXPECT_EQ(grid->PaintCell(9, grid->Column(0)).Text, "") << "no such record";
}

TEST_F(GridPaintingTest, FootersAggregateTheRecordsAndTheHandlerMayReplaceTheText) {
    // 10.5 - 20.255 = -9.755. The sum keeps its three decimals, unlike the amounts in the copied
    // table.
    EXPECT_EQ(grid->FooterText(grid->Column(1)), "-9.755") << "an empty amount counts for nothing";
    EXPECT_EQ(grid->FooterText(grid->Column(0)), "3");
    grid->OnGetFooterParams = [](rtl::TObject*, Integer DataCol, Integer, ehlib::TColumnEh* Column,
                                 vcl::TFont&, vcl::TColor&, vcl::TAlignment&, ehlib::TGridDrawState,
                                 String& Text) {
        // The handler receives the text already worked out and may build on it; DataCol is 1 for
        // the second column.
        if (Column->FieldName() == "AMOUNT") Text = "sum " + Text + " @" + rtl::IntToStr(DataCol);
    };
    EXPECT_EQ(grid->FooterText(grid->Column(1)), "sum -9.755 @1");
    grid->Column(1)->Footer().SetValueType(ehlib::fvtStaticText);
    grid->Column(1)->Footer().SetValue("итого");
    // The static text takes the place of the sum but still passes through the handler, which wraps
    // it in the same way.
    EXPECT_EQ(grid->FooterText(grid->Column(1)), "sum итого @1");
}

TEST_F(GridPaintingTest, TheCellEditorOpensOnlyWhereEditingIsAllowedAndClosesWhenTheColumnChanges) {
    Integer entered = 0;
    grid->OnColEnter = [&](rtl::TObject*) { ++entered; };
    grid->SetSelectedIndex(1);
    grid->ShowEditor();
    EXPECT_TRUE(grid->EditorMode());
    grid->SetSelectedIndex(0);
    EXPECT_FALSE(grid->EditorMode());
    // One entry for moving to column 1 and one for coming back to column 0.
    EXPECT_EQ(entered, 2);
    grid->SetSelectedIndex(0);
    EXPECT_EQ(entered, 2) << "the same column is not entered again";
    grid->Column(0)->SetReadOnly(true);
    grid->ShowEditor();
    EXPECT_FALSE(grid->EditorMode());
    // The column is made writable again, so that the refusal below can come from the grid's
    // options alone.
    grid->Column(0)->SetReadOnly(false);
    sor::SetGridColors(*grid, false, true);
    EXPECT_EQ(grid->Color(), vcl::clBtnFace);
    grid->ShowEditor();
    EXPECT_FALSE(grid->EditorMode()) << "no editing option";
    // Both flags differ between the two calls: (false, true) gave the button-face colour and no
    // editor, (true, false) gives the window colour and lets the editor open.
    sor::SetGridColors(*grid, true, false);
    EXPECT_EQ(grid->Color(), vcl::clWindow);
    grid->ShowEditor();
    EXPECT_TRUE(grid->EditorMode());
}

TEST_F(GridPaintingTest, SortingByAColumnUsesTheFieldTheHandlerNames) {
    grid->SortByColumn(grid->Column(0));
    dataSet.First();
    EXPECT_EQ(code->AsString(), "0102");
    grid->OnGetSortField = [&](rtl::TObject*, vcl::TField*& Field) {
        // Field is passed by reference and comes in as the column's own field; replacing it makes
        // a click on the code column order by amount: Null, -20.255, 10.5.
        if (Field == code) Field = amount;
    };
    grid->SortByColumn(grid->Column(0));
    dataSet.First();
    EXPECT_EQ(code->AsString(), "0409") << "an empty amount first";
}

TEST_F(GridPaintingTest, GoNextEditColMovesRightThenToTheNextRecord) {
    // The hidden column also shows CODE, so the editable test alone would accept it; it has to be
    // skipped for being invisible.
    ril::AddColumn(*grid, "CODE", ehlib::fvtNon, String()).SetVisible(false);
    auto editable = [](const String& Name) { return Name == "CODE"; };
    grid->SetSelectedIndex(1);
    // From column 1 of record 1, what lies to the right is hidden, so the search goes on at column
    // 0 of record 2.
    sor::GoNextEditCol(*grid, editable);
    EXPECT_EQ(grid->SelectedIndex(), 0) << "the hidden column is passed over";
    EXPECT_EQ(dataSet.RecNo(), 2);
    // With nothing editable the search must still end, and it leaves column and record where they
    // were.
    sor::GoNextEditCol(*grid, [](const String&) { return false; });
    EXPECT_EQ(grid->SelectedIndex(), 0);
    EXPECT_EQ(dataSet.RecNo(), 2);
}

TEST_F(GridPaintingTest, CopyingWritesTitlesRecordsAndFootersWithFixedAmounts) {
    grid->SetFooterRowCount(1);
    // The clipboard in use is handed back here and reinstalled at the end of the test.
    auto clipboard = vcl::SetClipboard(nullptr);
    sor::NDBGrid_DoCopyAction(*grid, true);
    // Record amounts are written with two decimals, so -20.255 becomes -20.26 and Null an empty
    // cell, while the footer keeps -9.755. Tabs part the cells, and a line break also follows the
    // last line.
    EXPECT_EQ(vcl::Clipboard().AsText(),
              "Код\tAMOUNT\r\n0104\t10.50\r\n0102\t-20.26\r\n0409\t\r\n3\t-9.755\r\n");
    dataSet.SetRecNo(2);
    // Without the flag for all records, the current record alone is copied, yet the footers still
    // cover all three.
    EXPECT_EQ(sor::GridCopyText(*grid, false), "Код\tAMOUNT\r\n0102\t-20.26\r\n3\t-9.755\r\n");
    vcl::SetClipboard(clipboard);
}

}  // namespace
