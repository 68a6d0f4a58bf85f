/*
 * Checks amounts held as a signed 64-bit count of ten-thousandths: their text form, arithmetic,
 * conversions and display formats, and also the text and rounding of plain doubles. Many tests
 * walk a table, build amounts with StrToCurr and compare the text from CurrToStr, so a fault in
 * that pair shows up in the other tests too. Rounding depends on the path: reading, arithmetic and
 * Round take ties to even, while FormatCurr takes them away from zero. The format settings belong
 * to the whole process, so tests that change them run in a fixture that puts them back.
 */
#include "rtl/Currency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "rtl/DateUtils.h"

namespace {

using rtl::Currency;
using rtl::CurrToStr;
using rtl::Int64;
using rtl::StrToCurr;

// Keeps the process's format settings as they were.
class CurrencySettings : public ::testing::Test {
protected:
    // GoogleTest calls this even when an assertion has ended the test body early, so changed
    // separators can't leak into later tests.
    void TearDown() override { rtl::FormatSettings = FSaved; }
    // Copied while the fixture object is built, which is before the test body can change anything;
    // each test gets its own fixture object.
    rtl::TFormatSettings FSaved = rtl::FormatSettings;
};

TEST(CurrencyText, ReadsAndWritesShortestForm) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // "-0" comes back as "0" because an integer count has no negative zero. The two longest rows
    // are the ends of the signed 64-bit range, 9223372036854775807 and -9223372036854775808
    // ten-thousandths. For the ties further down, 0.00005 lies between counts 0 and 1 and goes to
    // the even 0, 0.00015 lies between 1 and 2 and goes to 2, while 0.000051 is past the tie and
    // goes up to 1.
    const Case cases[] = {
        {"100.15", "100.15"},
        {"-0.5", "-0.5"},
        {"12", "12"},
        {"0", "0"},
        {"-0", "0"},
        {"  7.25 ", "7.25"},
        {"+3", "3"},
        {".5", "0.5"},
        {"5.", "5"},
        {"1.50", "1.5"},
        {"000123.4500", "123.45"},
        {"1e3", "1000"},
        {"1.5E-2", "0.015"},
        {"2.5e+1", "25"},
        {"0.0001", "0.0001"},
        {"-0.0001", "-0.0001"},
        {"922337203685477.5807", "922337203685477.5807"},
        {"-922337203685477.5808", "-922337203685477.5808"},
        // More than four decimals: nearest ten-thousandth, ties to even.
        {"1.23456789", "1.2346"},
        {"1.23454", "1.2345"},
        {"0.00005", "0"},
        {"0.00015", "0.0002"},
        {"0.000250", "0.0002"},
        {"-0.00025", "-0.0002"},
        {"-0.00035", "-0.0004"},
        {"0.000051", "0.0001"},
        {"0.00004999", "0"},
        {"99999.99995", "100000"},
        {"0.0000000001", "0"},
        {"1e-30", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Currency value;
        // An ASSERT rather than an EXPECT, since there is no amount to compare once the read has
        // failed.
        ASSERT_TRUE(rtl::TryStrToCurr(c.text, value));
        EXPECT_EQ(CurrToStr(value), c.expected);
        EXPECT_EQ(CurrToStr(StrToCurr(c.text)), c.expected);
    }
}

TEST(CurrencyText, RejectsTextThatIsNoAmount) {
    // Spaces are accepted around a number but not inside it, an exponent needs digits, and digits
    // must be ASCII. The last four rows are well-formed numbers outside the range;
    // 922337203685477.5808 is one ten-thousandth past the maximum, and that value must be refused
    // rather than wrapped or clamped.
    const char* cases[] = {"",
                           " ",
                           "abc",
                           "1,5",
                           "1.2.3",
                           "1e",
                           "1e+",
                           "--1",
                           "+-1",
                           "1 000",
                           "12abc",
                           ".",
                           "-",
                           "e5",
                           "0x10",
                           "1,000.00",
                           "NaN",
                           "INF",
                           "$12",
                           "1.5 e3",
                           "١٢",
                           "922337203685477.5808",
                           "-922337203685477.5809",
                           "1e20",
                           "-1e16"};
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        Currency value = Currency(7);
        EXPECT_FALSE(rtl::TryStrToCurr(text, value));
        EXPECT_EQ(value, Currency(7)) << "a failed read leaves the value alone";
        // The default differs from the 7 above, so a mix-up between the two values would show.
        EXPECT_EQ(rtl::StrToCurrDef(text, Currency(-3)), Currency(-3));
        try {
            StrToCurr(text);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EConvertError& e) {
            // The message quotes the text exactly as given, without trimming, so a single space
            // appears between the quotes.
            EXPECT_EQ(e.Message(), std::string("'") + text + "' is not a valid floating point value");
        }
    }
}

