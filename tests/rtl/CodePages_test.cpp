// Code pages: the UTF-8 test, bytes of a code page read as UTF-8, characters written in a code page,
// and outside text read as UTF-8 or Windows-1251.
#include "rtl/CodePages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using rtl::String;

TEST(CodePages, ValidUTF8) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        bool Valid;
    };
    // Validity is the strict standard sense: C0 AF would be a two-byte spelling of "/", ED A0 80
    // would be U+D800 and F4 90 80 80 would be U+110000, so these fail even though each lead byte
    // is followed by continuation bytes.
    const std::vector<TCase> cases = {
        {"empty", "", true},
        {"ascii", "abc", true},
        {"cyrillic", "Привет", true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"windows-1251 bytes", "\xCF\xF0\xE8", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"cut sequence", "a\xD0", false},
        {"lone continuation", "\x80", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::IsValidUTF8(c.Bytes), c.Valid);
    }
}

TEST(CodePages, BytesOfACodePageReadAsUTF8) {
    struct TCase {
        const char* Name;
        std::string Bytes;
        rtl::Integer CodePage;
        String Text;
    };
    // Page 932 shows that decoding can't go one byte at a time: 82 A0 together make one character.
    // An unknown page number raises nothing and falls back to 1252, where E9 is é.
    const std::vector<TCase> cases = {
        {"windows-1251", "\xCF\xF0\xE8\xE2\xE5\xF2, \xB8\xEB\xEA\xE0 \x88", 1251, "Привет, ёлка €"},
        {"windows-1252", "caf\xE9 \x80", 1252, "café €"},
        {"dos cyrillic", "\x8F\xE0\xA8", 866, "При"},
        {"koi8-r", "\xF0\xD2\xC9", 20866, "При"},
        {"shift-jis pair", "\x82\xA0", 932, "あ"},
        {"unknown page reads as 1252", "\xE9", 4242, "é"},
        {"utf-8", "\xD0\x9F", rtl::CP_UTF8, "П"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(rtl::CodePageToUTF8(c.Bytes, c.CodePage), c.Text);
    }
}

TEST(CodePages, CharactersWrittenInACodePage) {
    // Bytes are appended, so this one string collects the results of the whole test; a character
    // the page lacks returns false and adds nothing.
    std::string bytes;
    EXPECT_TRUE(rtl::TryCharToCodePage(U'П', 1251, bytes));
    EXPECT_TRUE(rtl::TryCharToCodePage(U'ё', 1251, bytes));
    EXPECT_TRUE(rtl::TryCharToCodePage(U'€', 1251, bytes));
    EXPECT_EQ(bytes, "\xCF\xB8\x88");
    EXPECT_FALSE(rtl::TryCharToCodePage(U'ñ', 1251, bytes));
    EXPECT_FALSE(rtl::TryCharToCodePage(U'😀', 1251, bytes));
    EXPECT_FALSE(rtl::TryCharToCodePage(0xD800, 1251, bytes));
    EXPECT_EQ(bytes, "\xCF\xB8\x88");
    EXPECT_TRUE(rtl::TryCharToCodePage(U'ñ', 1252, bytes));
    EXPECT_EQ(bytes, "\xCF\xB8\x88\xF1");
}

// A leading byte order mark is dropped. D1 F7 B8 F2 fails as UTF-8, because D1 needs a
// continuation byte from 80 to BF and F7 is none, so it is read as Windows-1251.
TEST(CodePages, OutsideTextIsUTF8ElseWindows1251) {
    EXPECT_EQ(rtl::DecodeText("Счёт"), "Счёт");
    EXPECT_EQ(rtl::DecodeText("\xEF\xBB\xBFСчёт"), "Счёт");
    EXPECT_EQ(rtl::DecodeText("\xD1\xF7\xB8\xF2"), "Счёт");
    EXPECT_EQ(rtl::DecodeText(""), "");
}

}  // namespace
