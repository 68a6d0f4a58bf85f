/*
 * Checks the Variant value type and its helper functions with googletest: which type tag a value
 * gets, how it converts, how arrays behave and how two values compare. Tables pair a Variant with
 * the expected result, and the rows build their Variants implicitly from plain C++ values, so
 * constructor selection is tested along the way. Three outcomes are kept apart throughout: a
 * converted value, EVariantTypeCastError for a value that cannot be read as the target type, and
 * EVariantOverflowError for a number that does not fit. The process-wide format settings are the
 * only state that outlives a test, and the VariantTest fixture restores them.
 */
#include "rtl/Variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

namespace {

using rtl::Currency;
using rtl::EncodeDate;
using rtl::EncodeDateTime;
using rtl::Int64;
using rtl::StrToCurr;
using rtl::Variant;
using rtl::VarType;

// Keeps the process's format settings as they were.
class VariantTest : public ::testing::Test {
protected:
    // Runs even when an assertion ended the test early, so a changed separator cannot leak into
    // later tests.
    void TearDown() override { rtl::FormatSettings = FSaved; }
    // Copied when the fixture object is built, which googletest does anew for each test before the
    // body runs.
    rtl::TFormatSettings FSaved = rtl::FormatSettings;
};

TEST(VariantType, TellsWhatItHolds) {
    struct Case {
        const char* name;
        Variant value;
        rtl::TVarType type;
        const char* typeText;
    };
    // Unsigned values become Int64 because the upper half of their range does not fit a signed
    // 32-bit Integer, while both short types do fit. The literal row guards against a known C++
    // trap: a char pointer converts to bool by itself, and without a text constructor "abc" would
    // be held as True.
    const Case cases[] = {
        {"unassigned", Variant(), rtl::varEmpty, "Empty"},
        {"null", rtl::Null(), rtl::varNull, "Null"},
        {"bool", true, rtl::varBoolean, "Boolean"},
        {"int", 5, rtl::varInteger, "Integer"},
        {"short", static_cast<short>(5), rtl::varInteger, "Integer"},
        {"unsigned short", static_cast<unsigned short>(5), rtl::varInteger, "Integer"},
        {"unsigned", 5u, rtl::varInt64, "Int64"},
        {"int64", Int64{5}, rtl::varInt64, "Int64"},
        {"long long", 5LL, rtl::varInt64, "Int64"},
        {"currency", StrToCurr("1.5"), rtl::varCurrency, "Currency"},
        {"double", 1.5, rtl::varDouble, "Double"},
        {"date", rtl::VarFromDateTime(45292), rtl::varDate, "Date"},
        {"literal", "abc", rtl::varUString, "UnicodeString"},
        {"string", std::string("abc"), rtl::varUString, "UnicodeString"},
        {"array", rtl::VarArrayOf({1, "a"}), rtl::varArray | rtl::varVariant, "Array Variant"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(VarType(c.value), c.type);
        EXPECT_EQ(rtl::VarTypeAsText(VarType(c.value)), c.typeText);
        EXPECT_EQ(rtl::VarIsEmpty(c.value), c.type == rtl::varEmpty);
        // Null is neither empty nor clear: it is a value of its own, distinct from a Variant that
        // was never assigned.
        EXPECT_EQ(rtl::VarIsClear(c.value), c.type == rtl::varEmpty);
        EXPECT_EQ(rtl::VarIsNull(c.value), c.type == rtl::varNull);
        // varArray is a flag combined with the element type, so it is tested with a mask rather
        // than by equality.
        EXPECT_EQ(rtl::VarIsArray(c.value), (c.type & rtl::varArray) != 0);
        EXPECT_EQ(rtl::VarIsStr(c.value), c.type == rtl::varUString);
        // The text in place exactly for text, and the same text AsString gives.
        const rtl::String* text = c.value.StringPtr();
        EXPECT_EQ(text != nullptr, c.type == rtl::varUString);
        if (text) {
            EXPECT_EQ(*text, c.value.AsString());
        }
    }
    // The value does not fit Int64, and construction raises instead of wrapping it to -1.
    EXPECT_THROW(Variant{std::numeric_limits<std::uint64_t>::max()}, rtl::EVariantOverflowError);
}

TEST(VariantText, StringPtrReadsTheHeldText) {
    Variant v(rtl::String("Ёлка"));
    const rtl::String* text = v.StringPtr();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(*text, "Ёлка");
    EXPECT_NE(Variant(rtl::String()).StringPtr(), nullptr);  // the empty text is text
    v = Variant(5);
    // After the assignment the Variant holds no text, so StringPtr has to be asked again; the
    // pointer obtained before is not used from here on.
    EXPECT_EQ(v.StringPtr(), nullptr);
}

TEST_F(VariantTest, WritesItsValueAsText) {
    struct Case {
        Variant value;
        const char* text;
    };
    // An unassigned value writes as the empty text. A date writes its time only when it has one:
    // midnight gives "05.03.2024" alone.
    const Case cases[] = {
        {Variant(), ""},
        {true, "True"},
        {false, "False"},
        {12, "12"},
        {Int64{-5000000000}, "-5000000000"},
        {StrToCurr("100.15"), "100.15"},
        {StrToCurr("-0.5"), "-0.5"},
        {1.5, "1.5"},
        {0.1, "0.1"},
        {rtl::VarFromDateTime(EncodeDate(2024, 3, 5)), "05.03.2024"},
        {rtl::VarFromDateTime(EncodeDateTime(2024, 3, 5, 7, 8, 9, 0)), "05.03.2024 07:08:09"},
        {"abc", "abc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.value.AsString(), c.text);
        EXPECT_EQ(rtl::VarToStr(c.value), c.text);
    }
    // Changes a process-wide setting, which is why this test uses the fixture.
    rtl::FormatSettings.DecimalSeparator = ",";
    EXPECT_EQ(Variant(1.5).AsString(), "1.5") << "number text always has a point";
    EXPECT_EQ(Variant(StrToCurr("2.25")).AsString(), "2.25");
}

TEST(VariantText, NullIsEmptyOnlyThroughVarToStr) {
    EXPECT_EQ(rtl::VarToStr(rtl::Null()), "");
    try {
        (void)rtl::Null().AsString();
        ADD_FAILURE() << "no error";
    } catch (const rtl::EVariantTypeCastError& e) {
        EXPECT_EQ(e.Message(), "Could not convert variant of type (Null) into type (UnicodeString)");
    }
    // VarToStr is lenient towards Null only; an array has no text and still raises.
    EXPECT_THROW(rtl::VarToStr(rtl::VarArrayOf({1})), rtl::EVariantTypeCastError);
}

TEST(VariantConversion, ReadsWholeNumbers) {
    struct Case {
        Variant value;
        Int64 expected;
    };
    // Fractions round to the nearest whole number and exact halves to the even one: 2.5 gives 2
    // and 3.5 gives 4, whether they come as amount, double or text. True reads as -1, also when
    // spelled out as text. Blanks around a number are ignored, unlike in StrToInt, which refuses
    // trailing ones.
    const Case cases[] = {
        {Variant(), 0},
        {true, -1},
        {false, 0},
        {42, 42},
        {Int64{-5000000000}, -5000000000},
        {StrToCurr("2.5"), 2},
        {StrToCurr("3.5"), 4},
        {StrToCurr("-2.7"), -3},
        {2.5, 2},
        {3.5, 4},
        {rtl::VarFromDateTime(45292.75), 45293},
        {"12", 12},
        {" 12 ", 12},
        {"-7", -7},
        {"12.5", 12},
        {"13.5", 14},
        {"1e3", 1000},
        {"True", -1},
        {"false", 0},
        {"9223372036854775807", std::numeric_limits<Int64>::max()},
        {"-9223372036854775808", std::numeric_limits<Int64>::min()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(rtl::VarToStr(c.value));
        EXPECT_EQ(c.value.AsInt64(), c.expected);
        // AsInteger must agree with AsInt64 wherever the result fits 32 bits and raise elsewhere,
        // so a row such as -5000000000 checks the overflow instead of a silently cut number.
        if (c.expected >= std::numeric_limits<rtl::Integer>::min() &&
            c.expected <= std::numeric_limits<rtl::Integer>::max()) {
            EXPECT_EQ(c.value.AsInteger(), c.expected);
        } else {
            EXPECT_THROW(c.value.AsInteger(), rtl::EVariantOverflowError);
        }
    }
}

TEST(VariantConversion, RaisesOnValuesThatAreNoNumber) {
    struct Case {
        Variant value;
        std::function<void(const Variant&)> convert;
        const char* message;
    };
    // Unassigned reads as 0, but Null and the empty text do not: both raise. The message names the
    // requested type, so AsInteger must report Integer and not Int64. NaN counts as unreadable,
    // not as too large. "1,5" fails because a comma is no decimal point here.
    const Case cases[] = {
        {"abc", [](const Variant& v) { (void)v.AsInt64(); },
         "Could not convert variant of type (UnicodeString) into type (Int64)"},
        {"", [](const Variant& v) { (void)v.AsInteger(); },
         "Could not convert variant of type (UnicodeString) into type (Integer)"},
        {"1,5", [](const Variant& v) { (void)v.AsCurrency(); },
         "Could not convert variant of type (UnicodeString) into type (Currency)"},
        {"x", [](const Variant& v) { (void)v.AsDouble(); },
         "Could not convert variant of type (UnicodeString) into type (Double)"},
        {"yes", [](const Variant& v) { (void)v.AsBoolean(); },
         "Could not convert variant of type (UnicodeString) into type (Boolean)"},
        {"32.13.2024", [](const Variant& v) { (void)v.AsDateTime(); },
         "Could not convert variant of type (UnicodeString) into type (Date)"},
        {rtl::Null(), [](const Variant& v) { (void)v.AsInteger(); },
         "Could not convert variant of type (Null) into type (Integer)"},
        {rtl::Null(), [](const Variant& v) { (void)v.AsInt64(); },
         "Could not convert variant of type (Null) into type (Int64)"},
        {rtl::Null(), [](const Variant& v) { (void)v.AsCurrency(); },
         "Could not convert variant of type (Null) into type (Currency)"},
        {rtl::Null(), [](const Variant& v) { (void)v.AsDouble(); },
         "Could not convert variant of type (Null) into type (Double)"},
        {rtl::Null(), [](const Variant& v) { (void)v.AsBoolean(); },
         "Could not convert variant of type (Null) into type (Boolean)"},
        {rtl::Null(), [](const Variant& v) { (void)v.AsDateTime(); },
         "Could not convert variant of type (Null) into type (Date)"},
        {rtl::VarArrayOf({1}), [](const Variant& v) { (void)v.AsInt64(); },
         "Could not convert variant of type (Array Variant) into type (Int64)"},
        {std::nan(""), [](const Variant& v) { (void)v.AsInt64(); },
         "Could not convert variant of type (Double) into type (Int64)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            c.convert(c.value);
            ADD_FAILURE() << "no error";
        } catch (const rtl::EConvertError& e) {
            // Callers may catch the general EConvertError, as this handler does; the cast checks
            // that the more specific class was thrown.
            EXPECT_NE(dynamic_cast<const rtl::EVariantTypeCastError*>(&e), nullptr);
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

TEST(VariantConversion, RaisesOnNumbersOutOfRange) {
    EXPECT_THROW(Variant(Int64{3000000000}).AsInteger(), rtl::EVariantOverflowError);
    // Text that is a proper number but too large is an overflow, not a failed cast; the same holds
    // for the twenty-digit text below.
    EXPECT_THROW(Variant("1e30").AsInt64(), rtl::EVariantOverflowError);
    EXPECT_THROW(Variant("99999999999999999999").AsInt64(), rtl::EVariantOverflowError);
    EXPECT_THROW(Variant(1e300).AsCurrency(), rtl::EVariantOverflowError);
    EXPECT_THROW(Variant("1e16").AsCurrency(), rtl::EVariantOverflowError);
    // Currency reaches less far than Int64, so even a whole number can be too large for it.
    EXPECT_THROW(Variant(std::numeric_limits<Int64>::max()).AsCurrency(), rtl::EVariantOverflowError);
    EXPECT_THROW(Variant(1e19).AsInt64(), rtl::EVariantOverflowError);
    // The line above already checks that this raises; the block only reads the message.
    try {
        (void)Variant(1e19).AsInt64();
    } catch (const rtl::EVariantOverflowError& e) {
        EXPECT_EQ(e.Message(), "Variant overflow");
    }
}

TEST(VariantConversion, ReadsAmounts) {
    struct Case {
        Variant value;
        const char* expected;
    };
    // Amounts keep four decimals: 1.23456 becomes 1.2346. "0.00005" is exactly half of the
    // smallest step and goes to the even neighbour, 0.
    const Case cases[] = {
        {Variant(), "0"},
        {true, "-1"},
        {7, "7"},
        {Int64{-3}, "-3"},
        {StrToCurr("0.05"), "0.05"},
        {0.1, "0.1"},
        {1.23456, "1.2346"},
        {"100.15", "100.15"},
        {" -0.5 ", "-0.5"},
        {"1e3", "1000"},
        {"True", "-1"},
        {"0.00005", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Amounts are compared as text, which shows the exact decimals and makes a failure
        // readable.
        EXPECT_EQ(rtl::CurrToStr(c.value.AsCurrency()), c.expected);
    }
}

TEST(VariantConversion, ReadsDoublesBooleansAndDates) {
    EXPECT_EQ(Variant("1.5").AsDouble(), 1.5);
    EXPECT_EQ(Variant(StrToCurr("0.5")).AsDouble(), 0.5);
    // The shift is done in Int64 before the Variant is built; 2^40 is past the Integer range but
    // exact as a double.
    EXPECT_EQ(Variant(Int64{1} << 40).AsDouble(), 1099511627776.0);
    EXPECT_EQ(Variant(true).AsDouble(), -1);
    EXPECT_EQ(Variant().AsDouble(), 0);

    struct BoolCase {
        Variant value;
        bool expected;
    };
    // Text may spell a boolean in either case or be a number. Any number other than zero is true,
    // and the test is made before rounding: 0.0001 is true although AsInt64 would round it to 0.
    const BoolCase bools[] = {{"True", true},
                              {"FALSE", false},
                              {"1", true},
                              {"0", false},
                              {"2.5", true},
                              {0, false},
                              {5, true},
                              {-1, true},
                              {StrToCurr("0"), false},
                              {StrToCurr("0.0001"), true},
                              {0.0, false},
                              {Variant(), false},
                              {true, true}};
    for (const auto& c : bools) {
        SCOPED_TRACE(rtl::VarToStr(c.value));
        EXPECT_EQ(c.value.AsBoolean(), c.expected);
    }

    EXPECT_EQ(Variant("05.03.2024").AsDateTime(), EncodeDate(2024, 3, 5));
    // A date is a count of days with the time as its fraction, so noon adds 0.5.
    EXPECT_EQ(Variant("05.03.2024 12:00").AsDateTime(), EncodeDate(2024, 3, 5) + 0.5);
    EXPECT_EQ(rtl::VarFromDateTime(45292.25).AsDateTime(), 45292.25);
    // A plain number is taken as that day count unchanged.
    EXPECT_EQ(Variant(45292).AsDateTime(), 45292);
    EXPECT_EQ(Variant().AsDateTime(), 0);
}

TEST(VariantArray, HoldsElementsByIndex) {
    Variant a = rtl::VarArrayOf({"a", 1, rtl::Null(), StrToCurr("2.5")});
    EXPECT_EQ(rtl::VarArrayLowBound(a), 0);
    // The high bound is the last valid index, one less than the length of 4.
    EXPECT_EQ(rtl::VarArrayHighBound(a), 3);
    EXPECT_EQ(a.ArrayLength(), 4);
    EXPECT_EQ(a[0].AsString(), "a");
    EXPECT_EQ(a[1].AsInteger(), 1);
    EXPECT_TRUE(rtl::VarIsNull(a[2]));
    EXPECT_EQ(VarType(a[3]), rtl::varCurrency);
    // Indexing gives access to the element itself, and an assignment may change its type, here
    // from Integer to text.
    a[1] = "changed";
    EXPECT_EQ(a[1].AsString(), "changed");

    Variant empty = rtl::VarArrayOf({});
    // With a high bound of -1, a loop from the low to the high bound does not run for an empty
    // array.
    EXPECT_EQ(rtl::VarArrayHighBound(empty), -1);
    EXPECT_TRUE(rtl::VarIsArray(empty));

    Variant nested = rtl::VarArrayOf({rtl::VarArrayOf({1, 2}), "x"});
    EXPECT_EQ(nested[0][1].AsInteger(), 2);
}

TEST(VariantArray, CopiesWithItsElements) {
    Variant original = rtl::VarArrayOf({1, 2});
    Variant copy = original;
    // Elements belong to their own array, so writing to the copy must leave the original at 1.
    copy[0] = 10;
    EXPECT_EQ(original[0].AsInteger(), 1);
    EXPECT_EQ(copy[0].AsInteger(), 10);
    Variant assigned;
    assigned = copy;
    // The assignment was made before this change, so assigned keeps its 2 while copy, and later
    // moved, holds 20.
    copy[1] = 20;
    EXPECT_EQ(assigned[1].AsInteger(), 2);
    Variant moved = std::move(copy);
    EXPECT_EQ(moved[1].AsInteger(), 20);
    assigned = 5;
    EXPECT_FALSE(rtl::VarIsArray(assigned));
}

TEST(VariantArray, RejectsBadIndexes) {
    Variant a = rtl::VarArrayOf({1, 2});
    // A const reference selects the const form of the index operator, which needs its own range
    // check.
    const Variant& ca = a;
    // -1 lies just before the first element and 2 just behind the last.
    for (int index : {-1, 2, 100}) {
        SCOPED_TRACE(index);
        EXPECT_THROW(a[index], rtl::EVariantError);
        EXPECT_THROW(ca[index], rtl::EVariantError);
    }
    try {
        (void)Variant(5)[0];
        ADD_FAILURE() << "no error";
    } catch (const rtl::EVariantError& e) {
        EXPECT_EQ(e.Message(), "Variant is not an array");
    }
    EXPECT_THROW(rtl::VarArrayHighBound(Variant("x")), rtl::EVariantError);
    EXPECT_THROW(rtl::VarArrayLowBound(rtl::Null()), rtl::EVariantError);
    // The array has a single dimension, so asking for the bound of a second one raises.
    EXPECT_THROW(rtl::VarArrayHighBound(a, 2), rtl::EVariantError);
}

TEST(VariantCompare, RelatesValuesAsKeysNeed) {
    const Variant date = rtl::VarFromDateTime(EncodeDate(2024, 3, 5));
    struct Case {
        const char* name;
        Variant a, b;
        rtl::TVariantRelationship expected;
    };
    // Null and unassigned equal only their own kind, and a pair without an order is vrNotEqual
    // rather than an exception, as with "x" and 12. A number and text that reads as one compare by
    // value, so 12 equals "12.0", while two texts compare as they stand, case and blanks included.
    // True equals -1, yet False sorts before True. Arrays are only equal or not: lengths and
    // elements must match, and NaN does not equal even itself.
    const Case cases[] = {
        {"null null", rtl::Null(), rtl::Null(), rtl::vrEqual},
        {"unassigned unassigned", Variant(), Variant(), rtl::vrEqual},
        {"null unassigned", rtl::Null(), Variant(), rtl::vrNotEqual},
        {"null zero", rtl::Null(), 0, rtl::vrNotEqual},
        {"null empty text", rtl::Null(), "", rtl::vrNotEqual},
        {"unassigned zero", Variant(), 0, rtl::vrNotEqual},
        {"zero null", 0, rtl::Null(), rtl::vrNotEqual},
        {"int int64", 1, Int64{1}, rtl::vrEqual},
        {"int currency", 1, Currency(1), rtl::vrEqual},
        {"int64 currency less", Int64{1}, StrToCurr("1.0001"), rtl::vrLessThan},
        {"currency double", StrToCurr("1.5"), 1.5, rtl::vrEqual},
        {"currency double 0.1", StrToCurr("0.1"), 0.1, rtl::vrEqual},
        {"int double greater", 3, 2.5, rtl::vrGreaterThan},
        {"int int less", 2, 3, rtl::vrLessThan},
        {"big int64", std::numeric_limits<Int64>::max(), std::numeric_limits<Int64>::max() - 1,
         rtl::vrGreaterThan},
        {"text text", "a", "a", rtl::vrEqual},
        {"text case", "a", "A", rtl::vrGreaterThan},
        {"text order", "abc", "abd", rtl::vrLessThan},
        {"text prefix", "ab", "abc", rtl::vrLessThan},
        {"cyrillic case", "ёлка", "Ёлка", rtl::vrGreaterThan},
        {"text blank", "a ", "a", rtl::vrGreaterThan},
        {"number text", "12", 12, rtl::vrEqual},
        {"number text with point", 12, "12.0", rtl::vrEqual},
        {"id text", "5000000000", Int64{5000000000}, rtl::vrEqual},
        {"text no number", "x", 12, rtl::vrNotEqual},
        {"empty text number", "", 0, rtl::vrNotEqual},
        {"bool int", true, -1, rtl::vrEqual},
        {"bool bool", true, true, rtl::vrEqual},
        {"false true", false, true, rtl::vrLessThan},
        {"date text", date, "05.03.2024", rtl::vrEqual},
        {"date date", date, rtl::VarFromDateTime(EncodeDate(2024, 3, 6)), rtl::vrLessThan},
        {"date number", date, EncodeDate(2024, 3, 5), rtl::vrEqual},
        {"arrays", rtl::VarArrayOf({1, "a"}), rtl::VarArrayOf({Int64{1}, "a"}), rtl::vrEqual},
        {"arrays differ", rtl::VarArrayOf({1, "a"}), rtl::VarArrayOf({1, "b"}), rtl::vrNotEqual},
        {"arrays length", rtl::VarArrayOf({1}), rtl::VarArrayOf({1, 2}), rtl::vrNotEqual},
        {"array value", rtl::VarArrayOf({1}), 1, rtl::vrNotEqual},
        {"nan", std::nan(""), std::nan(""), rtl::vrNotEqual},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rtl::VarCompareValue(c.a, c.b), c.expected);
        // The == operator must agree with VarCompareValue in both directions, including for values
        // that have no order.
        EXPECT_EQ(c.a == c.b, c.expected == rtl::vrEqual);
        EXPECT_EQ(c.b == c.a, c.expected == rtl::vrEqual);
        // Swapping the operands turns less into greater and the reverse; vrEqual and vrNotEqual
        // stay as they are.
        rtl::TVariantRelationship mirrored = c.expected == rtl::vrLessThan      ? rtl::vrGreaterThan
                                             : c.expected == rtl::vrGreaterThan ? rtl::vrLessThan
                                                                                : c.expected;
        EXPECT_EQ(rtl::VarCompareValue(c.b, c.a), mirrored);
    }
}

}  // namespace
