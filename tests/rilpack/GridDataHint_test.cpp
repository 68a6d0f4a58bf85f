// Reading a record other than the current one, and the data hints a grid shows over its cells.
#include <gtest/gtest.h>

#include <vector>

#include "ehlib/DBGridEh.h"
#include "rilpack/NDataSet.h"
#include "vcl/DBFields.h"

namespace {

using rtl::Integer;
using rtl::String;
using vcl::Variant;

// Three stored rows are shown through a data set with a calculated field, and scrolls counts
// AfterScroll events, so a test can prove that reading another record leaves the cursor alone.
class GridDataHintTest : public testing::Test {
protected:
    void SetUp() override {
        store.AddFieldDef("CODE", ril::ndtString, 10);
        store.AddFieldDef("AMOUNT", ril::ndtCurrency);
        store.Open();
        for (const auto& [rowCode, rowAmount] : std::vector<std::pair<const char*, const char*>>{
                 {"0102", "10.5"}, {"0104", "20"}, {"0409", "30"}})
            store.AddRow({Variant(rowCode), Variant(rtl::StrToCurr(rowAmount))});
        code = vcl::NewField<vcl::TWideStringField>(&owner, &dataSet, "CODE");
        amount = vcl::NewField<vcl::TCurrencyField>(&owner, &dataSet, "AMOUNT");
        // DOUBLED has no field def in the store; its value comes only from OnCalcFields, so a
        // right value for another record shows that the calculation ran for that record too.
        doubled = vcl::NewField<vcl::TCurrencyField>(&owner, &dataSet, "DOUBLED");
        doubled->SetFieldKind(vcl::fkCalculated);
        dataSet.OnCalcFields = [this](vcl::TDataSet*) {
            doubled->SetAsCurrency(amount->AsCurrency() + amount->AsCurrency());
        };
        dataSet.AfterScroll = [this](vcl::TDataSet*) { ++scrolls; };
        dataSet.SetDataStore(&store);
        dataSet.Open();
        // Scroll events raised while opening must not count against a test.
        scrolls = 0;
    }
    void TearDown() override { dataSet.Close(); }