TEST(CurrencyText, WritesTheLimits) {
    EXPECT_EQ(CurrToStr(Currency::MaxValue()), "922337203685477.5807");
    // The magnitude of the minimum, 9223372036854775808 ten-thousandths, is one more than a signed
    // 64-bit integer can hold, so the writer can't simply negate the count and print it.
    EXPECT_EQ(CurrToStr(Currency::MinValue()), "-922337203685477.5808");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-1)), "-0.0001");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(10)), "0.001");
}

// CurrToStr, StrToCurr and FloatToStr use a point whatever the display settings say. "1234,5" is
// refused even while the comma is the decimal separator, so stored text reads the same under any
// settings.
TEST_F(CurrencySettings, AmountTextIgnoresTheDisplaySeparators) {
    rtl::FormatSettings.DecimalSeparator = ",";
    rtl::FormatSettings.ThousandSeparator = ".";
    EXPECT_EQ(CurrToStr(StrToCurr("1234.5")), "1234.5");
    Currency value;
    EXPECT_FALSE(rtl::TryStrToCurr("1234,5", value));
    EXPECT_EQ(rtl::FloatToStr(0.5), "0.5");
}

TEST(CurrencyArithmetic, IsExactAndRoundsHalfToEven) {
    struct Case {
        const char* a;
        char op;
        const char* b;
        const char* expected;
    };
    // A product of two counts is in hundred-millionths and is scaled back once: 12345 * 12345 =
    // 152399025, divided by 10000 is 15239.9025, which rounds to 15240, or 1.524. Division scales
    // up first: 20000 * 10000 / 30000 = 6666.67, which rounds to 6667. In the last row the product
    // of the counts is about 9.2e20, too big for 64 bits although the result fits, so the
    // intermediate value must be wider.
    const Case cases[] = {
        {"100.1", '+', "0.05", "100.15"},
        {"0.1", '+', "0.2", "0.3"},
        {"100.15", '-', "100.1", "0.05"},
        {"-5", '+', "2.5", "-2.5"},
        {"0.3", '-', "0.1", "0.2"},
        {"1.2345", '*', "1.2345", "1.524"},  // 1.52399025
        {"0.0001", '*', "0.5", "0"},         // 0.00005, tie to even
        {"0.0003", '*', "0.5", "0.0002"},    // 0.00015
        {"-0.0003", '*', "0.5", "-0.0002"},  // -0.00015
        {"0.0001", '*', "0.6", "0.0001"},    // 0.00006
        {"-3", '*', "-0.25", "0.75"},
        {"10", '/', "3", "3.3333"},
        {"2", '/', "3", "0.6667"},
        {"-2", '/', "3", "-0.6667"},
        {"1", '/', "8", "0.125"},
        {"0.0001", '/', "2", "0"},         // 0.00005
        {"0.0003", '/', "2", "0.0002"},    // 0.00015
        {"-0.0005", '/', "2", "-0.0002"},  // -0.00025
        {"7", '/', "-0.5", "-14"},
        {"922337203685477.5807", '/', "1", "922337203685477.5807"},
        {"922337203685477", '*', "0.01", "9223372036854.77"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " " + c.op + " " + c.b);
        Currency a = StrToCurr(c.a), b = StrToCurr(c.b), r;
        switch (c.op) {
            case '+':
                r = a + b;
                break;
            case '-':
                r = a - b;
                break;
            case '*':
                r = a * b;
                break;
            // Stands for '/'. A row with a new operator needs its own case, or it would be divided
            // without notice.
            default:
                r = a / b;
                break;
        }
        EXPECT_EQ(CurrToStr(r), c.expected);
    }
}

// 0.01 is exactly 100 ten-thousandths, so 100000 additions give exactly 1000 and the subtractions
// return to exactly zero. A double has no exact 0.01 and would gather error.
TEST(CurrencyArithmetic, SumsManyAmountsWithoutDrift) {
    Currency sum;
    for (int k = 0; k < 100000; ++k) sum += StrToCurr("0.01");
    EXPECT_EQ(CurrToStr(sum), "1000");
    for (int k = 0; k < 100000; ++k) sum -= StrToCurr("0.01");
    EXPECT_EQ(sum, Currency(0));
}

