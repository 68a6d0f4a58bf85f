// Formatting a value that decodes to no date: an error that names the value, not a text of zeros.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "rtl/DateUtils.h"

using rtl::String;
using rtl::TDateTime;

namespace {

struct TUndecodable {
    const char* Title;
    TDateTime Value;
    const char* Message;
};

TEST(DateFormattingRange, UndecodableValuesRaiseNamingTheValue) {
    // Day 2958465 is 31.12.9999 and day -693593 is 01.01.0001, so 2958466 and -693594.5 lie just
    // outside the range. The message shows the value as a plain number, since it has no date form.
    const std::vector<TUndecodable> cases = {
        {"not a number", std::nan(""), "'NAN' is not a valid date and time"},
        {"minus infinity", -std::numeric_limits<double>::infinity(), "'-INF' is not a valid date and time"},
        {"far past the range", 1e300, "'1E300' is not a valid date and time"},
        {"just past the range", 3e6, "'3000000' is not a valid date and time"},
        {"rounds to year 10000 at the millisecond", 2958465.9999999999,
         "'2958466' is not a valid date and time"},
        {"before year 1", -693594.5, "'-693594.5' is not a valid date and time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        // Even a format that writes only the time or only fixed text raises, so the value is
        // checked before the format is applied.
        for (const char* format : {"dd.mm.yyyy", "c", "hh:nn", "'text'"}) {
            SCOPED_TRACE(format);
            try {
                const String text = rtl::FormatDateTime(format, c.Value);
                ADD_FAILURE() << "written as " << text;
            } catch (const rtl::EConvertError& e) {
                // Compares the characters; EXPECT_EQ on two char pointers would compare addresses.
                EXPECT_STREQ(e.what(), c.Message);
            }
        }
        EXPECT_THROW(rtl::DateToStr(c.Value), rtl::EConvertError);
        EXPECT_THROW(rtl::DateTimeToStr(c.Value), rtl::EConvertError);
    }
}

// The last millisecond of year 9999 must not round up into year 10000, and zero is a real date,
// not a mark for "no date".
TEST(DateFormattingRange, TheEndsOfTheRangeAreFormatted) {
    EXPECT_EQ(
        rtl::FormatDateTime("dd.mm.yyyy hh:nn:ss.zzz", rtl::EncodeDateTime(9999, 12, 31, 23, 59, 59, 999)),
        "31.12.9999 23:59:59.999");
    EXPECT_EQ(rtl::FormatDateTime("dd.mm.yyyy hh:nn", rtl::EncodeDate(1, 1, 1)), "01.01.0001 00:00");
    EXPECT_EQ(rtl::DateToStr(0), "30.12.1899");
}

}  // namespace
