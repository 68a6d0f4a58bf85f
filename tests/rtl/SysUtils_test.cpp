/*
 * Checks the text, case, integer and formatting routines declared in rtl/SysUtils.h with
 * googletest. The larger tests keep inputs and expected results side by side in a local table and
 * loop over it; SCOPED_TRACE names the row, and because the checks are EXPECT ones, a failing row
 * does not hide the rows after it. Text is UTF-8 while positions and counts are in characters,
 * starting at 1, so much of the data is Cyrillic or ill-formed bytes, where counting bytes would
 * give another answer. Related routines are also held against each other, for instance
 * AnsiCompareText against AnsiSameText. The tests share no state, so their order does not matter.
 */
#include "rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rtl {
namespace {

// ---- Code points ----

TEST(SysUtilsText, LengthCountsCodePoints) {
    EXPECT_EQ(Length(""), 0);
    EXPECT_EQ(Length("abc"), 3);
    EXPECT_EQ(Length("Январь"), 6);
    EXPECT_EQ(Length("ёлка-2"), 6);
    // Counting bytes would give 7 here, and counting UTF-16 units would give 3, since the second
    // character needs a surrogate pair.
    EXPECT_EQ(Length("€𝄞"), 2);  // three- and four-byte characters
    // A stray byte counts as one character; a truncated sequence too.
    EXPECT_EQ(Length("a\xFF"
                     "b"),
              3);
    EXPECT_EQ(Length("a\xD0"), 2);
}

TEST(SysUtilsText, PosFindsCodePointPositions) {
    struct Case {
        const char* sub;
        const char* s;
        Integer pos;
    };
    // Positions start at 1 and 0 means not found. "варь" starts at the third letter of "Январь",
    // hence 3, although the two letters before it take four bytes.
    const Case cases[] = {
        {"", "abc", 0},  // an empty needle is never found
        {"", "", 0},        {"a", "", 0},
        {"a", "abc", 1},    {"c", "abc", 3},
        {"bc", "abc", 2},   {"abcd", "abc", 0},
        {"ь", "Январь", 6}, {"варь", "Январь", 3},
        {"2", "ёё2", 3},    {"квартал", "IV квартал", 4},
        {"x", "Январь", 0}, {"_AMT", "DPLAN_AMT1", 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_EQ(Pos(c.sub, c.s), c.pos) << '"' << c.sub << "\" in \"" << c.s << '"';
    }
}

TEST(SysUtilsText, PosExSearchesFromOffset) {
    struct Case {
        const char* sub;
        const char* s;
        Integer offset;
        Integer pos;
    };
    // The result counts from the start of the text, not from the offset: searching "аба" for "а"
    // from 2 gives 3. Offsets 0 and 4 lie outside the three letters and find nothing.
    const Case cases[] = {
        {"а", "аба", 1, 1}, {"а", "аба", 2, 3}, {"а", "аба", 3, 3},  {"а", "аба", 4, 0},
        {"а", "аба", 0, 0}, {"", "аба", 1, 0},  {"ба", "аба", 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_EQ(PosEx(c.sub, c.s, c.offset), c.pos) << c.sub << " in " << c.s << " from " << c.offset;
    }
}

TEST(SysUtilsText, CopyTakesCodePoints) {
    struct Case {
        const char* s;
        Integer index, count;
        const char* result;
    };
    // An index below 1 is read as 1 and does not shorten the count, so index 0 with count 2 gives
    // "Ян", not "Я". A count that is too large takes what is left, and a count of zero or less
    // gives the empty text.
    const Case cases[] = {
        {"Январь", 1, 3, "Янв"}, {"Январь", 4, 10, "арь"}, {"Январь", 0, 2, "Ян"}, {"Январь", -5, 1, "Я"},
        {"Январь", 7, 1, ""},    {"Январь", 2, 0, ""},     {"Январь", 2, -1, ""},  {"abc", 2, 1, "b"},
        {"", 1, 1, ""},          {"a€b", 2, 1, "€"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Copy(c.s, c.index, c.count), c.result) << c.s << ' ' << c.index << ' ' << c.count;
    }
    // Without a count, Copy takes everything from the index to the end.
    EXPECT_EQ(Copy("Январь", 3), "варь");
}

TEST(SysUtilsText, DeleteAndInsertWorkOnCodePoints) {
    struct Case {
        const char* s;
        Integer index, count;
        const char* result;
    };
    // Delete does not pull its index into range as Copy does: 0 and 7 lie outside the six letters
    // and leave the text whole. A count running past the end stops there, so 5 characters from
    // index 6 remove only the last letter.
    const Case deletes[] = {
        {"Январь", 1, 1, "нварь"},  {"Январь", 3, 2, "Янрь"},   {"Январь", 6, 5, "Январ"},
        {"Январь", 7, 1, "Январь"}, {"Январь", 0, 1, "Январь"}, {"Январь", 2, 0, "Январь"},
    };
    for (const Case& c : deletes) {
        // Delete works in place, so each row needs its own String; the literal in the table stays
        // as it was for the failure message.
        String s = c.s;
        Delete(s, c.index, c.count);
        EXPECT_EQ(s, c.result) << c.s << ' ' << c.index << ' ' << c.count;
    }
    struct InsertCase {
        const char* src;
        const char* s;
        Integer index;
        const char* result;
    };
    // Insert does pull its index into range: 99 appends and -1 puts the text in front. Index 6 in
    // the five letters of "Январ" is the valid place just behind the last one.
    const InsertCase inserts[] = {
        {"ё", "лка", 1, "ёлка"}, {".", "0102", 3, "01.02"}, {"ь", "Январ", 6, "Январь"},
        {"!", "аб", 99, "аб!"},  {"!", "аб", -1, "!аб"},
    };
    for (const InsertCase& c : inserts) {
        String s = c.s;
        Insert(c.src, s, c.index);
        EXPECT_EQ(s, c.result) << c.src << " into " << c.s << " at " << c.index;
    }
}

TEST(SysUtilsText, CodePointsRoundTrip) {
    const String s = "Ёж 01.02 € 𝄞";
    const std::u32string cps = ToCodePoints(s);
    // ASSERT rather than EXPECT, because the next lines read cps[0] and cps.back(), which must not
    // happen on an empty string. The text has 12 characters.
    ASSERT_EQ(static_cast<Integer>(cps.size()), Length(s));
    EXPECT_EQ(cps[0], U'Ё');
    EXPECT_EQ(cps.back(), U'𝄞');
    EXPECT_EQ(FromCodePoints(cps), s);
    // CodePointAt counts from 1, unlike the u32string above, so position 2 is what cps[1] holds. A
    // position outside the text gives 0 instead of an exception.
    EXPECT_EQ(CodePointAt(s, 2), U'ж');
    EXPECT_EQ(CodePointAt(s, 0), 0u);
    EXPECT_EQ(CodePointAt(s, 100), 0u);
    EXPECT_EQ(FromCodePoint(U'я'), "я");
    // Ill-formed input decodes as replacement characters, one per bad byte.
    EXPECT_EQ(ToCodePoints("a\xC0\xAF"
                           "b"),
              (std::u32string{U'a', 0xFFFD, 0xFFFD, U'b'}));
    // The three bytes would decode to U+D800, which UTF-8 does not allow, so the sequence is
    // refused as a whole and each byte yields its own replacement character.
    EXPECT_EQ(ToCodePoints("\xED\xA0\x80"), (std::u32string(3, 0xFFFD)));  // an encoded surrogate
}

TEST(SysUtilsText, ContainsAndStarts) {
    // Mind the argument order: the Contains routines take the text first and the needle second,
    // while the Starts routines below take the prefix first. An empty needle is not contained, in
    // line with Pos returning 0 for it.
    EXPECT_FALSE(ContainsStr("abc", ""));
    EXPECT_TRUE(ContainsStr("GRANTINVESTMENT,CONGROUP", "CONGROUP"));
    EXPECT_FALSE(ContainsStr("GRANTINVESTMENT,CONGROUP", "congroup"));
    EXPECT_TRUE(ContainsText("GRANTINVESTMENT,CONGROUP", "congroup"));
    EXPECT_TRUE(ContainsText("Новая ЁЛКА", "ёлка"));
    EXPECT_FALSE(ContainsText("abc", ""));
    EXPECT_TRUE(StartsText("lookup(", "LOOKUP('A', 'B')"));
    EXPECT_TRUE(StartsText("ян", "Январь"));
    EXPECT_FALSE(StartsText("янв", "Ян"));
    EXPECT_TRUE(StartsStr("KES", "KESR"));
    EXPECT_FALSE(StartsStr("kes", "KESR"));
}

// ---- Case ----

TEST(SysUtilsCase, AsciiCaseLeavesOtherLettersAlone) {
    EXPECT_EQ(UpperCase("kfsr_code Ёлка"), "KFSR_CODE Ёлка");
    EXPECT_EQ(LowerCase("KFSR_CODE ЁЛКА"), "kfsr_code ЁЛКА");
    EXPECT_TRUE(SameText("Budget_ID", "BUDGET_id"));
    // SameText folds ASCII letters only, so Cyrillic texts that differ in case are different here;
    // AnsiSameText treats the same pair as equal.
    EXPECT_FALSE(SameText("ёлка", "ЁЛКА"));
    EXPECT_FALSE(SameText("KES", "KESR"));
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    EXPECT_EQ(CompareText("abc", "ABC"), 0);
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    // "_" (0x5F) lies between upper and lower case; the comparison uses upper case.
    EXPECT_GT(CompareText("_", "a"), 0);
    // CompareStr does not fold case: "A" (0x41) sorts before "a" (0x61).
    EXPECT_LT(CompareStr("ABC", "abc"), 0);
}

TEST(SysUtilsCase, AnsiCaseMapsCyrillic) {
    struct Case {
        const char* s;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"ёлка", "ЁЛКА", "ёлка"},    {"Январь", "ЯНВАРЬ", "январь"}, {"i квартал", "I КВАРТАЛ", "i квартал"},
        {"&lt;b", "&LT;B", "&lt;b"}, {"Straße", "STRAßE", "straße"},  // one character per character
        {"a\xFF", "A\xFF", "a\xFF"},                                  // a stray byte stays as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(AnsiUpperCase(c.s), c.upper) << c.s;
        EXPECT_EQ(AnsiLowerCase(c.s), c.lower) << c.s;
        // Mapping one character to one character keeps positions valid across a case change. That
        // is why ß stays in the upper-case result: "SS" would make the text one character longer.
        EXPECT_EQ(Length(AnsiUpperCase(c.s)), Length(c.s)) << c.s;
    }
}

TEST(SysUtilsCase, AnsiSameTextIgnoresCaseOfEveryScript) {
    EXPECT_TRUE(AnsiSameText("ёлка", "ЁЛКА"));
    EXPECT_TRUE(AnsiSameText("Январь", "январь"));
    EXPECT_TRUE(AnsiSameText("KFSR", "kfsr"));
    EXPECT_FALSE(AnsiSameText("елка", "ёлка"));  // е and ё are different letters
    EXPECT_FALSE(AnsiSameText("Январь", "Январи"));
    // A trailing blank counts as a difference; nothing is trimmed before comparing.
    EXPECT_FALSE(AnsiSameText("Январь", "Январь "));
    EXPECT_TRUE(AnsiSameStr("Январь", "Январь"));
    EXPECT_FALSE(AnsiSameStr("Январь", "январь"));
}

// Reduces a comparison result to -1, 0 or 1, so that the tests depend on its sign and not on its
// size.
int Sign(Integer v) {
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

TEST(SysUtilsCase, AnsiCompareTextCollatesRussian) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // clang-format off
    const Case cases[] = {
        {"ёлка", "ЁЛКА", 0},
        {"Январь", "ЯНВАРЬ", 0},
        {"апрель", "Май", -1},      // alphabet order, not the byte order of mixed case
        {"Апрель", "май", -1},
        {"Февраль", "январь", -1},
        {"ель", "ёлка", 1},         // ё is е with a mark: the letters after it decide first
        {"еж", "ёж", -1},           // and only then е comes before ё
        {"ёж", "жук", -1},
        {"ант", "Zebra", -1},       // the Russian order puts Cyrillic before Latin
        {"a", "B", -1},
        {"abc", "ab", 1},
        {"", "a", -1},
        {"", "", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a);
        // For "ель" and "ёлка" the first letters tie while marks are set aside, л equals л, and
        // then ь comes after к, so the result is positive. For "еж" and "ёж" all letters tie and
        // the mark decides.
        EXPECT_EQ(Sign(AnsiCompareText(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
        // Swapping the arguments must reverse the sign; a comparison without this property cannot
        // be used for sorting.
        EXPECT_EQ(Sign(AnsiCompareText(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
        // Zero must mean the same as AnsiSameText returning true, or a list sorted with one and
        // searched with the other would disagree with itself.
        EXPECT_EQ(AnsiCompareText(c.a, c.b) == 0, AnsiSameText(c.a, c.b)) << c.a << " vs " << c.b;
    }
}

TEST(SysUtilsCase, AnsiCompareStrIsZeroOnlyForEqualTexts) {
    EXPECT_EQ(AnsiCompareStr("Январь", "Январь"), 0);
    EXPECT_NE(AnsiCompareStr("Январь", "январь"), 0);
    // Which case sorts first is left open here; the two orders only have to mirror each other.
    EXPECT_EQ(Sign(AnsiCompareStr("январь", "Январь")), -Sign(AnsiCompareStr("Январь", "январь")));
    // Byte order would turn both of these around: "М" is encoded below "а", and "ж" below "ё".
    EXPECT_LT(AnsiCompareStr("апрель", "Май"), 0);
    EXPECT_LT(AnsiCompareStr("ёж", "жук"), 0);
    // Texts that collation alone cannot tell apart (an ignorable control character) still differ.
    EXPECT_NE(AnsiCompareStr("ab",
                             "a\x01"
                             "b"),
              0);
    // The tie-break must also be antisymmetric, so the same pair is compared in both directions.
    EXPECT_EQ(Sign(AnsiCompareStr("ab",
                                  "a\x01"
                                  "b")),
              -Sign(AnsiCompareStr("a\x01"
                                   "b",
                                   "ab")));
    // The case-insensitive comparison keeps the control character significant too: only the case
    // of the letters is ignored.
    EXPECT_NE(AnsiCompareText("AB",
                              "a\x01"
                              "b"),
              0);
}

// ---- Trimming and replacing ----

TEST(SysUtilsText, TrimRemovesControlsAndBlanks) {
    struct Case {
        const char* s;
        const char* both;
        const char* left;
        const char* right;
    };
    // Control characters go together with blanks, so \x01 at the end is removed by Trim and
    // TrimRight, while blanks between words stay. A text made only of blanks becomes empty in all
    // three.
    const Case cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"\t\r\n x \x01", "x", "x \x01", "\t\r\n x"},
        {"   ", "", "", ""},
        {"", "", "", ""},
        {" Январь\n", "Январь", "Январь\n", " Январь"},
        {"\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x", "\xC2\xA0x"},  // a no-break space is no blank here
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(Trim(c.s), c.both);
        EXPECT_EQ(TrimLeft(c.s), c.left);
        EXPECT_EQ(TrimRight(c.s), c.right);
    }
}

TEST(SysUtilsText, StringReplaceHonoursFlags) {
    struct Case {
        const char* s;
        const char* from;
        const char* to;
        TReplaceFlags flags;
        const char* result;
    };
    // Without rfReplaceAll only the first match is replaced, and rfIgnoreCase decides what counts
    // as a match: in "aXbxc" the first "x" is the capital one, giving "a-bxc". Matches do not
    // overlap: in "aaa" the first "aa" becomes "b" and the search goes on behind it, leaving "ba".
    // An empty search text changes nothing.
    const Case cases[] = {
        {"01.02.03", ".", "", {}, "0102.03"},
        {"01.02.03", ".", "", {rfReplaceAll}, "010203"},
        {"aXbxc", "x", "-", {rfReplaceAll}, "aXb-c"},
        {"aXbxc", "x", "-", {rfReplaceAll, rfIgnoreCase}, "a-b-c"},
        {"aXbxc", "x", "-", {rfIgnoreCase}, "a-bxc"},
        {"Ёлка и ёлка", "ЁЛКА", "ель", {rfReplaceAll, rfIgnoreCase}, "ель и ель"},
        {"%KFSR% и %kfsr%", "%KFSR%", "Раздел", {rfReplaceAll}, "Раздел и %kfsr%"},
        {"aaa", "aa", "b", {rfReplaceAll}, "ba"},
        {"abc", "", "x", {rfReplaceAll}, "abc"},
        {"", "a", "x", {rfReplaceAll}, ""},
        {"abc", "abc", "", {}, ""},
        // Folding may change a character's byte length: long s (two bytes) folds to "s"; dotless i
        // folds to itself, not to "i".
        {"xıy", "I", "-", {rfIgnoreCase, rfReplaceAll}, "xıy"},
        {"ſa", "S", "-", {rfIgnoreCase}, "-a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        // With rfIgnoreCase a match must be cut out by its length in the original text. In "ſa"
        // the match is two bytes long although "S" is one; removing a single byte would leave half
        // a character before the "a".
        EXPECT_EQ(StringReplace(c.s, c.from, c.to, c.flags), c.result)
            << c.s << ": " << c.from << " -> " << c.to;
    }
}

TEST(SysUtilsText, SplitStringCutsAtTheDelimiterOnly) {
    // There is one part more than there are delimiters, so ";A;;" with three of them gives four
    // parts, three of them empty. Quotes give no protection: the delimiter inside "B;C" still
    // cuts.
    struct {
        const char* Name;
        const char* Text;
        char Delimiter;
        TStringDynArray Parts;
    } const cases[] = {
        {"the empty text is one empty part", "", ';', {""}},
        {"no delimiter", "A B", ';', {"A B"}},
        {"blanks and quotes stay", " A ;\"B;C\"", ';', {" A ", "\"B", "C\""}},
        {"delimiters at the ends and side by side", ";A;;", ';', {"", "A", "", ""}},
        {"another delimiter", "A;B,C", ',', {"A;B", "C"}},
        {"other scripts are left whole", "Код;цели", ';', {"Код", "цели"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(SplitString(c.Text, c.Delimiter), c.Parts);
    }
}

TEST(SysUtilsText, Quoting) {
    // A quote inside the text is doubled, so the outer quotes remain the only single ones.
    EXPECT_EQ(QuotedStr("it's"), "'it''s'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(AnsiQuotedStr("a\"b", '"'), "\"a\"\"b\"");
    EXPECT_EQ(StringOfChar('0', 3), "000");
    // A negative count gives the empty text, as zero would.
    EXPECT_EQ(StringOfChar('0', -1), "");
}

// ---- Integers ----

TEST(SysUtilsIntegers, IntToStr) {
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(-42), "-42");
    // The smallest value has no positive counterpart in its own type, so writing it by negating
    // first would overflow.
    EXPECT_EQ(IntToStr(std::numeric_limits<Integer>::min()), "-2147483648");
    // This is 2^53 + 1, which a double cannot hold; a detour through floating point would print
    // another number.
    EXPECT_EQ(IntToStr(Int64{9007199254740993}), "9007199254740993");
    EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), "-9223372036854775808");
    // These casts make sure that calls with other integer types compile without ambiguity and keep
    // their value.
    EXPECT_EQ(IntToStr(static_cast<unsigned>(7)), "7");
    EXPECT_EQ(IntToStr(static_cast<long long>(-7)), "-7");
    EXPECT_EQ(IntToStr(static_cast<std::size_t>(12)), "12");
}

TEST(SysUtilsIntegers, ReadsValidIntegers) {
    struct Case {
        const char* s;
        Integer value32;
        Int64 value64;
    };
    const Case cases[] = {
        {"0", 0, 0},
        {"12", 12, 12},
        {"-12", -12, -12},
        {"+12", 12, 12},
        {"  12", 12, 12},
        {"007", 7, 7},
        {"2147483647", 2147483647, 2147483647},
        {"-2147483648", std::numeric_limits<Integer>::min(), -2147483648LL},
        {"$FF", 255, 255},
        {"0x1f", 31, 31},
        {"-$10", -16, -16},
        // Hexadecimal text is a bit pattern of the type's width.
        {"$FFFFFFFF", -1, 0xFFFFFFFFLL},
        {"$FF000008", static_cast<std::int32_t>(0xFF000008u), 0xFF000008LL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        // No row expects 99, so a call that reports success without storing a value is caught.
        Integer v = 99;
        EXPECT_TRUE(TryStrToInt(c.s, v)) << c.s;
        // The width decides how hexadecimal text reads: "$FFFFFFFF" fills all 32 bits and is -1 as
        // Integer, but 4294967295 as Int64.
        EXPECT_EQ(v, c.value32) << c.s;
        EXPECT_EQ(StrToInt(c.s), c.value32) << c.s;
        Int64 v64 = 99;
        EXPECT_TRUE(TryStrToInt64(c.s, v64)) << c.s;
        EXPECT_EQ(v64, c.value64) << c.s;
        EXPECT_EQ(StrToInt64(c.s), c.value64) << c.s;
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), std::numeric_limits<Int64>::max());
    EXPECT_EQ(StrToInt64("-9223372036854775808"), std::numeric_limits<Int64>::min());
    EXPECT_EQ(StrToInt64("2147483648"), 2147483648LL);
    // Sixteen hexadecimal digits fill all 64 bits, so the pattern rule gives -1 here as well.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
}

TEST(SysUtilsIntegers, RejectsOtherTexts) {
    // Leading blanks are accepted, but a trailing blank or a leading tab is not. Decimal text is
    // checked against the signed range, so "2147483648" fails, while hexadecimal text may use all
    // 32 bits and fails from "$100000000" on, which needs 33. Full-width digits are not digits
    // here.
    const char* bad32[] = {"",    " ",          "abc",         "12a",        "1 2", "12 ", "\t12",
                           "-",   "+",          "--1",         "$",          "0x",  "1.5", "1e3",
                           "$FG", "2147483648", "-2147483649", "$100000000", "９",  "１２"};
    for (const char* s : bad32) {
        Integer v = 99;
        EXPECT_FALSE(TryStrToInt(s, v)) << s;
        EXPECT_EQ(v, 99) << "unchanged on failure: " << s;
        // The default replaces the exception for malformed and out-of-range text alike.
        EXPECT_EQ(StrToIntDef(s, -1), -1) << s;
    }
    const char* bad64[] = {"",  "x", "9223372036854775808", "-9223372036854775809", "$10000000000000000",
                           "1 "};
    for (const char* s : bad64) {
        Int64 v = 99;
        EXPECT_FALSE(TryStrToInt64(s, v)) << s;
        EXPECT_EQ(StrToInt64Def(s, -5), -5) << s;
    }
    // Readable text must win over the default.
    EXPECT_EQ(StrToIntDef("17", -1), 17);
    EXPECT_EQ(StrToInt64Def("17", -1), 17);
}

TEST(SysUtilsIntegers, StrToIntRaisesWithTheText) {
    struct Case {
        const char* s;
        const char* message;
    };
    const Case cases[] = {
        {"abc", "'abc' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"12 ", "'12 ' is not a valid integer value"},
        {"Январь", "'Январь' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s);
        try {
            StrToInt(c.s);
            // Reached only when the call did not raise. EXPECT_THROW would check the type but not
            // the message, hence the try block.
            ADD_FAILURE() << "no error for " << c.s;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        try {
            StrToInt64(c.s);
            ADD_FAILURE() << "no error for " << c.s;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // A number that is out of range raises the same exception type as text that is no number.
    EXPECT_THROW(StrToInt("2147483648"), EConvertError);
}

TEST(SysUtilsIntegers, IntToHex) {
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    EXPECT_EQ(IntToHex(0, 0), "0");
    // The second argument is a minimum width: eight digits are needed, so asking for 2 cuts
    // nothing off.
    EXPECT_EQ(IntToHex(0x1234ABCD, 2), "1234ABCD");
    // A negative Integer is widened to 64 bits first, hence sixteen digits. Format's %x keeps the
    // argument's own width and gives eight for -1.
    EXPECT_EQ(IntToHex(-1, 1), "FFFFFFFFFFFFFFFF");
}

// ---- Format ----

TEST(SysUtilsFormat, Specifiers) {
    struct Case {
        // Format already runs while the table is being built, so a row that raises ends the whole
        // test before the loop starts.
        String result;
        const char* expected;
    };
    // For numbers the precision is a minimum count of digits, not counting the sign, and the width
    // is applied afterwards: 7 with %5.3d becomes "007" and then "  007". For text the precision
    // is a maximum, so %.3s cuts "Январь" to "Янв". %u reads a negative number as unsigned in its
    // own width: -1 gives 4294967295 as Integer and 18446744073709551615 as Int64.
    const Case cases[] = {
        {Format("%s", {"abc"}), "abc"},
        {Format("Budget (id=%s) not found.", {IntToStr(Int64{42})}), "Budget (id=42) not found."},
        {Format("%d превышает допустимое %d.", {300, 255}), "300 превышает допустимое 255."},
        {Format("Линия: %3d Колонка: %3d", {7, 1234}), "Линия:   7 Колонка: 1234"},
        {Format("%.2d. %s", {1, "Контроль"}), "01. Контроль"},
        {Format("%.2d", {123}), "123"},
        {Format("%.3d", {-5}), "-005"},
        {Format("%5.3d|", {7}), "  007|"},
        {Format("%-4d|", {7}), "7   |"},
        {Format("%d", {Int64{-9223372036854775807LL - 1}}), "-9223372036854775808"},
        {Format("ID=%d", {Int64{5000000000LL}}), "ID=5000000000"},
        {Format(" ( %u %s )", {21, "символ"}), " ( 21 символ )"},
        {Format("%u", {-1}), "4294967295"},
        {Format("%u", {Int64{-1}}), "18446744073709551615"},
        {Format("%x", {255}), "FF"},
        {Format("%.4x", {255}), "00FF"},
        {Format("%x", {-1}), "FFFFFFFF"},
        {Format("100%%", {}), "100%"},
        {Format("%%%d%%", {5}), "%5%"},
        {Format("%5s|%-5s|", {"ёж", "ёж"}), "   ёж|ёж   |"},  // width in characters
        {Format("%.3s", {"Январь"}), "Янв"},
        {Format("%S and %D", {"x", 1}), "x and 1"},
        {Format("Поле \"%s\" не заполнено.", {String("Счет")}), "Поле \"Счет\" не заполнено."},
        {Format("%s", {'c'}), "c"},
        {Format("no specifiers", {}), "no specifiers"},
        {Format("%s", {"extra", 5}), "extra"},                           // a further argument is left unused
        {Format("№%s от %s", "12", "01.02.2024"), "№12 от 01.02.2024"},  // variadic form
        {Format("%d-%s", std::vector<TVarRec>{3, "x"}), "3-x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(c.result, c.expected);
    }
}

TEST(SysUtilsFormat, BadSpecifiersRaise) {
    struct Case {
        const char* fmt;
        std::vector<TVarRec> args;
        const char* message;
    };
    // Two errors are told apart: a specifier that is unknown, incomplete or of the wrong kind for
    // its argument, and one for which no argument is left. Arguments are not converted, so "5"
    // does not fit %u. The message quotes the whole format text, as "%d and %d" shows, where only
    // the second specifier lacks its argument.
    const Case cases[] = {
        {"%d", {"abc"}, "Format '%d' invalid or incompatible with argument"},
        {"%s", {5}, "Format '%s' invalid or incompatible with argument"},
        {"%u", {"5"}, "Format '%u' invalid or incompatible with argument"},
        {"%q", {5}, "Format '%q' invalid or incompatible with argument"},
        {"abc %", {5}, "Format 'abc %' invalid or incompatible with argument"},
        {"%5", {5}, "Format '%5' invalid or incompatible with argument"},
        {"%.d", {5}, "Format '%.d' invalid or incompatible with argument"},
        {"%f", {5}, "Format '%f' invalid or incompatible with argument"},
        {"%d and %d", {5}, "No argument for format '%d and %d'"},
        {"%s", {}, "No argument for format '%s'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fmt);
        try {
            Format(c.fmt, c.args);
            ADD_FAILURE() << "no error for " << c.fmt;
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

}  // namespace
}  // namespace rtl