// Whole numbers convert to amounts on either side of an operator, as in 10 - c, and are scaled by
// 10000 on the way: -7 has the raw count -70000.
TEST(CurrencyArithmetic, MixesWithWholeNumbers) {
    Currency c = StrToCurr("2.5");
    EXPECT_EQ(CurrToStr(c * 3), "7.5");
    EXPECT_EQ(CurrToStr(c + 1), "3.5");
    EXPECT_EQ(CurrToStr(10 - c), "7.5");
    EXPECT_EQ(CurrToStr(c / 2), "1.25");
    EXPECT_EQ(CurrToStr(-c), "-2.5");
    EXPECT_TRUE(c > 2);
    EXPECT_TRUE(c < 3);
    EXPECT_TRUE(Currency() == 0);
    EXPECT_EQ(Currency(Int64{-7}).Raw(), -70000);
}

TEST(CurrencyArithmetic, RaisesOnOverflowInsteadOfWrapping) {
    const Currency tick = Currency::FromRaw(1);
    EXPECT_THROW(Currency::MaxValue() + tick, rtl::EOverflow);
    EXPECT_THROW(Currency::MinValue() - tick, rtl::EOverflow);
    // The negative range is one count longer than the positive one, so the minimum has no positive
    // counterpart.
    EXPECT_THROW(-Currency::MinValue(), rtl::EOverflow);
    EXPECT_THROW(Currency::MaxValue() * 2, rtl::EOverflow);
    EXPECT_THROW(Currency::MinValue() * Currency::MinValue(), rtl::EOverflow);
    EXPECT_THROW(Currency::MaxValue() / StrToCurr("0.5"), rtl::EOverflow);
    // 922337203685478 * 10000 is 9223372036854780000, above the limit of 9223372036854775807; the
    // whole number one lower still fits, as checked below.
    EXPECT_THROW(Currency(Int64{922337203685478}), rtl::EOverflow);
    EXPECT_THROW(Currency(Int64{-922337203685478}), rtl::EOverflow);
    EXPECT_THROW(Currency{std::numeric_limits<std::uint64_t>::max()}, rtl::EOverflow);
    EXPECT_NO_THROW(Currency(Int64{922337203685477}));
    // Scaled by 10000 this is 1e19, beyond the 64-bit limit of about 9.22e18. The range has to be
    // tested while the value is still a double, since an out-of-range conversion to an integer is
    // undefined in C++.
    EXPECT_THROW(Currency(1e15), rtl::EOverflow);
    EXPECT_THROW(Currency(-1e15), rtl::EOverflow);
    EXPECT_THROW(Currency{std::numeric_limits<double>::infinity()}, rtl::EOverflow);
    // Not a number is no matter of range, so it raises a different error from infinity.
    EXPECT_THROW(Currency(std::nan("")), rtl::EInvalidOp);
    // Evaluated from left to right: the subtraction makes room for the addition. Adding the tick
    // first would raise.
    EXPECT_EQ(Currency::MaxValue() - tick + tick, Currency::MaxValue());
    EXPECT_EQ(-Currency::MaxValue() - tick, Currency::MinValue());
}

TEST(CurrencyArithmetic, DivisionByZeroRaises) {
    EXPECT_THROW(Currency(1) / Currency(0), rtl::EZeroDivide);
    Currency c = 5;
    EXPECT_THROW(c /= 0, rtl::EZeroDivide);
    // The division raises before anything is stored, so the left operand keeps its value.
    EXPECT_EQ(c, Currency(5));
}

TEST(CurrencyConversion, FromDoubleRoundsToFourDecimals) {
    struct Case {
        double value;
        Int64 raw;
    };
    // The double is scaled by 10000 and rounded to the nearest count: 1.23456 gives 12345.6 and so
    // 12346, -1.23454 gives -12345.4 and so -12345. No row lies on a tie, so the table doesn't
    // settle how ties from doubles go.
    const Case cases[] = {
        {0.1, 1000}, {1.5, 15000}, {-2.25, -22500}, {1.23456, 12346},  {-1.23454, -12345}, {1e-9, 0},
        {-1e-9, 0},  {0.00004, 0}, {0.00006, 1},    {100.15, 1001500}, {-0.00006, -1},     {0.125, 1250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Currency(c.value).Raw(), c.raw);
    }
    EXPECT_DOUBLE_EQ(StrToCurr("100.15").ToDouble(), 100.15);
    EXPECT_DOUBLE_EQ(StrToCurr("-0.0001").ToDouble(), -0.0001);
}

