// Combo boxes whose items carry numbers: the numbers stay with their items and go with Clear.
#include <gtest/gtest.h>

#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

TEST(ComboBoxItemTags, EachItemKeepsItsNumber) {
    TComboBox combo(nullptr);
    EXPECT_EQ(combo.AddItem("Расходы", 2), 0);
    EXPECT_EQ(combo.AddItem("Доходы", 1), 1);
    combo.Items().Add("без номера");
    EXPECT_EQ(combo.AddItem("Источники", 3), 3);
    EXPECT_EQ(combo.Items().Count(), 4);
    const Integer expected[] = {2, 1, 0, 3};
    for (Integer i = 0; i < 4; ++i) EXPECT_EQ(combo.ItemTag(i), expected[i]) << i;
    // Deleting an item moves the numbers of those after it along with them.
    combo.Items().Delete(0);
    EXPECT_EQ(combo.Items()[0], "Доходы");
    EXPECT_EQ(combo.ItemTag(0), 1);
    EXPECT_EQ(combo.ItemTag(2), 3);
    EXPECT_THROW(combo.ItemTag(3), EListError);
    EXPECT_THROW(combo.ItemTag(-1), EListError);
}

TEST(ComboBoxItemTags, ClearDropsTheNumberedItemsAndTheSelection) {
    TComboBox combo(nullptr);
    combo.AddItem("Выплаты", 1);
    combo.AddItem("Поступления", 2);
    combo.SetItemIndex(1);
    EXPECT_EQ(combo.Text(), "Поступления");
    combo.Clear();
    EXPECT_EQ(combo.Items().Count(), 0);
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(combo.Text(), "");
    combo.AddItem("Отражение остатков", 5);
    EXPECT_EQ(combo.ItemTag(0), 5);
}

}  // namespace
