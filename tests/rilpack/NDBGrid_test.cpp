// The runtime package's grid: its columns are TNColumn, with their own visibility flag, and are
// found by name.
#include "rilpack/NDBGrid.h"

#include <gtest/gtest.h>

namespace {

using namespace ril;

// Checks that AddColumn and the collection's own Add both make TNColumn objects, that hiding a
// column through ColumnVisible leaves the inherited Visible untouched, and that a search by field
// name answers null where nothing matches.
TEST(NDBGrid, ColumnsAreTNColumnsWithTheirOwnVisibility) {
    vcl::TComponent owner(nullptr);
    auto* grid = vcl::Create<TNDBGrid>(&owner);
    TNColumn& a = grid->AddColumn("M_01_AMT");
    ehlib::TColumnEh& b = grid->Columns().Add();
    EXPECT_NE(dynamic_cast<TNColumn*>(&b), nullptr);
    EXPECT_EQ(grid->Column(0), &a);
    EXPECT_TRUE(a.ColumnVisible());
    a.SetColumnVisible(false);
    EXPECT_FALSE(a.ColumnVisible());
    EXPECT_TRUE(a.Visible());
    // Two columns exist, so 2 is the first index past the end.
    EXPECT_THROW(grid->Column(2), vcl::EListError);
}

TEST(NDBGrid, ColumnsAreFoundByFieldNameWithoutRaising) {
    vcl::TComponent owner(nullptr);
    auto* grid = vcl::Create<TNDBGrid>(&owner);
    TNColumn& first = grid->AddColumn("CODE");
    grid->AddColumn("CAPTION");
    // Differs from the first column only in case; the search has to give the earlier of the two.
    grid->AddColumn("code");
    EXPECT_EQ(grid->ColumnByNameWithoutException("CODE"), &first);
    EXPECT_EQ(grid->ColumnByNameWithoutException("Code"), &first);
    EXPECT_EQ(grid->ColumnByNameWithoutException("CAPTION"), grid->Column(1));
    EXPECT_EQ(grid->ColumnByNameWithoutException("NAME"), nullptr);
    EXPECT_EQ(grid->ColumnByNameWithoutException("COD"), nullptr);
}

}  // namespace
