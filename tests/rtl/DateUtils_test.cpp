/*
 * Checks dates held as a double that counts days from 1899-12-30, with the time of day as the
 * fraction: encoding and decoding, calendar moves, the replaceable clock, and text written and
 * read by the format settings. Decoded and Stamp turn a value back into calendar parts, so results
 * can be compared as dates. The settings and the clock belong to the whole process, so tests that
 * change them or depend on today's date use the fixture, which fixes the clock first and restores
 * both afterwards.
 */
#include "rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using rtl::EncodeDate;
using rtl::EncodeDateTime;
using rtl::TDateTime;
using rtl::Word;

// A plain aggregate, so that table rows can give a date in braces.
struct TYmd {
    Word y, m, d;
};

TYmd Decoded(TDateTime dt) {
    TYmd r{};
    rtl::DecodeDate(dt, r.y, r.m, r.d);
    return r;
}

// Goes through the two decoders and snprintf, not FormatDateTime, so its text doesn't depend on
// the format settings and a formatting fault can't hide a decoding one.
std::string Stamp(TDateTime dt) {
    Word y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    rtl::DecodeDate(dt, y, m, d);
    rtl::DecodeTime(dt, h, n, s, ms);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04u-%02u-%02u %02u:%02u:%02u.%03u", y, m, d, h, n, s, ms);
    return buffer;
}

// Keeps the process's format settings and clock as they were; "today" is 2024-05-17 10:30.
class DateUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SetClock returns the clock it replaces, which is kept for TearDown.
        FSavedClock = rtl::SetClock([] { return EncodeDateTime(2024, 5, 17, 10, 30, 0, 0); });
    }
    void TearDown() override {
        rtl::FormatSettings = FSavedSettings;
        rtl::SetClock(FSavedClock);
    }
    rtl::TFormatSettings FSavedSettings = rtl::FormatSettings;
    rtl::TClockFunction FSavedClock;
};

TEST(DateEncoding, CountsDaysFrom18991230) {
    struct Case {
        Word y, m, d;
        double value;
    };
    // 1900-03-01 is day 61 because 1900 has no leap day: January 1 is day 2, and 31 + 28 days
    // follow. Whole days are exact in a double, so the values can be compared with EXPECT_EQ.
    const Case cases[] = {
        {1899, 12, 30, 0},     {1899, 12, 31, 1},   {1900, 1, 1, 2},         {1899, 12, 29, -1},
        {1900, 3, 1, 61},      {1970, 1, 1, 25569}, {2000, 2, 29, 36585},    {2024, 1, 1, 45292},
        {2024, 12, 31, 45657}, {1, 1, 1, -693593},  {9999, 12, 31, 2958465}, {1600, 3, 1, -109511},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.value);
        TYmd back = Decoded(c.value);
        EXPECT_EQ(back.y, c.y);
        EXPECT_EQ(back.m, c.m);
        EXPECT_EQ(back.d, c.d);
    }
}

TEST(DateEncoding, RejectsDaysThatDoNotExist) {
    // 1900 is divisible by 100 but not by 400, so it has no February 29. Years run from 1 to 9999.
    const TYmd cases[] = {{2023, 2, 29}, {1900, 2, 29}, {2024, 13, 1}, {2024, 0, 1},
                          {2024, 1, 0},  {2024, 4, 31}, {0, 1, 1},     {10000, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.y) + "-" + std::to_string(c.m) + "-" + std::to_string(c.d));
        // A preset that no row would produce, to show that a failed call leaves the output alone.
        TDateTime dt = 123;
        EXPECT_FALSE(rtl::TryEncodeDate(c.y, c.m, c.d, dt));
        EXPECT_EQ(dt, 123);
        try {
            EncodeDate(c.y, c.m, c.d);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), "Invalid argument to date encode");
        }
    }
    TDateTime leapDay = 0;
    EXPECT_TRUE(rtl::TryEncodeDate(2024, 2, 29, leapDay));
    // January 1 is day 45292, and 31 + 28 days later comes 45351.
    EXPECT_EQ(leapDay, 45351);
}

