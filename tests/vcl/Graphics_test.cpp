/*
 * Checks how colours resolve to RGB, how a font keeps its size and height in step, and how
 * canvases and labels measure text. The measurer is shared by whatever measures, so a test that
 * installs its own keeps the one SetTextMeasurer returns and puts it back at the end. Without
 * that, later tests would measure by the wrong rule.
 */
#include "vcl/Graphics.h"

#include <gtest/gtest.h>

#include <memory>

#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

TEST(Colors, SystemColoursResolveThroughTheScheme) {
    struct TCase {
        TColor Color;
        TColor RGB;
    };
    // Red sits in the low byte, so clRed is 0x0000FF. Plain colours and clNone pass through
    // unchanged, and a system index outside the scheme, such as 99, gives 0.
    const TCase cases[] = {
        {clWindowText, 0x000000}, {clWindow, 0xFFFFFF}, {clBtnFace, 0xF0F0F0},
        {clHighlight, 0xD77800},  {clInfoBk, 0xE1FFFF}, {clRed, 0x0000FF},
        {0x00A7B3FF, 0x00A7B3FF}, {SystemColor(99), 0}, {clNone, clNone},
    };
    for (const TCase& c : cases) EXPECT_EQ(ColorToRGB(c.Color), c.RGB) << std::hex << c.Color;
    EXPECT_LT(clWindow, 0);
    EXPECT_EQ(static_cast<rtl::Cardinal>(clWindow), 0xFF000005u);
}

TEST(Colors, MulDivRoundsHalfAwayFromZero) {
    struct TCase {
        int Value, Num, Den, Result;
    };
    // 3 * 1 / 2 is 1.5 and gives 2, and -1.5 gives -2. A zero denominator gives -1. 2000000000 * 3
    // does not fit in 32 bits, so the product needs a wider type before the division.
    const TCase cases[] = {
        {8, 96, 72, 11}, {-13, 72, 96, -10}, {10, 16, 13, 12}, {3, 1, 2, 2},
        {-3, 1, 2, -2},  {5, 1, -2, -3},     {7, 3, 0, -1},    {2000000000, 3, 4, 1500000000}};
    for (const TCase& c : cases)
        EXPECT_EQ(MulDiv(c.Value, c.Num, c.Den), c.Result) << c.Value << "*" << c.Num;
}

TEST(Font, SizeAndHeightFollowEachOther) {
    TFont font;
    EXPECT_EQ(font.Name(), "MS Sans Serif");
    EXPECT_EQ(font.Size(), 8);
    // 8 * 96 / 72 is 10.67, rounded to 11 and negated.
    EXPECT_EQ(font.Height(), -11);
    int changes = 0;
    font.OnChange = [&](TObject*) { ++changes; };
    font.SetHeight(-13);
    EXPECT_EQ(font.Size(), 10);
    font.SetSize(10);  // the height it already has
    EXPECT_EQ(font.Height(), -13);
    font.SetSize(12);
    EXPECT_EQ(font.Height(), -16);
    font.SetStyle({fsBold, fsUnderline});
    EXPECT_EQ(font.Style().Bits(), 5u);
    font.SetStyle({fsBold, fsUnderline});
    // Three real changes: height -13, size 12 and the new style. Setting a value already in force
    // does not raise OnChange.
    EXPECT_EQ(changes, 3);
    TFont copy;
    copy.Assign(font);
    EXPECT_EQ(copy.Size(), 12);
    EXPECT_TRUE(copy.Style().Contains(fsUnderline));
}

class TWideMeasurer : public ITextMeasurer {
public:
    rtl::Integer TextWidth(const TFont& Font, const String& Text) const override {
        return static_cast<rtl::Integer>(Text.size()) * (Font.Style().Contains(fsBold) ? 3 : 2);
    }
    rtl::Integer TextHeight(const TFont& Font, const String&) const override { return -Font.Height(); }
};

TEST(TextMeasurer, CountsCharactersAndCanBeReplaced) {
    TCanvas canvas;
    EXPECT_EQ(canvas.TextWidth("0000"), 32);
    EXPECT_EQ(canvas.TextWidth("Период:"), 56);  // characters, not bytes
    EXPECT_EQ(canvas.TextHeight("0"), 16);
    auto previous = SetTextMeasurer(std::make_shared<TWideMeasurer>());
    canvas.Font().SetStyle({fsBold});
    EXPECT_EQ(canvas.TextWidth("ab"), 6);
    EXPECT_EQ(canvas.TextHeight("0"), 11);
    // A label measures with the installed measurer too.
    TLabel label(nullptr);
    label.SetCaption("abc");
    // Three characters at 2 each, since the label's own font is not bold.
    EXPECT_EQ(label.Width(), 6);
    SetTextMeasurer(previous);
    EXPECT_EQ(canvas.TextWidth("ab"), 16);
    SetTextMeasurer(nullptr);  // the default again
    EXPECT_EQ(canvas.TextWidth("ab"), 16);
}

TEST(Font, AControlsFontChangeReachesTheControl) {
    TLabel label(nullptr);
    label.SetCaption("x");
    auto previous = SetTextMeasurer(std::make_shared<TWideMeasurer>());
    label.Font().SetHeight(-20);
    // The caption was set before the measurer was installed, so only the font change can have made
    // the label measure itself again.
    EXPECT_EQ(label.Height(), 20);
    SetTextMeasurer(previous);
}

}  // namespace
