// The content of a rich edit: positions over paragraphs and marks, the caret's format, parts copied
// and replaced (and put back as an undo does), formats and alignments of parts.
#include "vcl/RichText.h"

#include <gtest/gtest.h>

#include "RichTextKit.h"

namespace {

using namespace vcl;
using richtest::Describe;
using richtest::Format;
using rtl::String;

// A and M have the default colour clWindowText, which the expected strings show as -16777208; B's
// clRed shows as 255. The three differ in name and size, so a mixed-up format shows in any
// comparison.
const TCharFormat A = Format("Arial", 10);
const TCharFormat B = Format("Times New Roman", 14, clRed, {fsBold});
const TCharFormat M = Format("Courier New", 8);

// "ab" in A centred, "cD" (D in B) right-aligned, an empty paragraph whose mark is M, "ef" in B.
TRichText Sample() {
    TRichText t(A);
    // AddFormat gives the index by which the characters and marks added below refer to their
    // format.
    const Integer a = t.AddFormat(A), b = t.AddFormat(B), m = t.AddFormat(M);
    t.AppendChar('a', a);
    t.AppendChar('b', a);
    // Ends the current paragraph, giving its mark this format and the paragraph this alignment.
    // Characters therefore have to be appended before the call that closes their paragraph.
    t.AppendParagraph(a, taCenter);
    t.AppendChar('c', a);
    t.AppendChar('D', b);
    t.AppendParagraph(b, taRightJustify);
    // Follows another paragraph end with no characters between, which makes the empty paragraph.
    t.AppendParagraph(m, taLeftJustify);
    t.AppendChar('e', b);
    t.AppendChar('f', b);
    // The last paragraph has no break after it, so its mark and alignment are set separately.
    t.SetLastParagraph(b, taLeftJustify);
    return t;
}

TEST(RichText, PositionsCountMarksBetweenParagraphs) {
    const TRichText t = Sample();
    EXPECT_EQ(t.ParagraphCount(), 4);
    // Six characters and three breaks. The last paragraph's mark has a format but no position of
    // its own in the length.
    EXPECT_EQ(t.Length(), 9);  // ab¶cD¶¶ef
    EXPECT_EQ(t.ParagraphStart(1), 3);
    EXPECT_EQ(t.ParagraphStart(3), 7);
    Integer p, o;
    // Position 2 is still in the first paragraph, after "b" and before the mark; the next
    // paragraph begins at 3, after the mark.
    t.Locate(2, p, o);
    EXPECT_EQ(p, 0);
    EXPECT_EQ(o, 2);
    t.Locate(3, p, o);
    EXPECT_EQ(p, 1);
    EXPECT_EQ(o, 0);
    // A position past the end is taken as the end: offset 2 in the last paragraph.
    t.Locate(99, p, o);
    EXPECT_EQ(p, 3);
    EXPECT_EQ(o, 2);
    EXPECT_EQ(t.CharAt(2), U'\r');
    EXPECT_EQ(t.CharAt(4), U'D');
    // The end itself holds no character and reads as 0.
    EXPECT_EQ(t.CharAt(9), 0u);
    EXPECT_EQ(t.PlainText("\n"), "ab\ncD\n\nef");
    // Four positions from 1: b, the mark, c and D. The mark comes out as the given separator.
    EXPECT_EQ(t.PlainText(1, 4, "|"), "b|cD");
}

TEST(RichText, TheCaretTakesTheFormatBeforeItOrAtAParagraphsStartItsFirst) {
    const TRichText t = Sample();
    struct TCase {
        Integer Pos;
        TCharFormat Expected;
    };
    // Sample's paragraphs start at 0, 3, 6 and 7. Position 3 tells the rule apart from a plain
    // look back: the character before it is the mark of the previous paragraph, but the format
    // comes from "c".
    const TCase cases[] = {
        {0, A},  // start of "ab": its first character
        {2, A},  // after b
        {3, A},  // start of "cD": c
        {4, A},  // after c
        {5, B},  // after D
        {6, M},  // the empty paragraph: its mark
        {7, B},  // start of "ef"
        {9, B},  // the end
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Pos);
        EXPECT_EQ(t.CaretFormat(c.Pos), c.Expected);
    }
    // Unlike CaretFormat, CharFormat reads the character or mark at the position itself.
    EXPECT_EQ(t.CharFormat(2), A);  // the mark of "ab"
    EXPECT_EQ(t.CharFormat(6), M);
}

