// Utils: attribute readers, Booleans, dots, digits, temporary ids, server dates, base64, messages.
#include "rilpack/Utils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "rtl/SysUtils.h"
#include "testkit/ScriptedUI.h"

using namespace ril;

namespace {

// The readers never raise for a missing or unreadable attribute: they give "", 0 or the caller's
// default. An element that refers to nothing is treated like one without the attribute.
TEST(Utils, AttributeReaders) {
    const xml::TXMLDocument doc = xml::TXMLDocument::Parse(
        "<A S=\"текст\" I=\"42\" N=\"-7\" BAD=\"4x\" E=\"\" C=\"100.15\" CB=\"1,5\" BIG=\"5000000000\"/>");
    const xml::TXMLElement e = doc.DocumentElement();
    EXPECT_EQ(GetStrAttr(e, "S"), "текст");
    EXPECT_EQ(GetStrAttr(e, "NONE"), "");
    EXPECT_EQ(GetStrAttr(xml::TXMLElement(), "S"), "");
    struct Case {
        const char* Name;
        Integer Int;
        const char* Cur;
    };
    // Text is converted as a whole or not at all: "4x" gives 0, not 4, and "100.15" as an integer
    // gives 0, not 100. 5000000000 exceeds the 32-bit maximum of 2147483647, so GetIntAttr gives 0
    // while the currency and Int64 readers take it. The decimal sign is a point, so "1,5" is no
    // amount.
    const Case cases[] = {{"I", 42, "42"},  {"N", -7, "-7"},    {"BAD", 0, "0"}, {"E", 0, "0"},
                          {"NONE", 0, "0"}, {"C", 0, "100.15"}, {"CB", 0, "0"},  {"BIG", 0, "5000000000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(GetIntAttr(e, c.Name), c.Int) << c.Name;
        EXPECT_EQ(rtl::CurrToStr(GetCurAttr(e, c.Name)), c.Cur) << c.Name;
    }
    EXPECT_EQ(GetIntAttr(e, "NONE", 15), 15);
    EXPECT_EQ(GetInt64Attr(e, "BIG"), 5000000000LL);
}

TEST(Utils, SmallTextHelpers) {
    EXPECT_EQ(BoolTo01Str(true), "1");
    EXPECT_EQ(BoolTo01Str(false), "0");
    EXPECT_EQ(DeleteDots("01.02.3.4"), "010234");
    EXPECT_EQ(DeleteDots("..."), "");
    EXPECT_EQ(CharToInt('0'), 0);
    EXPECT_EQ(CharToInt('9'), 9);
    EXPECT_THROW(CharToInt('a'), rtl::EConvertError);
    EXPECT_THROW(CharToInt('/'), rtl::EConvertError);
}

// Ids below -2147483648 cannot coincide with any 32-bit id. The start value is not fixed, as other
// code in the process may have drawn ids before; only the order between calls is checked.
TEST(Utils, TemporaryIdsAreNegativeBelowThe32BitRangeAndUnique) {
    std::set<Int64> ids;
    Int64 previous = 0;
    for (int i = 0; i < 1000; ++i) {
        const Int64 id = Gen_ID();
        EXPECT_LT(id, -2147483648LL);
        if (i > 0) {
            EXPECT_LT(id, previous);
        }
        previous = id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(Utils, ServerDateText) {
    struct Case {
        rtl::TDateTime Value;
        const char* Text;
    };
    // The time part is left out at midnight. 23:59:59.600 rounds to the next full second and so
    // carries into the next day and year. For a negative value the fraction still counts forward
    // within the day: -1.25 is one day before 1899-12-30, at 06:00.
    const Case cases[] = {
        {rtl::EncodeDate(2024, 3, 5), "2024-03-05"},
        {rtl::EncodeDateTime(2024, 12, 31, 23, 5, 9, 0), "2024-12-31T23:05:09"},
        {rtl::EncodeDateTime(2024, 12, 31, 23, 59, 59, 600), "2025-01-01"},
        {rtl::EncodeDate(1, 1, 1), "0001-01-01"},
        {-1.25, "1899-12-29T06:00:00"},
        {0, "1899-12-30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(DateTimeToNString(c.Value), c.Text);
        // The rounded case cannot read back as its own value, since its text names a moment 0.4
        // seconds later.
        if (String(c.Text) != "2025-01-01") {
            EXPECT_DOUBLE_EQ(NStringToDateTime(c.Text), c.Value) << c.Text;
        }
    }
    EXPECT_DOUBLE_EQ(NStringToDateTime("2024-03-05 10:20"), rtl::EncodeDateTime(2024, 3, 5, 10, 20, 0, 0));
    EXPECT_DOUBLE_EQ(NStringToDateTime("2024-03-05T10:20:30.5"),
                     rtl::EncodeDateTime(2024, 3, 5, 10, 20, 30, 500));
    for (const char* bad : {"", "2024-3-5", "05.03.2024", "2024-02-30", "2024-03-05T25:00", "2024-03-05T",
                            "2024-03-05x", "2024-03-05T10:20:30.", "2024-03-05T10:20:30.5z"}) {
        rtl::TDateTime d = 0;
        EXPECT_FALSE(TryNStringToDateTime(bad, d)) << bad;
        EXPECT_THROW(NStringToDateTime(bad), rtl::EConvertError) << bad;
    }
}

TEST(Utils, Base64) {
    // The last entry passes its length because the data starts with a zero byte, where a plain C
    // string would end.
    const struct {
        String Data, Text;
    } cases[] = {{"", ""},        {"f", "Zg=="},          {"fo", "Zm8="},
                 {"foo", "Zm9v"}, {"foobar", "Zm9vYmFy"}, {String("\0\xff", 2), "AP8="}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(EncodeBase64(c.Data), c.Text);
        String back;
        ASSERT_TRUE(DecodeBase64(c.Text, back));
        EXPECT_EQ(back, c.Data);
    }
    String out;
    EXPECT_TRUE(DecodeBase64("Zm9v\nYmFy", out));
    EXPECT_EQ(out, "foobar");
    // Refused in turn: missing padding, too much padding, a foreign character, data after the
    // padding, and unused bits that are not zero. In "Zh==" the h is 33, binary 100001, and its
    // last four bits belong to no byte; "Zg==" has 32 there.
    for (const char* bad : {"Zg", "Z===", "Zm9v!", "Zg==Zg==", "Zh=="})
        EXPECT_FALSE(DecodeBase64(bad, out)) << bad;
}

// Answers are queued first and used in order. 52 is MB_YESNO (4) plus the warning icon (48), and
// 68 is 4 plus MB_ICONINFORMATION (64). The third question finds no answer left, so it throws and
// is recorded as unexpected. The previous interface is put back at the end because it is shared by
// the whole process.
TEST(Utils, ShowMessageAsksTheUserInterfaceAndAnswersTheButton) {
    auto ui = std::make_shared<testkit::ScriptedUI>();
    auto previous = vcl::SetUserInterface(ui);
    ui->Answer(IDYES);
    ui->Answer(IDNO);
    EXPECT_EQ(ShowMessage("Сохранить изменения?", 52), IDYES);
    EXPECT_EQ(ShowMessage("Удалить?", MB_YESNO | MB_ICONINFORMATION), IDNO);
    ASSERT_EQ(ui->Questions().size(), 2u);
    EXPECT_EQ(ui->Questions()[0].Text, "Сохранить изменения?");
    EXPECT_EQ(ui->Questions()[0].Flags, 52);
    EXPECT_EQ(ui->Questions()[1].Flags, 68);
    EXPECT_THROW(ShowMessage("Ещё?"), testkit::EUnexpectedQuestion);
    EXPECT_EQ(ui->Unexpected().size(), 1u);
    vcl::SetUserInterface(previous);
}

TEST(Utils, RegistryKey) {
    EXPECT_EQ(RegRootKeyPath(), "Software\\Mub2SorPack");
}

}  // namespace
