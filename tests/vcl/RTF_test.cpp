// RTF of the rich edit: what the writer writes, texts written and read back unchanged, a hand-written
// document of the kind word processors write, and malformed input that the reader takes as it can.
#include <gtest/gtest.h>

#include "RichTextKit.h"
#include "vcl/RTFReader.h"
#include "vcl/RTFWriter.h"

namespace {

using namespace vcl;
using richtest::Describe;
using richtest::Format;
using rtl::String;

// The format most texts here are built in, and the fallback handed to many of the reads.
const TCharFormat Plain = Format("Times New Roman", 12, clBlack);

// Builds a text from runs of one format each. A line feed ends the paragraph, and its mark takes
// the format of the run the line feed is in, so a run of just "\n" formats a mark apart from the
// text before it.
TRichText Build(const std::vector<std::tuple<String, TCharFormat>>& Runs,
                TAlignment Alignment = taLeftJustify) {
    TRichText t(Plain);
    for (const auto& [text, format] : Runs) {
        const Integer f = t.AddFormat(format);
        // Goes by code point, so a character of several UTF-8 bytes is appended as one.
        for (const char32_t c : rtl::ToCodePoints(text)) {
            if (c == '\n')
                t.AppendParagraph(f, Alignment);
            else
                t.AppendChar(c, f);
        }
        // The last paragraph has no line feed to set its mark, so it takes the format of the run
        // just added; the final run decides.
        t.SetLastParagraph(f, Alignment);
    }
    return t;
}

TEST(RTFWriter, WritesTablesFormatsAndEscapes) {
    TRichText t = Build({{"Привет", Format("Times New Roman", 12, clBlack, {fsBold})},
                         {", {мир}\\", Format("Arial", 10, clRed, {fsItalic, fsUnderline})}},
                        taCenter);
    const Integer struck = t.AddFormat(Format("Arial", 10, clWindowText, {fsStrikeOut}));
    // Ends the centred paragraph that Build left open, with the mark format it already had. What
    // follows belongs to a second paragraph.
    t.AppendParagraph(t.Paragraph(0).MarkFormat, taCenter);
    t.AppendChar('\t', t.AddFormat(Plain));
    t.AppendChar(U'ñ', struck);
    t.AppendChar(U'😀', struck);
    t.SetLastParagraph(struck, taRightJustify);
    EXPECT_EQ(WriteRTF(t),
              "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 Times New Roman;}"
              "{\\f1\\fnil\\fcharset204 Arial;}}\n"
              "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n"
              "\\viewkind4\\uc1\\pard\\qc\\f0\\fs24\\cf1\\b\\u1055\\'cf\\u1088\\'f0\\u1080\\'e8\\u1074\\'e2"
              "\\u1077\\'e5\\u1090\\'f2\\f1\\fs20\\cf2\\b0\\i\\ul , \\{\\u1084\\'ec\\u1080\\'e8\\u1088\\'f0"
              "\\}\\\\\\par\n"
              "\\pard\\qr\\f0\\fs24\\cf1\\i0\\ulnone\\tab\\f1\\fs20\\cf0\\strike\\u241 ?\\u-10179 ?\\u-8704 ?"
              "\\par\n}\n");
}

TEST(RTFWriter, FontNamesKeepTheirSemicolonsBracesTabsAndBlanks) {
    const TRichText t = Build({{"x", Format(" Odd; {Font}\t", 12)}});
    const String rtf = WriteRTF(t);
    // A bare semicolon would end the name in the font table, so it is written as \'3b, and the tab
    // as \'09. The first of the two blanks ends the control word; the second belongs to the name.
    EXPECT_NE(rtf.find("\\fcharset204  Odd\\'3b \\{Font\\}\\'09;}"), String::npos) << rtf;
    EXPECT_EQ(Describe(ReadRTF(rtf, Plain)), Describe(t));
}

TEST(RTF, TextsReadBackAsTheyWereWritten) {
    struct TCase {
        const char* Name;
        TRichText Text;
    };
    // The first mark is Arial 20 although its paragraph's text is Plain. Two empty paragraphs and
    // an empty last one follow.
    TRichText marks = Build({{"first", Plain}, {"\n", Format("Arial", 20, clBlue)}, {"\n\n", Plain}});
    std::vector<TCase> cases;
    cases.push_back({"empty", TRichText(Plain)});
    cases.push_back({"empty in another font", TRichText(Format("Courier New", 9, clNavy, {fsItalic}))});
    cases.push_back({"one line", Build({{"Счёт №1", Plain}})});
    cases.push_back(
        {"every style and colour",
         Build({{"a", Format("A", 8, clRed, {fsBold})},
                {"b", Format("A", 9, clLime, {fsItalic})},
                {"c", Format("B", 72, clBlue, {fsUnderline})},
                {"d", Format("B", 1, 0x123456, {fsStrikeOut})},
                {"e", Format("C", 1638, clWindowText, {fsBold, fsItalic, fsUnderline, fsStrikeOut})}})});
    cases.push_back({"alignments", Build({{"left\n", Plain}}, taLeftJustify)});
    cases.push_back({"marks and empty paragraphs", marks});
    cases.push_back({"characters to escape", Build({{"\\{}\t;\x01\x7F é € 😀 ∑ 中", Plain}})});
    TRichText aligned = Build({{"c\n", Plain}}, taCenter);
    // Format 0 is Plain, the only format this text has been given.
    aligned.AppendChar('r', 0);
    aligned.SetLastParagraph(0, taRightJustify);
    cases.push_back({"mixed alignments", aligned});
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const String rtf = WriteRTF(c.Text);
        EXPECT_TRUE(IsRTF(rtf));
        // The fallback format is one that no case uses, so a font or size the writer left out
        // would show up as "Other" or 30.
        EXPECT_EQ(Describe(ReadRTF(rtf, Format("Other", 30)), true), Describe(c.Text, true)) << rtf;
    }
}