TEST(DateEncoding, EncodesAndDecodesTimesOfDay) {
    EXPECT_EQ(rtl::EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(rtl::EncodeTime(6, 0, 0, 0), 0.25);
    EXPECT_EQ(rtl::EncodeTime(0, 0, 0, 0), 0);
    struct Case {
        Word h, n, s, ms;
    };
    const Case cases[] = {{13, 45, 30, 250}, {23, 59, 59, 999}, {0, 0, 0, 1}, {7, 8, 9, 45}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h << ":" << c.n << ":" << c.s << "." << c.ms);
        // Presets outside the valid ranges, so an output that the call didn't write would fail the
        // comparison.
        Word h = 99, n = 99, s = 99, ms = 9999;
        // Adding a day number costs the fraction some of its low bits, so decoding has to round to
        // the nearest millisecond; cutting off could give 44 instead of 45.
        rtl::DecodeTime(45292 + rtl::EncodeTime(c.h, c.n, c.s, c.ms), h, n, s, ms);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(s, c.s);
        EXPECT_EQ(ms, c.ms);
    }
    // Each row is one past the limit of a single part. A leap second, written as second 60, is
    // refused too.
    const Case bad[] = {{24, 0, 0, 0}, {0, 60, 0, 0}, {0, 0, 60, 0}, {0, 0, 0, 1000}};
    for (const auto& c : bad) {
        TDateTime t = 0;
        EXPECT_FALSE(rtl::TryEncodeTime(c.h, c.n, c.s, c.ms, t));
        EXPECT_THROW(rtl::EncodeTime(c.h, c.n, c.s, c.ms), rtl::EConvertError);
    }
}

TEST(DateEncoding, RoundsToTheMillisecondAcrossMidnight) {
    // This is about 9 microseconds before midnight and rounds up to it. The carry must reach the
    // date as well: DecodeDate and DecodeTime are called separately, and if only the time were
    // rounded the result would be midnight of the wrong day.
    EXPECT_EQ(Stamp(45292.9999999999), "2024-01-02 00:00:00.000");
    EXPECT_EQ(Stamp(45292.75), "2024-01-01 18:00:00.000");
}

TEST(DateEncoding, CountsTheTimeOfDayForwardBefore1899) {
    // Below zero the whole part counts days backwards but the fraction still counts forward from
    // midnight: -1.25 is day -1, December 29, plus a quarter of a day. Plain subtraction would
    // give December 28 at 18:00. Code that moves such a date must split the two parts first, as
    // the IncMonth check below shows.
    EXPECT_EQ(Stamp(-1.25), "1899-12-29 06:00:00.000");
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    EXPECT_EQ(Stamp(EncodeDateTime(1850, 6, 1, 18, 30, 0, 0)), "1850-06-01 18:30:00.000");
    EXPECT_EQ(Stamp(rtl::IncMonth(EncodeDateTime(1850, 1, 31, 18, 30, 0, 0))), "1850-02-28 18:30:00.000");
}

TEST(DateEncoding, DecodesValuesOutsideTheRangeAsZero) {
    // DecodeDate raises nothing for these values; a year of zero is how a caller can tell that
    // there was no date.
    for (double v : {3e6, -7e5, 1e300, std::nan("")}) {
        SCOPED_TRACE(v);
        TYmd r = Decoded(v);
        EXPECT_EQ(r.y, 0);
        EXPECT_EQ(r.m, 0);
        EXPECT_EQ(r.d, 0);
    }
}

