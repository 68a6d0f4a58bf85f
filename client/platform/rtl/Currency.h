// Fixed-point amounts and the text of numbers.
//
// Currency holds an amount as a 64-bit count of ten-thousandths (four decimals), so that sums of
// amounts are exact. Rounding, wherever a value has more than four decimals (a double, a product, a
// quotient, a text with more decimals), is to the nearest ten-thousandth with ties to the even one,
// as a floating-point unit rounds: 0.00005 becomes 0, 0.00015 becomes 0.0002, -0.00025 becomes
// -0.0002. A result outside the range
// of the type raises EOverflow; it never wraps.
//
// Number text is read and written with "." as the decimal separator whatever the locale, and with no
// thousands separator. Only FormatCurr, which makes display text, uses the separators of
// FormatSettings.
#pragma once

#include <compare>
#include <concepts>
#include <limits>
#include <type_traits>

#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace rtl {

// Arithmetic errors of amounts and numbers.
class EMathError : public Exception {
public:
    using Exception::Exception;
};

// A result outside the range of its type.
class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
    using EMathError::EMathError;
};

// A division by zero.
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
    using EMathError::EMathError;
};

// An operation on a value that is not a number (NaN).
class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
    using EMathError::EMathError;
};

class Currency {
public:
    static constexpr Int64 Scale = 10000;

    constexpr Currency() noexcept = default;

    // Whole amounts; EOverflow beyond +-922337203685477.
    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr Currency(T value) : FRaw(ScaleWhole(value)) {}

    // Rounded to four decimals, ties to even; EOverflow outside the range, EInvalidOp for NaN.
    explicit Currency(double value);

    // The amount of `raw` ten-thousandths.
    static constexpr Currency FromRaw(Int64 raw) noexcept {
        Currency c;
        c.FRaw = raw;
        return c;
    }
    static constexpr Currency MaxValue() noexcept { return FromRaw(std::numeric_limits<Int64>::max()); }
    static constexpr Currency MinValue() noexcept { return FromRaw(std::numeric_limits<Int64>::min()); }

    constexpr Int64 Raw() const noexcept { return FRaw; }
    double ToDouble() const noexcept;
    // The whole part, towards zero.
    constexpr Int64 Trunc() const noexcept { return FRaw / Scale; }
    // The nearest whole number, ties to even.
    Int64 Round() const noexcept;
    // -1, 0 or 1.
    constexpr int Sign() const noexcept { return (FRaw > 0) - (FRaw < 0); }

    Currency operator-() const;
    Currency operator+() const noexcept { return *this; }
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    Currency& operator*=(Currency other);
    Currency& operator/=(Currency other);

    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    friend Currency operator*(Currency a, Currency b) { return a *= b; }
    // EZeroDivide when b is 0.
    friend Currency operator/(Currency a, Currency b) { return a /= b; }

    friend constexpr bool operator==(Currency a, Currency b) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) noexcept = default;

private:
    template <std::integral T>
    static constexpr Int64 ScaleWhole(T value) {
        constexpr Int64 maxWhole = std::numeric_limits<Int64>::max() / Scale;
        if constexpr (std::is_signed_v<T>) {
            if (value < -maxWhole || value > maxWhole) throw EOverflow();
        } else {
            if (value > static_cast<std::make_unsigned_t<Int64>>(maxWhole)) throw EOverflow();
        }
        return static_cast<Int64>(value) * Scale;
    }

    Int64 FRaw = 0;
};

// Shortest text of the amount: "100.15", "-0.5", "12", "0".
String CurrToStr(Currency value);
// Text of the amount with exactly Decimals decimals (0 .. 4): rounded half away from zero, "." as
// the separator whatever the locale, no thousands separator, a leading "-" for a negative value
// that does not round to zero ("1234.50", "-0.05", "0.00").
String CurrToFixedStr(Currency value, Integer decimals);

// Reads an amount: blanks around, an optional sign, digits with an optional "." and fraction (at least
// one digit in all), an optional exponent ("1.5E3"). More than four decimals are rounded as above.
// Thousands separators and "," are not accepted. Text that is no amount, or an amount outside the
// range, fails: TryStrToCurr gives false, StrToCurr raises EConvertError, StrToCurrDef gives `def`.
bool TryStrToCurr(const String& text, Currency& value);
Currency StrToCurr(const String& text);
Currency StrToCurrDef(const String& text, Currency def);

// Display text of an amount after a number format of the class library: up to three sections
// "positive;negative;zero"; "0" a digit always shown, "#" a digit shown when significant, the first
// "." the decimal separator, any "," asks for thousands separators, text in single or double quotes
// and every other character as it stands. Digits beyond the format's decimals are rounded half away
// from zero. A negative value with no negative section gets a leading "-"; a value that rounds to
// zero takes the zero section when there is one and never shows a "-". An empty format gives
// CurrToStr. The separators are those of FormatSettings. Scientific formats ("E+", "E-") raise
// EConvertError.
String FormatCurr(const String& format, Currency value);

// Floating-point text: 15 significant digits, shortest form, "." as separator; an exponent form
// ("1.5E20", "1E-5") for very large or small values; "NAN", "INF", "-INF".
String FloatToStr(double value);
// Reads a floating-point number with the syntax of TryStrToCurr; out of range fails.
bool TryStrToFloat(const String& text, double& value);
double StrToFloat(const String& text);
double StrToFloatDef(const String& text, double def);

// The nearest whole number, ties to even; EOverflow outside Int64, EInvalidOp for NaN.
Int64 Round(double value);

}  // namespace rtl