// The link to the colour scheme is lost in writing: clBtnFace comes back as a fixed RGB value.
// clWindowText is the exception, since it travels as the automatic colour.
TEST(RTF, SystemColoursAreWrittenAsTheirRGB) {
    const TRichText t = Build({{"x", Format("Arial", 10, clBtnFace)}});
    EXPECT_EQ(ReadRTF(WriteRTF(t), Plain).CharFormat(0).Color, ColorToRGB(clBtnFace));
}

// A document as a word processor writes it: tables and destinations to skip, \'hh in the code page
// of the font's character set, \u with fallbacks, a field, a picture, a line break.
const char* const cWordSample =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\n"
    "{\\fonttbl{\\f0\\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0 Arial;}{\\f2\\fnil Tahoma;}}\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\n"
    "{\\stylesheet{ Normal;}{\\s1 heading 1;}}\n"
    "{\\info{\\title \\'ce\\'f2\\'f7\\'b8\\'f2}{\\author Ivanov}}\n"
    "\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28 \\'cf\\'f0\\'e8\\'ea\\'e0\\'e7 \\'80\\b0\\par\n"
    "\\pard\\fs24 \\u1057?\\u1091?\\'ec\\'ec\\'e0: {\\cf1\\i 1 000,00}\\tab \\f1 EUR \\'80 caf\\'e9\\par\n"
    "{\\*\\generator Msftedit 5.41;}{\\pict\\wmetafile8\\picw10 0102ff{\\b hidden}}\n"
    "\\pard\\qr {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt \\ul ссылка}}\\line "
    "\\uc2\\u8364\\'88\\'88 end"
    "\\f2\\cf2 \\'e2\\'f1\\'b8\\par\n"
    "}\n";