TEST(DateCalendar, KnowsLeapYearsAndMonthLengths) {
    EXPECT_FALSE(rtl::IsLeapYear(1900));
    EXPECT_TRUE(rtl::IsLeapYear(2000));
    EXPECT_TRUE(rtl::IsLeapYear(2024));
    EXPECT_FALSE(rtl::IsLeapYear(2023));
    EXPECT_EQ(rtl::DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(rtl::DaysInAMonth(2023, 2), 28);
    EXPECT_EQ(rtl::DaysInAMonth(2023, 4), 30);
    EXPECT_EQ(rtl::DaysInAMonth(2023, 12), 31);
}

TEST(DateCalendar, MovesByMonthsKeepingTheTime) {
    struct Case {
        TYmd from;
        int months;
        TYmd to;
    };
    // A day the target month lacks becomes that month's last day, so January 31 plus one month is
    // February 29 in 2024 and February 28 in 2023. Going back 13 months from January 2024 crosses
    // two year ends and lands in December 2022.
    const Case cases[] = {
        {{2024, 1, 31}, 1, {2024, 2, 29}},    {{2023, 1, 31}, 1, {2023, 2, 28}},
        {{2024, 3, 31}, -1, {2024, 2, 29}},   {{2024, 12, 15}, 1, {2025, 1, 15}},
        {{2024, 1, 15}, -13, {2022, 12, 15}}, {{2024, 5, 31}, 12, {2025, 5, 31}},
        {{2024, 2, 29}, 12, {2025, 2, 28}},   {{2024, 6, 30}, 0, {2024, 6, 30}},
    };
    const TDateTime time = rtl::EncodeTime(12, 34, 56, 789);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from.y) + "-" + std::to_string(c.from.m) + "-" +
                     std::to_string(c.from.d) + " + " + std::to_string(c.months));
        TDateTime from = EncodeDate(c.from.y, c.from.m, c.from.d) + time;
        // An exact comparison works because these day numbers all lie between 32768 and 65536,
        // where doubles are evenly spaced, so the fraction moves from one date to the other
        // unchanged.
        EXPECT_EQ(rtl::IncMonth(from, c.months), EncodeDate(c.to.y, c.to.m, c.to.d) + time);
    }
    EXPECT_THROW(rtl::IncMonth(EncodeDate(9999, 12, 1), 1), rtl::EConvertError);
}

TEST(DateCalendar, MovesByDaysAndSplitsDates) {
    TDateTime dt = EncodeDateTime(2024, 2, 28, 15, 0, 0, 0);
    EXPECT_EQ(Stamp(rtl::IncDay(dt)), "2024-02-29 15:00:00.000");
    EXPECT_EQ(Stamp(rtl::IncDay(dt, 2)), "2024-03-01 15:00:00.000");
    // 28 days back from February 28 is January 31, and 31 more is December 31 of the year before.
    EXPECT_EQ(Stamp(rtl::IncDay(dt, -59)), "2023-12-31 15:00:00.000");
    EXPECT_EQ(rtl::DateOf(dt), EncodeDate(2024, 2, 28));
    // 15 hours out of 24 is 0.625, which a double holds exactly.
    EXPECT_EQ(rtl::TimeOf(dt), 0.625);
    EXPECT_EQ(rtl::YearOf(dt), 2024);
    EXPECT_EQ(rtl::MonthOf(dt), 2);
    EXPECT_EQ(rtl::DayOf(dt), 28);
    EXPECT_EQ(Stamp(rtl::StartOfTheMonth(dt)), "2024-02-01 00:00:00.000");
    // The end of a month is its last whole millisecond, so it still lies before the first day of
    // the next month.
    EXPECT_EQ(Stamp(rtl::EndOfTheMonth(dt)), "2024-02-29 23:59:59.999");
    EXPECT_EQ(Stamp(rtl::EndOfTheMonth(EncodeDate(2023, 12, 5))), "2023-12-31 23:59:59.999");
    EXPECT_LT(rtl::EndOfTheMonth(dt), EncodeDate(2024, 3, 1));
}

TEST_F(DateUtilsTest, TheClockCanBeSet) {
    EXPECT_EQ(Stamp(rtl::Now()), "2024-05-17 10:30:00.000");
    EXPECT_EQ(rtl::Date(), EncodeDate(2024, 5, 17));
    EXPECT_EQ(rtl::Time(), rtl::EncodeTime(10, 30, 0, 0));
    // An empty function brings back the system clock; TearDown then puts the saved one in its
    // place.
    rtl::SetClock({});  // the system clock
    EXPECT_GT(rtl::Now(), EncodeDate(2024, 1, 1));
    EXPECT_EQ(rtl::Date(), std::trunc(rtl::Date()));
}

