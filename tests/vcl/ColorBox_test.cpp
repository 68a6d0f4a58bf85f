// The colour box: the colours its style lists, selecting a colour from code, and the user's pick.
#include <gtest/gtest.h>

#include "vcl/ExtCtrls.h"

namespace {

using namespace vcl;

TEST(ColorBox, ListsTheColoursOfItsStyle) {
    TColorBox box(nullptr);
    EXPECT_EQ(box.ColorCount(), 20);
    EXPECT_EQ(box.Items()[0], "Black");
    EXPECT_EQ(box.Items()[19], "Medium Gray");
    EXPECT_EQ(box.Colors(17), clSkyBlue);
    box.SetStyle({cbStandardColors, cbCustomColor});
    EXPECT_EQ(box.ColorCount(), 17);
    EXPECT_EQ(box.Items()[0], "clCustom");
    EXPECT_EQ(box.Items()[1], "clBlack");
    EXPECT_THROW(box.Colors(17), EListError);
}

TEST(ColorBox, SelectsAColourFromCodeWithoutEvents) {
    TColorBox box(nullptr);
    box.SetStyle({cbStandardColors, cbExtendedColors, cbCustomColor, cbPrettyNames});
    int changes = 0;
    box.OnChange = [&](rtl::TObject*) { ++changes; };
    box.SetSelected(clRed);
    EXPECT_EQ(box.Text(), "Red");
    EXPECT_EQ(box.Selected(), clRed);
    // A colour that is not listed goes to the custom item.
    box.SetSelected(0x123456);
    EXPECT_EQ(box.ItemIndex(), 0);
    EXPECT_EQ(box.Selected(), 0x123456);
    EXPECT_EQ(changes, 0);
    // Without a custom item nothing is selected, and the colour is kept.
    box.SetStyle({cbStandardColors});
    box.SetSelected(0x654321);
    EXPECT_EQ(box.ItemIndex(), -1);
    EXPECT_EQ(box.Selected(), 0x654321);
}

TEST(ColorBox, TheUsersPickRunsOnChange) {
    TColorBox box(nullptr);
    box.SetStyle({cbStandardColors, cbCustomColor, cbPrettyNames});
    std::vector<TColor> picked;
    box.OnChange = [&](rtl::TObject*) { picked.push_back(box.Selected()); };
    box.SelectItem(10);  // Red
    box.PickCustomColor(0x0A0B0C);
    EXPECT_EQ(picked, (std::vector<TColor>{clRed, 0x0A0B0C}));
    EXPECT_EQ(box.Text(), "Custom...");
}

}  // namespace
