// The selected rows of a grid: bookmarks in selection order, each once.
#include <gtest/gtest.h>

#include "ehlib/DBGridEh.h"

namespace {

TEST(SelectedRowsTest, RowsAreKeptInSelectionOrderOnce) {
    ehlib::TBookmarkListEh rows;
    EXPECT_EQ(rows.Count(), 0);
    rows.Add(vcl::TBookmark(3));
    rows.Add(vcl::TBookmark(1));
    rows.Add(vcl::TBookmark(3));
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows.Items(0), vcl::TBookmark(3));
    EXPECT_EQ(rows.Items(1), vcl::TBookmark(1));
    EXPECT_THROW(rows.Items(2), vcl::EListError);
    EXPECT_THROW(rows.Items(-1), vcl::EListError);
    rows.Clear();
    EXPECT_EQ(rows.List().size(), 0u);
}

}  // namespace