TEST_F(DateUtilsTest, FormatsDatesAndTimes) {
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 7, 8, 9, 45);
    struct Case {
        const char* format;
        const char* expected;
    };
    // "mm" means minutes right after the hours and the month elsewhere: "hh:mm" gives 07:08, but
    // the "mm" after the seconds gives 03. "z" writes 45 where "zzz" pads to 045. Letters work in
    // either case, and quoted text is copied.
    const Case cases[] = {
        {"dd.mm.yyyy", "05.03.2024"},
        {"d/m/yy", "5.3.24"},
        {"yyyy-mm-dd", "2024-03-05"},
        {"yyyy-mm-dd'T'hh:nn:ss", "2024-03-05T07:08:09"},
        {"hh:mm", "07:08"},
        {"hh:nn:ss mm", "07:08:09 03"},
        {"h:n:s.zzz", "7:8:9.045"},
        {"h:n:s.z", "7:8:9.45"},
        {"DD.MM.YYYY HH:NN", "05.03.2024 07:08"},
        {"c", "05.03.2024 07:08:09"},
        {"ddddd", "05.03.2024"},
        {"t", "07:08"},
        {"tt", "07:08:09"},
        {"\"d\" dd", "d 05"},
        {"yyyy'г.'", "2024г."},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(rtl::FormatDateTime(c.format, dt), c.expected);
    }
    // At midnight "c" leaves the time out altogether.
    EXPECT_EQ(rtl::FormatDateTime("c", EncodeDate(2024, 3, 5)), "05.03.2024");
    // Month names, weekday names and am/pm raise an error instead of being written in some
    // fallback form.
    EXPECT_THROW(rtl::FormatDateTime("d mmm yyyy", dt), rtl::EConvertError);
    EXPECT_THROW(rtl::FormatDateTime("dddd", dt), rtl::EConvertError);
    EXPECT_THROW(rtl::FormatDateTime("hh:nn am/pm", dt), rtl::EConvertError);
}

TEST_F(DateUtilsTest, DateTextFollowsTheFormatSettings) {
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 7, 8, 9, 0);
    EXPECT_EQ(rtl::DateToStr(dt), "05.03.2024");
    EXPECT_EQ(rtl::DateTimeToStr(dt), "05.03.2024 07:08:09");
    EXPECT_EQ(rtl::DateTimeToStr(rtl::DateOf(dt)), "05.03.2024");
    // What the date edit sets: "/" stands for the separator.
    rtl::FormatSettings.ShortDateFormat = "dd/mm/yyyy";
    rtl::FormatSettings.DateSeparator = ".";
    EXPECT_EQ(rtl::DateToStr(dt), "05.03.2024");
    EXPECT_EQ(rtl::StrToDate("05.03.2024"), rtl::DateOf(dt));
    // The separator governs reading as well as writing, so the dotted text that was accepted just
    // before is refused below.
    rtl::FormatSettings.DateSeparator = "/";
    EXPECT_EQ(rtl::DateToStr(dt), "05/03/2024");
    EXPECT_EQ(rtl::StrToDate("05/03/2024"), rtl::DateOf(dt));
    TDateTime other = 0;
    EXPECT_FALSE(rtl::TryStrToDate("05.03.2024", other));
}

