// The server's date text at the ends of the date range: what cannot be written is refused, and
// what is read can always be written back.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rilpack/Params.h"
#include "rilpack/Utils.h"

using rtl::String;
using rtl::TDateTime;

namespace {

struct TUnwritable {
    const char* Title;
    TDateTime Value;
    const char* Message;
};

TEST(UtilsDateRange, ValuesThatDecodeToNoDateRaiseNamingTheValue) {
    const TDateTime lastSecond = rtl::EncodeDateTime(9999, 12, 31, 23, 59, 59, 0);
    const std::vector<TUnwritable> cases = {
        {"half a second before the end rounds to year 10000", lastSecond + 0.5 / rtl::SecsPerDay,
         "'2958465.99999421' is not a valid date and time"},
        {"not a number", std::nan(""), "'NAN' is not a valid date and time"},
        {"infinity", std::numeric_limits<double>::infinity(), "'INF' is not a valid date and time"},
        {"far past the range", 1e300, "'1E300' is not a valid date and time"},
        {"just past the range", 3e6, "'3000000' is not a valid date and time"},
        {"before year 1", -693594.5, "'-693594.5' is not a valid date and time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        try {
            const String text = ril::DateTimeToNString(c.Value);
            ADD_FAILURE() << "written as " << text;
        } catch (const rtl::EConvertError& e) {
            EXPECT_STREQ(e.what(), c.Message);
        }
        // A fetch parameter or a setting of that value is refused the same way, not stored as text
        // that no reader takes.
        EXPECT_THROW(ril::ToStoredText(rtl::VarFromDateTime(c.Value)), rtl::EConvertError);
    }
}

TEST(UtilsDateRange, TheEndsOfTheRangeAreWritten) {
    EXPECT_EQ(ril::DateTimeToNString(rtl::EncodeDateTime(9999, 12, 31, 23, 59, 59, 499)),
              "9999-12-31T23:59:59");
    EXPECT_EQ(ril::DateTimeToNString(rtl::EncodeDate(1, 1, 1)), "0001-01-01");
    EXPECT_EQ(ril::DateTimeToNString(-693593.5), "0001-01-01T12:00:00");
}

struct TReadCase {
    const char* Text;
    bool Reads;
};

// Whatever the reader takes, the writer writes, and it reads back as the same second.
TEST(UtilsDateRange, ReadingAcceptsOnlyWhatWritingCanProduce) {
    const std::vector<TReadCase> cases = {
        {"9999-12-31T23:59:59", true},
        {"9999-12-31T23:59:59.4", true},
        {"9999-12-31T23:59:59.499", true},
        {"9999-12-31T23:59:59.5", false},
        {"9999-12-31T23:59:59.999", false},
        {"9999-12-31T23:59:59.9999999", false},
        {"0001-01-01", true},
        {"0001-01-01T00:00:00.1", true},
        {"0000-12-31", false},
        {"10000-01-01", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TDateTime value = 0;
        ASSERT_EQ(ril::TryNStringToDateTime(c.Text, value), c.Reads);
        if (!c.Reads) {
            EXPECT_THROW(ril::NStringToDateTime(c.Text), rtl::EConvertError);
            continue;
        }
        const String written = ril::DateTimeToNString(value);
        TDateTime back = 0;
        ASSERT_TRUE(ril::TryNStringToDateTime(written, back)) << written;
        EXPECT_EQ(ril::DateTimeToNString(back), written);
    }
}

}  // namespace