TEST(CurrencyConversion, RoundsAndTruncatesToWholeNumbers) {
    struct Case {
        const char* text;
        Int64 rounded;
        Int64 truncated;
    };
    // Round takes ties to even, so 2.5 gives 2 and 3.5 gives 4, but 2.5001 is past the tie and
    // gives 3. Trunc cuts towards zero, so -2.7 gives -2 and not -3.
    const Case cases[] = {{"2.5", 2, 2},    {"3.5", 4, 3},    {"-2.5", -2, -2}, {"-3.5", -4, -3},
                          {"2.5001", 3, 2}, {"-2.7", -3, -2}, {"0.4999", 0, 0}, {"7", 7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(StrToCurr(c.text).Round(), c.rounded);
        EXPECT_EQ(StrToCurr(c.text).Trunc(), c.truncated);
    }
    // The maximum ends in .5807 and rounds up to a whole number that Int64 can return but a
    // Currency couldn't hold, so the result must not pass through an amount.
    EXPECT_EQ(Currency::MaxValue().Round(), 922337203685478);
    EXPECT_EQ(Currency::MinValue().Trunc(), -922337203685477);
    // The sign comes from the full amount, not from its whole part, which is zero here.
    EXPECT_EQ(StrToCurr("-0.3").Sign(), -1);
    EXPECT_EQ(Currency().Sign(), 0);
}

TEST(CurrencyConversion, ComparesByValue) {
    EXPECT_EQ(StrToCurr("1.50"), StrToCurr("1.5"));
    EXPECT_LT(StrToCurr("-0.0001"), Currency(0));
    EXPECT_GT(StrToCurr("100.15"), StrToCurr("100.1"));
    EXPECT_LT(Currency::MinValue(), Currency::MaxValue());
}

TEST_F(CurrencySettings, FormatCurrFollowsTheNumberFormat) {
    // Both separators are set here so that the expected texts don't depend on the settings the
    // process started with.
    rtl::FormatSettings.ThousandSeparator = " ";
    rtl::FormatSettings.DecimalSeparator = ".";
    struct Case {
        const char* format;
        const char* value;
        const char* expected;
    };
    // Sections are split by ";" for positive, negative and zero values. -0.001 rounds to zero and
    // doesn't use the negative section, which would give "-0.00". An empty negative section falls
    // back to the first one with a minus sign. A comma turns on grouping, and quoted text is
    // copied, so its ";" splits nothing. Digits fill the placeholders from the right and surplus
    // ones go before the first: "0-0" with 12345 gives "1234-5". An empty format gives the
    // shortest form.
    const Case cases[] = {
        {"0.00", "1234.5", "1234.50"},
        {"0.00", "0", "0.00"},
        {",0.00", "1234567.891", "1 234 567.89"},
        {",0.00", "999.999", "1 000.00"},
        {", 0.00", "1234.5", " 1 234.50"},
        {",0.00;-,0.00;0.00", "-1234.5", "-1 234.50"},
        {",0.00;-,0.00;0.00", "0", "0.00"},
        {",0.00;-,0.00;0.00", "-0.001", "0.00"},
        {",0.00;-,0.00;0.00", "12", "12.00"},
        {"0.00", "-0.004", "0.00"},
        {"0.00", "0.125", "0.13"},
        {"0.00", "-0.125", "-0.13"},
        {"0.00", "0.115", "0.12"},
        {"0", "2.5", "3"},
        {"0", "-2.5", "-3"},
        {"#.##", "0.5", ".5"},
        {"#.##", "5", "5"},
        {"0.###", "1.2", "1.2"},
        {"0.0#", "1.2", "1.2"},
        {"0.0#", "1.234", "1.23"},
        {"0.0000", "1.5", "1.5000"},
        {"0.000000", "1.5", "1.500000"},
        {"00000", "42", "00042"},
        {"#,##0", "999", "999"},
        {"#,##0", "1000", "1 000"},
        {"#,##0", "0", "0"},
        {"00-00", "1234", "12-34"},
        {"0-0", "12345", "1234-5"},
        {"'Итого: '0.00", "5", "Итого: 5.00"},
        {"\"a;b\"0", "5", "a;b5"},
        {"0.00;(0.00)", "-5", "(5.00)"},
        {"0.00;;\"zero\"", "0", "zero"},
        {"0.00;;\"zero\"", "-1", "-1.00"},
        {"0.00", "922337203685477.5807", "922337203685477.58"},
        {"0", "-922337203685477.5808", "-922337203685478"},
        {"", "1.5", "1.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " / " + c.value);
        EXPECT_EQ(rtl::FormatCurr(c.format, StrToCurr(c.value)), c.expected);
    }
}

TEST_F(CurrencySettings, FormatCurrUsesTheDisplaySeparators) {
    rtl::FormatSettings.DecimalSeparator = ",";
    // The no-break space takes two bytes in UTF-8, so grouping must insert the separator as a
    // string and not as a single char.
    rtl::FormatSettings.ThousandSeparator = "\u00A0";
    EXPECT_EQ(rtl::FormatCurr(",0.00", StrToCurr("-1234567.5")), "-1\u00A0234\u00A0567,50");
    // With no optional decimals to show, the decimal separator is dropped as well.
    EXPECT_EQ(rtl::FormatCurr("0.##", StrToCurr("3")), "3");
}

TEST(FormatCurr, RejectsScientificFormats) {
    EXPECT_THROW(rtl::FormatCurr("0.00E+00", Currency(5)), rtl::EConvertError);
    // Quotes turn the exponent marker into plain text, so the check for scientific formats has to
    // skip quoted parts.
    EXPECT_EQ(rtl::FormatCurr("0 'E+'", Currency(5)), "5 E+");
}

TEST(FloatText, WritesFifteenSignificantDigits) {
    struct Case {
        double value;
        const char* expected;
    };
    // Plain notation runs from 0.0001 to just below 1e15; outside that an exponent is written
    // without a plus sign or padding, as in "1E15" and "1E-5". Negative zero loses its sign.
    // Fifteen digits turn 2.0 / 3 into 0.666666666666667, with the last digit rounded.
    const Case cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.5, "1.5"},
        {-0.1, "-0.1"},
        {100.15, "100.15"},
        {123456.789, "123456.789"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {1e14, "100000000000000"},
        {1e15, "1E15"},
        {1.5e20, "1.5E20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-5"},
        {-1.25e-10, "-1.25E-10"},
        {std::nan(""), "NAN"},
        {std::numeric_limits<double>::infinity(), "INF"},
        {-std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(rtl::FloatToStr(c.value), c.expected);
    }
}

TEST(FloatText, ReadsNumbersWithAPoint) {
    struct Case {
        const char* text;
        double expected;
    };
    // A number too small for a double, such as 1e-400, reads as zero, while one too large, such as
    // 1e400 in the list below, is refused.
    const Case cases[] = {{"1.5", 1.5}, {" -2e3 ", -2000}, {".25", 0.25},      {"1e-400", 0},
                          {"0", 0},     {"1E15", 1e15},    {"100.15", 100.15}, {"-0.1", -0.1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Preset so that the check after a failed read can tell an untouched output from one set
        // to zero.
        double value = -99;
        ASSERT_TRUE(rtl::TryStrToFloat(c.text, value));
        EXPECT_EQ(value, c.expected);
    }
    const char* bad[] = {"", "abc", "1,5", "1e400", "-1e400", "1.2.3", "nan"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        double value = -99;
        EXPECT_FALSE(rtl::TryStrToFloat(text, value));
        EXPECT_EQ(value, -99);
        EXPECT_EQ(rtl::StrToFloatDef(text, 4.5), 4.5);
        EXPECT_THROW(rtl::StrToFloat(text), rtl::EConvertError);
    }
    // Compared exactly, which works because the fifteen digits written for 0.1 name the same
    // double. It wouldn't hold for 1.0 / 3, which is written as 0.333333333333333.
    EXPECT_EQ(rtl::StrToFloat(rtl::FloatToStr(0.1)), 0.1);
}

TEST(FloatRound, RoundsHalfToEven) {
    struct Case {
        double value;
        Int64 expected;
    };
    const Case cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {2.4999, 2}, {-0.5, 0}, {1e15, 1000000000000000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(rtl::Round(c.value), c.expected);
    }
    // Int64 ends at about 9.22e18, so a rounded value of 1e19 has nothing to fit in and raises
    // instead.
    EXPECT_THROW(rtl::Round(1e19), rtl::EOverflow);
    EXPECT_THROW(rtl::Round(-1e19), rtl::EOverflow);
    EXPECT_THROW(rtl::Round(std::nan("")), rtl::EInvalidOp);
}

}  // namespace