TEST_F(DateUtilsTest, ReadsDatesInTheShortDateOrder) {
    struct Case {
        const char* text;
        TYmd expected;
    };
    // A missing year is taken from the clock, which is set to 2024. Short years fall in the
    // hundred years from 1974 to 2073, so 74 is 1974 and 73 is 2073. Four digits are taken as they
    // stand, which makes 0001 the year 1.
    const Case cases[] = {
        {"05.03.2024", {2024, 3, 5}},   {" 5 . 3 . 2024 ", {2024, 3, 5}}, {"5.3.24", {2024, 3, 5}},
        {"05.03", {2024, 3, 5}},        {"01.01.99", {1999, 1, 1}},       {"1.1.74", {1974, 1, 1}},
        {"1.1.73", {2073, 1, 1}},       {"1.1.1", {2001, 1, 1}},          {"01.01.0001", {1, 1, 1}},
        {"31.12.9999", {9999, 12, 31}}, {"29.02.2024", {2024, 2, 29}},    {"01.01.1899", {1899, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime dt = 0;
        ASSERT_TRUE(rtl::TryStrToDate(c.text, dt));
        EXPECT_EQ(dt, EncodeDate(c.expected.y, c.expected.m, c.expected.d));
        EXPECT_EQ(rtl::StrToDate(c.text), dt);
    }
}

TEST_F(DateUtilsTest, RejectsTextThatIsNoDate) {
    // The whole text must be a date: a time, a trailing separator or a fifth year digit is
    // refused. "05.13.2024" isn't retried with day and month swapped.
    const char* cases[] = {"",           "abc",         "29.02.2023",       "31.04.2024",
                           "05/03/2024", "05.03.2024x", "05.03.2024 10:00", "5",
                           "05.",        "05.03.",      ".03.2024",         "00.01.2024",
                           "05.13.2024", "05.03.20245", "-5.03.2024",       "05..03.2024"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TDateTime dt = 7;
        EXPECT_FALSE(rtl::TryStrToDate(text, dt));
        EXPECT_EQ(dt, 7);
        try {
            rtl::StrToDate(text);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid date");
        }
    }
}

TEST_F(DateUtilsTest, ReadsOtherOrdersAndCenturyWindows) {
    rtl::FormatSettings.ShortDateFormat = "mm/dd/yyyy";
    EXPECT_EQ(rtl::StrToDate("03.05.2024"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(rtl::StrToDate("03.05"), EncodeDate(2024, 3, 5));
    rtl::FormatSettings.ShortDateFormat = "yyyy/mm/dd";
    EXPECT_EQ(rtl::StrToDate("2024.03.05"), EncodeDate(2024, 3, 5));
    EXPECT_EQ(rtl::StrToDate("24.03.05"), EncodeDate(2024, 3, 5));
    rtl::FormatSettings.ShortDateFormat = "dd/mm/yyyy";
    // A window of zero starts no earlier century, so a two-digit year stays in the current one and
    // 99 becomes 2099.
    rtl::FormatSettings.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(rtl::StrToDate("5.3.99"), EncodeDate(2099, 3, 5));
    // The hundred years start ten years before the clock's 2024, so 14 is 2014 and 13 is already
    // 2113.
    rtl::FormatSettings.TwoDigitYearCenturyWindow = 10;
    EXPECT_EQ(rtl::StrToDate("5.3.14"), EncodeDate(2014, 3, 5));
    EXPECT_EQ(rtl::StrToDate("5.3.13"), EncodeDate(2113, 3, 5));
    // The window moves with the clock.
    rtl::SetClock([] { return EncodeDate(2090, 1, 1); });
    // With the clock in 2090 the span starts at 2040, so 40 is 2040 and 39 wraps to 2139.
    rtl::FormatSettings.TwoDigitYearCenturyWindow = 50;
    EXPECT_EQ(rtl::StrToDate("5.3.39"), EncodeDate(2139, 3, 5));
    EXPECT_EQ(rtl::StrToDate("5.3.40"), EncodeDate(2040, 3, 5));
}

TEST_F(DateUtilsTest, ReadsDatesWithTimes) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // A time alone falls on day zero, 1899-12-30. Seconds may be left out but minutes may not, as
    // "05.03.2024 07" in the list below shows. The part after the point is a decimal fraction of a
    // second, so 9.5 means 500 milliseconds and not 5.
    const Case cases[] = {
        {"05.03.2024 07:08", "2024-03-05 07:08:00.000"},   {"05.03.2024 07:08:09", "2024-03-05 07:08:09.000"},
        {"05.03.2024 7:8:9.5", "2024-03-05 07:08:09.500"}, {"05.03.2024", "2024-03-05 00:00:00.000"},
        {"07:08:09", "1899-12-30 07:08:09.000"},           {" 23:59 ", "1899-12-30 23:59:00.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TDateTime dt = 0;
        ASSERT_TRUE(rtl::TryStrToDateTime(c.text, dt));
        EXPECT_EQ(Stamp(dt), c.expected);
    }
    const char* bad[] = {"05.03.2024 25:00", "05.03.2024 07", "07:60", "05.03.2024 07:08 x", "x", ""};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        TDateTime dt = 0;
        EXPECT_FALSE(rtl::TryStrToDateTime(text, dt));
        EXPECT_THROW(rtl::StrToDateTime(text), rtl::EConvertError);
    }
    const TDateTime dt = EncodeDateTime(2024, 3, 5, 7, 8, 9, 0);
    // The round trip is exact because dt has no milliseconds, which the text written by
    // DateTimeToStr would drop.
    EXPECT_EQ(rtl::StrToDateTime(rtl::DateTimeToStr(dt)), dt);
}

}  // namespace
