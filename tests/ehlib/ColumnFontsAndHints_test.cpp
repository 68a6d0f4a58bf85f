// Columns' fonts, title hints and cell rectangles of the data grid.
#include <gtest/gtest.h>

#include "ehlib/DBGridEh.h"

namespace {

using namespace ehlib;

// Builds a data grid with no data source in each test and checks what its columns hold for
// themselves and how cells are laid out. The grid's font is set before the column is added, so the
// column is seen starting with Tahoma 10 without anything being set on it. Rectangles and column
// lookups go by position among the visible columns.
TEST(ColumnFontsAndHints, AColumnStartsWithTheGridsFontAndKeepsItsOwn) {
    vcl::TComponent owner(nullptr);
    auto* grid = vcl::Create<TDBGridEh>(&owner);
    grid->Font().SetName("Tahoma");
    grid->Font().SetSize(10);
    TColumnEh& column = grid->Columns().Add();
    EXPECT_EQ(column.Font().Name(), "Tahoma");
    EXPECT_EQ(column.Font().Size(), 10);
    column.Font().SetStyle(vcl::TFontStyles{vcl::fsBold});
    // Bold was set on the column's font, so an empty style here proves that the two fonts are
    // separate objects.
    EXPECT_TRUE(grid->Font().Style().Empty());
    EXPECT_EQ(column.Title().Hint(), "");
    column.Title().SetHint("Раздел, подраздел");
    EXPECT_EQ(column.Title().Hint(), "Раздел, подраздел");
    EXPECT_FALSE(grid->UseMultiTitle());
    grid->SetUseMultiTitle(true);
    EXPECT_TRUE(grid->UseMultiTitle());
}

TEST(ColumnFontsAndHints, CellRectanglesAndColumnsFollowTheVisibleColumns) {
    vcl::TComponent owner(nullptr);
    auto* grid = vcl::Create<TDBGridEh>(&owner);
    grid->SetDefaultRowHeight(20);
    TColumnEh& a = grid->Columns().Add();
    a.SetWidth(50);
    TColumnEh& hidden = grid->Columns().Add();
    hidden.SetVisible(false);
    TColumnEh& b = grid->Columns().Add();
    b.SetWidth(70);
    EXPECT_EQ(grid->CellRect(0, 0), vcl::Rect(0, 0, 50, 20));
    // The hidden column takes no width, so b is visible column 1: it spans 50 to 50 + 70 = 120,
    // and row 2 spans 2 * 20 = 40 to 60.
    EXPECT_EQ(grid->CellRect(1, 2), vcl::Rect(50, 40, 120, 60));
    // With two visible columns, 2 and -1 are out of range and give an empty rectangle, and below a
    // null column, instead of an exception.
    EXPECT_EQ(grid->CellRect(2, 0), vcl::TRect{});
    EXPECT_EQ(grid->CellRect(-1, 0), vcl::TRect{});
    EXPECT_EQ(grid->VisibleColumn(0), &a);
    EXPECT_EQ(grid->VisibleColumn(1), &b);
    EXPECT_EQ(grid->VisibleColumn(2), nullptr);
    EXPECT_EQ(grid->VisibleColumn(-1), nullptr);
}

}  // namespace