TEST(RichText, PlainTextBreaksLinesIntoParagraphs) {
    // "\r\n", "\r" and "\n" are each one break, and the final one leaves an empty last paragraph.
    // The length is 4 + 3 + 3 characters and 3 breaks, 13.
    const TRichText t = TRichText::FromPlainText("один\r\nдва\rтри\n", B, taCenter);
    EXPECT_EQ(Describe(t, true),
              (std::vector<String>{"C:один{Times New Roman 14 255 B}|Times New Roman 14 255 B",
                                   "C:два{Times New Roman 14 255 B}|Times New Roman 14 255 B",
                                   "C:три{Times New Roman 14 255 B}|Times New Roman 14 255 B",
                                   "C:|Times New Roman 14 255 B"}));
    EXPECT_EQ(t.Length(), 13);
    EXPECT_TRUE(TRichText::FromPlainText("", A).IsEmpty());
    // The explicit length 3 keeps the zero character in the string; FromPlainText then leaves it
    // out.
    EXPECT_EQ(TRichText::FromPlainText(String("a\0b", 3), A).PlainText("\n"), "ab");
}

TEST(RichText, ReplacePutsTheNewTextInPlaceAndPuttingBackRestoresIt) {
    // Count positions from Start are replaced by Source. Expected is written without the marks'
    // formats, which the comparison after putting back does include.
    struct TCase {
        const char* Name;
        Integer Start;
        Integer Count;
        TRichText Source;
        std::vector<String> Expected;
    };
    // clang-format off
    const std::vector<TCase> cases = {
        {"insert inside a paragraph", 1, 0, TRichText::FromPlainText("X", B),
         {"C:a{Arial 10 -16777208}X{Times New Roman 14 255 B}b{Arial 10 -16777208}", "R:c{Arial 10 -16777208}D{Times New Roman 14 255 B}", "L:",
          "L:ef{Times New Roman 14 255 B}"}},
        {"a break splits a paragraph, both halves keep its alignment", 4, 0,
         TRichText::FromPlainText("\n", A, taRightJustify),
         {"C:ab{Arial 10 -16777208}", "R:c{Arial 10 -16777208}", "R:D{Times New Roman 14 255 B}", "L:",
          "L:ef{Times New Roman 14 255 B}"}},
        {"taking out a mark joins the paragraphs, the later mark stays", 1, 3, TRichText(A),
         {"R:a{Arial 10 -16777208}D{Times New Roman 14 255 B}", "L:", "L:ef{Times New Roman 14 255 B}"}},
        {"several paragraphs come with their marks", 8, 0, TRichText::FromPlainText("1\n2\n3", A, taCenter),
         {"C:ab{Arial 10 -16777208}", "R:c{Arial 10 -16777208}D{Times New Roman 14 255 B}", "L:",
          "C:e{Times New Roman 14 255 B}1{Arial 10 -16777208}", "C:2{Arial 10 -16777208}",
          "L:3{Arial 10 -16777208}f{Times New Roman 14 255 B}"}},
        {"everything", 0, 9, TRichText(M), {"L:"}},
        {"at the end", 9, 0, TRichText::FromPlainText("!", M),
         {"C:ab{Arial 10 -16777208}", "R:c{Arial 10 -16777208}D{Times New Roman 14 255 B}", "L:",
          "L:ef{Times New Roman 14 255 B}!{Courier New 8 -16777208}"}},
        {"positions past the end are clamped", 20, 5, TRichText::FromPlainText("?", A),
         {"C:ab{Arial 10 -16777208}", "R:c{Arial 10 -16777208}D{Times New Roman 14 255 B}", "L:",
          "L:ef{Times New Roman 14 255 B}?{Arial 10 -16777208}"}},
    };
    // clang-format on
    const std::vector<String> original = Describe(Sample(), true);
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TRichText t = Sample();
        // Replace clamps its start, so putting the text back needs the same clamped value: 20
        // becomes 9, the length of the sample.
        const Integer start = std::min(c.Start, t.Length());
        const TRichText removed = t.Replace(c.Start, c.Count, c.Source);
        EXPECT_EQ(Describe(t), c.Expected);
        // The inserted text takes up Source.Length() positions; replacing those with the removed
        // part reverses the change. In the case that joins paragraphs, "b¶c" was removed and
        // nothing inserted, so it goes back at 1 over 0 positions.
        t.Replace(start, c.Source.Length(), removed);
        EXPECT_EQ(Describe(t, true), original);
    }
}

