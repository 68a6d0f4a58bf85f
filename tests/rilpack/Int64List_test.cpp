// The list of 64-bit identifiers.
#include <gtest/gtest.h>

#include "rilpack/Utils.h"

namespace {

// Checks that the list keeps duplicates in the order added: the second 5000000000, a value too
// wide for 32 bits, lands at index 2, while IndexOf still answers 0 and gives -1 for an absent
// value.
TEST(Int64List, KeepsTheOrderOfAddingAndFindsTheFirst) {
    ril::TInt64List list;
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Add(5000000000LL), 0);
    EXPECT_EQ(list.Add(-3), 1);
    EXPECT_EQ(list.Add(5000000000LL), 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list[1], -3);
    EXPECT_EQ(list.IndexOf(5000000000LL), 0);
    EXPECT_EQ(list.IndexOf(7), -1);
    EXPECT_THROW(list.Items(3), vcl::EListError);
    EXPECT_THROW(list.Items(-1), vcl::EListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(list.Values().empty());
}

}  // namespace