TEST(RTFReader, ReadsAWordProcessorsDocument) {
    const TRichText t = ReadRTF(cWordSample, Format("Fallback", 10));
    EXPECT_EQ(Describe(t), (std::vector<String>{
                               "C:Приказ Ђ{Times New Roman 14 -16777208 B}",
                               "L:Сумма: {Times New Roman 12 -16777208}1 000,00{Times New Roman 12 255 I}"
                               "\t{Times New Roman 12 -16777208}EUR € café{Arial 12 -16777208}",
                               "R:ссылка{Arial 12 -16777208 U}",
                               "R:€ end{Arial 12 -16777208}всё{Tahoma 12 8388608}",
                           }));
    // The mark of the first paragraph is no longer bold; the document's last break ends its last
    // paragraph.
    EXPECT_EQ(richtest::FormatText(t.Format(t.Paragraph(0).MarkFormat)), "Times New Roman 14 -16777208");
    // The closing \par adds no empty fifth paragraph.
    EXPECT_EQ(t.ParagraphCount(), 4);
    // What was read is written and read back unchanged.
    EXPECT_EQ(Describe(ReadRTF(WriteRTF(t), Format("Other", 10)), true), Describe(t, true));
}

TEST(RTFReader, TakesMalformedInputAsItCan) {
    struct TCase {
        const char* Name;
        String Data;
        String Text;
    };
    // The y is read only if the reader pairs all 5000 closing braces with their opening ones;
    // losing count of the opening ones would end the document before it.
    const String deep = "{\\rtf1 " + String(5000, '{') + "x" + String(5000, '}') + "y}";
    const std::vector<TCase> cases = {
        {"nothing", "", ""},
        {"an empty document", "{\\rtf1 }", ""},
        {"a group left open", "{\\rtf1 abc{\\b def", "abcdef"},
        {"braces that close nothing", "{\\rtf1 a}}}} b", "a"},
        {"text after the document", "{\\rtf1 a}b", "a"},
        {"a cut hex escape", "{\\rtf1 a\\'4", "a"},
        {"a hex escape that is no hex", "{\\rtf1 a\\'zz b}", "azz b"},
        {"a backslash at the end", "{\\rtf1 a\\", "a"},
        {"a negative \\u", "{\\rtf1 \\u-28?}", "\xEF\xBF\xA4"},
        {"a surrogate pair", "{\\rtf1 \\u-10179?\\u-8704?}", "😀"},
        {"a lone high surrogate", "{\\rtf1 \\u-10179?x}", "\xEF\xBF\xBDx"},
        {"a lone low surrogate", "{\\rtf1 \\u-8704?x}", "\xEF\xBF\xBDx"},
        {"no fallback", "{\\rtf1 \\uc0\\u1055 x}", "Пx"},
        {"a fallback cut by a group", "{\\rtf1 \\uc3\\u1055 a{}b}", "Пb"},
        {"binary data with braces", "{\\rtf1 \\bin5 {}}}}after}", "after"},
        {"binary data past the end", "{\\rtf1 \\bin999 ab}", ""},
        {"a negative binary length", "{\\rtf1 \\bin-5 ab}", "ab"},
        {"groups nested very deep", deep, "xy"},
        {"a very long control word", "{\\rtf1 \\" + String(100, 'a') + " t}", "t"},
        {"a huge parameter", "{\\rtf1 \\fs99999999999999 x}", "x"},
        {"an unknown destination", "{\\rtf1 {\\*\\unknown hidden}shown}", "shown"},
        {"an empty ignorable group", "{\\rtf1 {\\*}x}", "x"},
        {"\\* inside a group", "{\\rtf1 {a\\*b}c}", "abc"},
        {"the document's code page", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0}", "Пр"},
        {"the default code page", "{\\rtf1\\ansi \\'e9}", "é"},
        {"raw bytes of the code page", "{\\rtf1\\ansicpg1251 \xCF\xF0}", "Пр"},
        {"raw UTF-8", "{\\rtf1\\ansicpg1251 Пр}", "Пр"},
        {"a cut multi-byte sequence", "{\\rtf1\\ansicpg932 \\'82}", "\x1A"},
        {"control symbols", "{\\rtf1 a\\~b\\_c\\-d\\\\\\{\\}}",
         "a\xC2\xA0"
         "b\xE2\x80\x91"
         "cd\\{}"},
        {"breaks", "{\\rtf1 a\\par b\\line c\\\nd\\row e\\par}", "a\nb\nc\nd\ne"},
        {"a final break ends the last paragraph", "{\\rtf1 a\\par\\par}", "a\n"},
        {"line breaks that come as characters", "{\\rtf1 a\\'0db\\u10?c}", "a\nb\nc"},
        {"special characters",
         "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote\\tab\\cell}", "—–•‘’“”\t\t"},
        {"control characters in the text are no text", "{\\rtf1 a\x01\x02\tb}", "a\tb"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Paragraphs are joined with a line feed, so each "\n" expected above is a paragraph
        // break.
        EXPECT_EQ(ReadRTF(c.Data, Plain).PlainText("\n"), c.Text);
    }
}

TEST(RTFReader, FormatsOfOddInput) {
    // Sizes out of range are clamped, even when the number is too big for an integer.
    EXPECT_EQ(ReadRTF("{\\rtf1 \\fs99999999999999 x}", Plain).CharFormat(0).Size, MaxFontSize);
    EXPECT_EQ(ReadRTF("{\\rtf1 \\fs0 x}", Plain).CharFormat(0).Size, MinFontSize);
    // 25 half points are 12.5 points, cut down to 12.
    EXPECT_EQ(ReadRTF("{\\rtf1 \\fs25 x}", Plain).CharFormat(0).Size, 12);
    EXPECT_EQ(ReadRTF("{\\rtf1 x}", Plain).CharFormat(0).Size, 12);
    // A font the table does not have, a colour past the table's end, and the automatic colour.
    const TRichText t =
        ReadRTF("{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\f7\\cf9 a\\cf1 b\\cf0 c}", Plain);
    // The unknown font falls back to the name in the format passed in.
    EXPECT_EQ(t.CharFormat(0).Name, "Times New Roman");
    // Plain is clBlack, so this shows that a colour index past the table gives the automatic
    // colour, not the fallback's.
    EXPECT_EQ(t.CharFormat(0).Color, clWindowText);
    // Red 1 is the low byte and blue 3 the high one.
    EXPECT_EQ(t.CharFormat(1).Color, 0x030201);
    EXPECT_EQ(t.CharFormat(2).Color, clWindowText);
    // \plain and group ends put the format back.
    const TRichText g =
        ReadRTF("{\\rtf1{\\fonttbl\\f0 A;\\f1 B;}\\deff1 {\\b\\i\\f0 x}y\\b\\ul z\\plain w}", Plain);
    // \deff1 makes B the font wherever none is named. The closing brace drops A, bold and italic
    // together, and \plain takes the bold and underline off z without leaving B.
    EXPECT_EQ(Describe(g), (std::vector<String>{"L:x{A 12 -16777208 BI}y{B 12 -16777208}z{B 12 -16777208 BU}"
                                                "w{B 12 -16777208}"}));
}

TEST(RTFReader, KnowsRTFByItsStart) {
    struct TCase {
        String Data;
        bool RTF;
    };
    // A byte order mark and white space may come first, and the version digit may be missing. The
    // control word must be in lower case, and other text before the brace rules RTF out.
    const TCase cases[] = {
        {"{\\rtf1}", true},        {"{\\rtf", true},    {"\xEF\xBB\xBF {\\rtf1}", true},
        {"\r\n\t {\\rtf1}", true}, {"{\\RTF1}", false}, {"x{\\rtf1}", false},
        {"{rtf1}", false},         {"", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Data);
        EXPECT_EQ(IsRTF(c.Data), c.RTF);
    }
}

}  // namespace