TEST(RichText, CopyGivesTheParagraphsItTouches) {
    // Takes b, the mark, c and D. The second paragraph's own mark lies outside the part, yet the
    // copy keeps that paragraph's alignment and mark format.
    const TRichText part = Sample().Copy(1, 4);
    EXPECT_EQ(
        Describe(part, true),
        (std::vector<String>{"C:b{Arial 10 -16777208}|Arial 10 -16777208",
                             "R:c{Arial 10 -16777208}D{Times New Roman 14 255 B}|Times New Roman 14 255 B"}));
    EXPECT_EQ(part.Length(), 4);
}

TEST(RichText, FormatsOfAPartIncludeTheLastMarkOnlyAtTheEnd) {
    TRichText t = Sample();
    // Returns a changed copy; ChangeFormats applies it to each slot of the part and reports
    // whether any format became different.
    const auto bold = [](const TCharFormat& F) {
        TCharFormat f = F;
        f.Style.Include(fsBold);
        return f;
    };
    // "ab" has a slot for each character. "ef" reaches the end of the text, so the last mark is a
    // third slot.
    EXPECT_EQ(t.FormatSlotCount(0, 2), 2);
    EXPECT_EQ(t.FormatSlotCount(7, 2), 3);
    EXPECT_TRUE(t.ChangeFormats(0, 3, bold));  // a, b and the mark of "ab"
    EXPECT_EQ(Describe(t, true)[0], "C:ab{Arial 10 -16777208 B}|Arial 10 -16777208 B");
    EXPECT_EQ(Describe(t, true)[1],
              "R:c{Arial 10 -16777208}D{Times New Roman 14 255 B}|Times New Roman 14 255 B");
    EXPECT_FALSE(t.ChangeFormats(7, 2, bold));  // "ef" and the last mark are bold already

    const std::vector<Integer> before = t.FormatIndexes(0, 9);
    // Nine positions and the last mark.
    ASSERT_EQ(before.size(), 10u);
    t.ChangeFormats(0, 9, [](const TCharFormat& F) {
        TCharFormat f = F;
        f.Size = 30;
        return f;
    });
    // At the end of the text, CharFormat reads the last mark, which the change reached too.
    EXPECT_EQ(t.CharFormat(9).Size, 30);
    t.SetFormatIndexes(0, before);
    EXPECT_EQ(t.FormatIndexes(0, 9), before);
}

TEST(RichText, AlignmentsOfParagraphs) {
    TRichText t = Sample();
    // The bounds are paragraph numbers, both included, and 9 is cut to the last paragraph, 3. The
    // result holds the old alignments of paragraphs 1 to 3, ready for SetAlignments with the same
    // first paragraph.
    const std::vector<TAlignment> old = t.SetAlignment(1, 9, taCenter);
    EXPECT_EQ(old, (std::vector<TAlignment>{taRightJustify, taLeftJustify, taLeftJustify}));
    EXPECT_EQ(t.Alignments(0, 3), (std::vector<TAlignment>{taCenter, taCenter, taCenter, taCenter}));
    t.SetAlignments(1, old);
    EXPECT_EQ(t.Alignments(0, 3),
              (std::vector<TAlignment>{taCenter, taRightJustify, taLeftJustify, taLeftJustify}));
}

}  // namespace