    // Members are destroyed in reverse order: dataSet goes before the store it reads, and owner
    // last.
    vcl::TComponent owner{nullptr};
    ril::TNDataStore store{nullptr};
    ril::TNDataSet dataSet{nullptr};
    vcl::TField* code = nullptr;
    vcl::TField* amount = nullptr;
    vcl::TField* doubled = nullptr;
    Integer scrolls = 0;
};

TEST_F(GridDataHintTest, ReadRecordReadsAnotherRecordWithoutMoving) {
    dataSet.SetRecNo(1);
    scrolls = 0;
    String seen, seenDoubled;
    // The values are copied out inside the callback, since the same field objects show the current
    // record again once ReadRecord returns. Record 3 holds 30, so DOUBLED reads 60 there and 21
    // (10.5 twice) back on record 1.
    dataSet.ReadRecord(3, [&] {
        seen = code->AsString();
        seenDoubled = doubled->AsString();
    });
    EXPECT_EQ(seen, "0409");
    EXPECT_EQ(seenDoubled, "60");
    EXPECT_EQ(dataSet.RecNo(), 1);
    EXPECT_EQ(code->AsString(), "0102");
    EXPECT_EQ(doubled->AsString(), "21");
    EXPECT_EQ(scrolls, 0);
    // Record numbers run from 1 to 3 here, so 4 and 0 are the nearest ones outside on either side.
    EXPECT_THROW(dataSet.ReadRecord(4, [] {}), vcl::EDatabaseError);
    EXPECT_THROW(dataSet.ReadRecord(0, [] {}), vcl::EDatabaseError);
}

TEST_F(GridDataHintTest, ReadRecordKeepsAnEditInProgress) {
    dataSet.SetRecNo(2);
    dataSet.Edit();
    code->SetAsString("0105");
    String other, current;
    dataSet.ReadRecord(1, [&] { other = code->AsString(); });
    // Asked for the record being edited, ReadRecord gives the unposted 0105, not the stored 0104.
    dataSet.ReadRecord(2, [&] { current = code->AsString(); });
    EXPECT_EQ(other, "0102");
    EXPECT_EQ(current, "0105");
    EXPECT_EQ(dataSet.State(), vcl::dsEdit);
    EXPECT_EQ(code->AsString(), "0105");
    // An error inside gives the fields back to the current record.
    EXPECT_THROW(dataSet.ReadRecord(3, [] { throw rtl::Exception("сбой"); }), rtl::Exception);
    EXPECT_EQ(code->AsString(), "0105");
    dataSet.Cancel();
    // Cancel brings back 0104, so the reads in between did not post the edit.
    EXPECT_EQ(code->AsString(), "0104");
}

TEST_F(GridDataHintTest, TheGridHintsACellWithItsTextUnlessTheHandlerGivesAnother) {
    auto* source = vcl::Create<vcl::TDataSource>(&owner);
    source->SetDataSet(&dataSet);
    auto* grid = vcl::Create<ehlib::TDBGridEh>(&owner);
    grid->SetBounds(0, 0, 300, 200);
    grid->SetDefaultRowHeight(20);
    grid->SetDataSource(source);
    // The columns cover x 0 to 59 and 60 to 139. With rows 20 high and the title on top, record n
    // starts at y = 20 * n, so (10, 45) falls in CODE of record 2.
    ehlib::TColumnEh& codeColumn = grid->Columns().Add();
    codeColumn.SetFieldName("CODE");
    codeColumn.SetWidth(60);
    ehlib::TColumnEh& amountColumn = grid->Columns().Add();
    amountColumn.SetFieldName("AMOUNT");
    amountColumn.SetWidth(80);
    dataSet.SetRecNo(1);
    scrolls = 0;

    // Without a handler: the cell's text.
    EXPECT_EQ(grid->DataHint(10, 45), "0104");
    EXPECT_EQ(grid->DataHint(70, 65), "30");

    struct TCall {
        vcl::TPoint Cursor;
        ehlib::TGridCoord Cell;
        vcl::TPoint InCell;
        ehlib::TColumnEh* Column;
        String Default, Code;
    };
    std::vector<TCall> calls;
    grid->OnDataHintShow = [&](ehlib::TDBGridEh* Sender, vcl::TPoint CursorPos, ehlib::TGridCoord Cell,
                               vcl::TPoint InCellCursorPos, ehlib::TColumnEh* Column,
                               ehlib::TDBGridEhDataHintParams& Params, bool& Processed) {
        EXPECT_EQ(Sender, grid);
        EXPECT_FALSE(Processed);
        // Recorded before HintStr is replaced, so Default keeps the text the grid offered. The
        // code field is read here to show that fields give the hovered record during the handler,
        // though the cursor stays on record 1.
        calls.push_back({CursorPos, Cell, InCellCursorPos, Column, Params.HintStr, code->AsString()});
        if (Column == &amountColumn) {
            Params.HintStr = "Сумма строки " + code->AsString();
            Processed = true;
        }
    };
    EXPECT_EQ(grid->DataHint(75, 47), "Сумма строки 0104");
    // For the CODE column the handler leaves Processed false, and the cell's own text stands.
    EXPECT_EQ(grid->DataHint(5, 61), "0409");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].Cursor, vcl::Point(75, 47));
    EXPECT_EQ(calls[0].Cell, (ehlib::TGridCoord{1, 2}));
    // The position inside the cell is 75 - 60 = 15 across and 47 - 40 = 7 down.
    EXPECT_EQ(calls[0].InCell, vcl::Point(15, 7));
    EXPECT_EQ(calls[0].Column, &amountColumn);
    EXPECT_EQ(calls[0].Default, "20");
    EXPECT_EQ(calls[0].Code, "0104");
    EXPECT_EQ(calls[1].Cell, (ehlib::TGridCoord{0, 3}));
    EXPECT_EQ(calls[1].Code, "0409");

    // Titles and places without a cell show no data hint and call nobody.
    calls.clear();
    // In turn: the title row, the space right of the last column (x past 140), and the space below
    // record 3, which ends at y = 80.
    EXPECT_EQ(grid->DataHint(10, 5), "");
    EXPECT_EQ(grid->DataHint(250, 30), "");
    EXPECT_EQ(grid->DataHint(10, 90), "");
    EXPECT_TRUE(calls.empty());
    // The cursor never moved.
    EXPECT_EQ(dataSet.RecNo(), 1);
    EXPECT_EQ(scrolls, 0);
}

}  // namespace
