// Edit masks: their fields, and values formatted by them.
#include "vcl/MaskUtils.h"

#include <gtest/gtest.h>

namespace {

using rtl::String;

// Twenty positions (5, 3, 1, 4 and 7) between escaped dots. The leading ! aligns short values to
// the right and > upper-cases letters; the 0 field says that values come without the dots.
constexpr const char* cBankMask = "!>99999\\.aaa\\.9\\.9999\\.9999999;0;_";
// Eleven positions (2, 2, 1 and 6), filled from the left.
constexpr const char* cTreasuryMask = "!cc\\.cc\\.c\\.cccccc;0;_";

struct TParseCase {
    const char* Name;
    const char* EditMask;
    const char* Mask;
    bool SaveLiterals;
    char32_t Blank;
};

TEST(ParseEditMask, SplitsTheThreeFields) {
    // Missing or empty fields fall back to saved literals and the blank '_'. An escaped semicolon
    // belongs to the mask and does not end its field.
    const TParseCase cases[] = {
        {"bank account", cBankMask, "!>99999\\.aaa\\.9\\.9999\\.9999999", false, U'_'},
        {"mask alone", "000", "000", true, U'_'},
        {"literals saved", "00/00;1;*", "00/00", true, U'*'},
        {"no blank field", "00\\.00;0", "00\\.00", false, U'_'},
        {"empty save field", "00;;#", "00", true, U'#'},
        {"escaped separator", "00\\;00;0; ", "00\\;00", false, U' '},
        {"empty", "", "", true, U'_'},
    };
    for (const TParseCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const vcl::TEditMaskParts parts = vcl::ParseEditMask(c.EditMask);
        EXPECT_EQ(parts.Mask, c.Mask);
        EXPECT_EQ(parts.SaveLiterals, c.SaveLiterals);
        EXPECT_EQ(parts.Blank, c.Blank);
    }
}

struct TFormatCase {
    const char* Name;
    const char* EditMask;
    const char* Value;
    const char* Text;
};

TEST(FormatMaskText, InsertsTheLiteralsThatAreNotStored) {
    // Unfilled positions come out as spaces, not as the mask's blank character. Characters beyond
    // the positions are kept on the side away from the alignment: the 22-character account has two
    // too many for 20 right-aligned positions, so "99" goes in front, while "123456" in a
    // left-aligned mask of four gives "12-3456". A mask with no positions puts the whole value
    // after its literals. In the mask <LL<>LL the <> ends the lower-casing, so "ABcd" becomes
    // "abcd" with its last two letters untouched.
    const TFormatCase cases[] = {
        {"bank account", cBankMask, "40702810700000001234", "40702.810.7.0000.0001234"},
        {"bank account, letters upper-cased", cBankMask, "40702abc700000001234", "40702.ABC.7.0000.0001234"},
        {"bank account, Cyrillic letters upper-cased", cBankMask, "40702вгд700000001234",
         "40702.ВГД.7.0000.0001234"},
        {"short value right-aligned with blanks", cBankMask, "1234567", "     .   . .    .1234567"},
        {"long value keeps its leading characters", cBankMask, "9940702810700000001234",
         "9940702.810.7.0000.0001234"},
        {"treasury account", cTreasuryMask, "03533001010", "03.53.3.001010"},
        {"empty value", cTreasuryMask, "", "  .  . .      "},
        {"left-aligned short value", "00\\-00;0;_", "1", "1 -  "},
        {"left-aligned long value keeps its trailing characters", "00\\-00;0;_", "123456", "12-3456"},
        {"plain literals", "00/00;0", "1231", "12/31"},
        {"lower case, then as it comes", "<LL<>LL;0", "ABcd", "abcd"},
        {"mask without positions", "\\(\\);0", "x", "()x"},
        {"empty mask", "", "abc", "abc"},
        {"literals stored: only the case changes", ">cc.cc;1", "ab.cd", "AB.CD"},
    };
    for (const TFormatCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(vcl::FormatMaskText(c.EditMask, c.Value), c.Text);
    }
}

}  // namespace
