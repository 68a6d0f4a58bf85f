// The masked edit: the text laid into the mask, typing into positions, backspace, removing the mask.
#include "vcl/Mask.h"

#include <gtest/gtest.h>

namespace vcl {
namespace {

TEST(TMaskEdit, LaysTheTextIntoTheMask) {
    TMaskEdit edit(nullptr);
    edit.SetText("12");
    edit.SetEditMask("99.99;1;_");
    // Text holds spaces in the empty positions; only EditText shows the mask's blank character.
    EXPECT_EQ(edit.Text(), "12.  ");
    EXPECT_EQ(edit.EditText(), "12.__");
    edit.SetEditMask("");
    EXPECT_EQ(edit.Text(), "12.  ") << "removing the mask keeps the text";
}

TEST(TMaskEdit, TypingOverwritesPositionsAndSkipsLiterals) {
    TMaskEdit edit(nullptr);
    edit.SetEditMask(">LL.00;1;_");
    edit.SetSelStart(0);
    // The a and b fill the letter positions in upper case, 1 jumps over the dot, x is dropped
    // without moving the caret, and 2 takes the last position.
    edit.TypeText("ab1x2");
    EXPECT_EQ(edit.Text(), "AB.12") << "the letter in a digit position is dropped";
    EXPECT_TRUE(edit.Modified());
    edit.TypeText("3");
    EXPECT_EQ(edit.Text(), "AB.12") << "nothing beyond the last position";
    char32_t backspace = 8;
    edit.KeyPress(backspace);
    EXPECT_EQ(edit.Text(), "AB.1 ");
    edit.SetSelStart(3);
    // The caret stands just after the dot at index 2, so the B at index 1 is cleared. The position
    // stays as a space and nothing to its right shifts.
    edit.KeyPress(backspace);
    EXPECT_EQ(edit.Text(), "A .1 ") << "backspace skips the literal";
    EXPECT_EQ(edit.SelStart(), 1);
}

// With literals saved, a value already contains them, so a full one passes unchanged and a short
// one gets the rest of the mask.
TEST(FormatMaskText, SavedLiteralsFillAShortValue) {
    EXPECT_EQ(FormatMaskText("99.99.9999;1;_", ""), "  .  .    ");
    EXPECT_EQ(FormatMaskText("aa.99.9999;1;_", "0"), "0 .  .    ");
    EXPECT_EQ(FormatMaskText("99.99.9999;1;_", "15.03.2024"), "15.03.2024");
}

}  // namespace
}  // namespace vcl
