/*
 * Implements exact four-decimal amounts, their rounding, and the reading and writing of amounts
 * and doubles as text. Arithmetic widens the raw counts to 128 bits, rounds there and narrows
 * through CheckedRaw, so an overflow is seen before it can wrap. Both readers share ScanNumber,
 * which reduces text to a sign, digits and a power of ten; each then converts that form to its own
 * type. Display text takes another path: the format is split into sections, one is analysed for
 * its digit counts, and ApplySection walks it again to write the digits. Arithmetic and parsing
 * round ties to even, while the fixed and formatted amount texts round them away from zero.
 */
#include "rtl/Currency.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "rtl/DateUtils.h"

namespace rtl {

namespace {

using UInt64 = std::uint64_t;

constexpr Int128 kMaxRaw = std::numeric_limits<Int64>::max();
constexpr Int128 kMinRaw = std::numeric_limits<Int64>::min();

// The one gate from 128-bit results back to the stored 64 bits; the arithmetic operators pass
// through it before they assign, so an amount keeps its old value when this throws.
Int64 CheckedRaw(Int128 raw) {
    if (raw > kMaxRaw || raw < kMinRaw) throw EOverflow();
    return static_cast<Int64>(raw);
}

// n / d rounded to the nearest whole number, ties to even; d is not 0.
Int128 DivideHalfEven(Int128 n, Int128 d) {
    Int128 q = n / d;
    Int128 r = n % d;
    if (r != 0) {
        Int128 twice = 2 * (r < 0 ? -r : r);
        Int128 ad = d < 0 ? -d : d;
        // The quotient was cut towards zero, so a correction moves it away from zero. Its
        // direction comes from the signs of n and d because q may be 0: -7 / 10 cuts to 0 and
        // becomes -1. On a tie an even q stays: -25 / 10 gives -2, while -35 / 10 goes from -3 to
        // -4.
        if (twice > ad || (twice == ad && (q & 1) != 0)) q += ((n < 0) != (d < 0)) ? -1 : 1;
    }
    return q;
}

// The nearest whole number to x, ties to even, as Int64.
Int64 RoundHalfEven(long double x) {
    if (std::isnan(x)) throw EInvalidOp();
    long double whole = std::floor(x);
    // Since floor goes down for negative values too, diff is never negative and the correction is
    // always upwards: -2.5 has whole -3 and diff 0.5, and the odd whole moves to -2.
    long double diff = x - whole;
    if (diff > 0.5L || (diff == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
    // The upper bound is exclusive because 2^63 itself does not fit. The negated form also rejects
    // anything unordered, and infinities end here as EOverflow.
    if (!(whole >= -0x1p63L && whole < 0x1p63L)) throw EOverflow();
    return static_cast<Int64>(whole);
}

// The magnitude of a raw amount; the lowest value has no positive counterpart in Int64.
UInt64 Magnitude(Int64 raw) {
    // Subtracting in unsigned arithmetic is defined for every input; negating the lowest Int64
    // directly would overflow.
    return raw < 0 ? UInt64(0) - static_cast<UInt64>(raw) : static_cast<UInt64>(raw);
}

bool IsBlank(char c) {
    // Control characters count as blanks as well. The cast keeps bytes from 0x80 up, as in UTF-8
    // text, from being taken as negative and so as blank.
    return static_cast<unsigned char>(c) <= ' ';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number read from text: (-1)^Negative * Digits * 10^Exponent. Digits has no leading or trailing
// zeros; it is empty for zero.
struct TScannedNumber {
    bool Negative = false;
    String Digits;
    long Exponent = 0;
};

// Exponents beyond this are out of range for every number type here; clamping keeps the sums safe.
constexpr long kExponentLimit = 100000000;

// Accepts the whole text or nothing, and normalises what it read. For "-120.50" the digits are
// 12050 with two decimals; dropping the trailing zero leaves Digits "1205" and Exponent -2 + 1 =
// -1. The result is exact, as rounding is left to the callers.
bool ScanNumber(const String& text, TScannedNumber& number) {
    std::size_t i = 0, n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    while (n > i && IsBlank(text[n - 1])) --n;
    number = TScannedNumber{};
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        number.Negative = text[i] == '-';
        ++i;
    }
    String digits;
    std::size_t mantissaDigits = 0;
    long fractionDigits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++mantissaDigits) digits += text[i];
    if (i < n && text[i] == '.') {
        for (++i; i < n && IsDigit(text[i]); ++i, ++mantissaDigits, ++fractionDigits) digits += text[i];
    }
    // Lets ".5" and "5." through but refuses a lone sign or point.
    if (mantissaDigits == 0) return false;
    long exponent = 0;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            negativeExponent = text[i] == '-';
            ++i;
        }
        if (i >= n || !IsDigit(text[i])) return false;
        for (; i < n && IsDigit(text[i]); ++i) {
            // Past the limit the digits are still consumed, so a very long exponent remains valid
            // syntax and fails or vanishes later by its size. The value stays below 10^9 and fits
            // a 32-bit long.
            if (exponent < kExponentLimit) exponent = exponent * 10 + (text[i] - '0');
        }
        if (negativeExponent) exponent = -exponent;
    }
    // Anything left over, such as the comma in "1,5" or a blank inside the number, makes the text
    // invalid.
    if (i != n) return false;
    std::size_t first = digits.find_first_not_of('0');
    if (first == String::npos) return true;  // zero
    std::size_t last = digits.find_last_not_of('0');
    number.Digits = digits.substr(first, last - first + 1);
    number.Exponent = exponent - fractionDigits + static_cast<long>(digits.size() - 1 - last);
    return true;
}

// The raw amount (ten-thousandths) of a scanned number, rounded half to even; false when out of range.
bool ScannedToRaw(const TScannedNumber& number, Int64& raw) {
    const String& d = number.Digits;
    if (d.empty()) {
        raw = 0;
        return true;
    }
    // The negative side reaches one unit further than the positive one, so the limit depends on
    // the sign.
    const Int128 limit = number.Negative ? -kMinRaw : kMaxRaw;
    const long n = static_cast<long>(d.size());
    const long shift = number.Exponent + 4;  // raw = Digits * 10^shift
    Int128 magnitude = 0;
    auto accumulate = [&](long count) {
        for (long k = 0; k < count; ++k) {
            magnitude = magnitude * 10 + (d[k] - '0');
            if (magnitude > limit) return false;
        }
        return true;
    };
    if (shift >= 0) {
        // The largest raw amount has 19 digits, so a longer one cannot fit. The test also bounds
        // the loops below and keeps the 128-bit magnitude from overflowing.
        if (n + shift > 19) return false;
        if (!accumulate(n)) return false;
        for (long k = 0; k < shift; ++k) {
            magnitude *= 10;
            if (magnitude > limit) return false;
        }
    } else {
        const long kept = n + shift;  // digits before the rounding position
        if (kept > 19) return false;
        bool roundUp = false;
        // With a negative count the first digit lies beyond the rounding position, so the amount
        // is under half a unit and becomes 0. With a count of 0 nothing is kept, but the first
        // digit can still round up to one unit.
        if (kept >= 0) {
            if (!accumulate(kept)) return false;
            char firstDropped = d[kept];
            // Digits has no trailing zeros, so anything after the first dropped digit is not zero.
            bool restNonZero = kept + 1 < n;
            // "0.00025" keeps 2 and drops an exact half, so the even 2 stays; "0.000251" has a
            // digit after the 5 and becomes 3.
            roundUp = firstDropped > '5' || (firstDropped == '5' && (restNonZero || (magnitude & 1) != 0));
        }
        // Rounding can itself cross the limit: 922337203685477.58075 keeps the highest raw amount,
        // which is odd, and the step up puts it out of range. With a minus sign the same text
        // still fits.
        if (roundUp && ++magnitude > limit) return false;
    }
    raw = static_cast<Int64>(number.Negative ? -magnitude : magnitude);
    return true;
}

String DigitsOf(UInt64 value) {
    return std::to_string(value);
}

[[noreturn]] void RaiseNotFloat(const String& text) {
    throw EConvertError("'" + text + "' is not a valid floating point value");
}

// ---- Number formats --------------------------------------------------------------------------------

// Walks a number format: calls visit(index, quoted) for each character but the quotes that open
// and close quoted text.
template <typename F>
void WalkFormat(const String& format, F&& visit) {
    // Holds the quote character that is open. The other kind of quote is plain text inside it, and
    // a quote that is never closed makes the rest of the format quoted.
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                visit(i, true);
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else {
            visit(i, false);
        }
    }
}

// Splits a format into its sections at ";" outside quotes.
std::vector<String> SplitSections(const String& format) {
    // There is always at least one section, and empty ones are kept so that positions keep their
    // meaning: "0.00;;" gives three. Quotes stay in the pieces because each is walked again later.
    std::vector<String> sections;
    std::size_t start = 0;
    WalkFormat(format, [&](std::size_t i, bool quoted) {
        if (!quoted && format[i] == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    });
    sections.push_back(format.substr(start));
    return sections;
}

// What a section asks for: placeholders of the whole part, the least digits of the whole part, the
// most and least decimals, and grouping.
struct TSectionLayout {
    int IntPlaceholders = 0;
    int MinIntDigits = 0;
    int MaxDecimals = 0;
    int MinDecimals = 0;
    bool Grouping = false;
};

TSectionLayout AnalyseSection(const String& section) {
    TSectionLayout layout;
    bool afterPoint = false;
    int firstZero = -1;  // index among the whole-part placeholders
    WalkFormat(section, [&](std::size_t i, bool quoted) {
        if (quoted) return;
        char c = section[i];
        switch (c) {
            case ',':
                layout.Grouping = true;
                break;
            case '.':
                afterPoint = true;
                break;
            case '0':
            case '#':
                if (afterPoint) {
                    ++layout.MaxDecimals;
                    // Takes the position of the last "0", so "0.00##" has at least two decimals
                    // and at most four, and a "#" before a "0" is forced to show.
                    if (c == '0') layout.MinDecimals = layout.MaxDecimals;
                } else {
                    if (c == '0' && firstZero < 0) firstZero = layout.IntPlaceholders;
                    ++layout.IntPlaceholders;
                }
                break;
            case 'E':
            case 'e':
                // Just an unquoted E followed by a sign is refused; any other E is copied as text.
                if (i + 1 < section.size() && (section[i + 1] == '+' || section[i + 1] == '-'))
                    throw EConvertError("Scientific number format is not supported: '" + section + "'");
                break;
            default:
                break;
        }
    });
    // From the first "0" on, every whole-part placeholder demands a digit: "#,##0" has four
    // placeholders with the zero at index 3, so one digit, while "0###" demands four.
    if (firstZero >= 0) layout.MinIntDigits = layout.IntPlaceholders - firstZero;
    return layout;
}

// The magnitude rounded half away from zero to `decimals`, as whole digits and decimal digits.
void RoundMagnitude(UInt64 magnitude, int decimals, String& whole, String& fraction) {
    UInt64 wholePart = magnitude / Currency::Scale;
    UInt64 fractionPart = magnitude % Currency::Scale;
    if (decimals >= 4) {
        fraction = DigitsOf(fractionPart);
        fraction.insert(0, 4 - fraction.size(), '0');
        fraction.append(static_cast<std::size_t>(decimals - 4), '0');
    } else {
        UInt64 unit = 1;
        for (int k = decimals; k < 4; ++k) unit *= 10;
        UInt64 kept = fractionPart / unit;
        // 1299.96 to one decimal has fraction 9600 and unit 1000: 9 is kept, the remaining 600
        // rounds it to 10, and that equals the scale of one decimal, so it carries and gives 1300
        // and "0". With no decimals the scale is 1, so any rounding up carries.
        if (2 * (fractionPart % unit) >= unit) ++kept;
        UInt64 decimalsScale = Currency::Scale / unit;
        if (kept == decimalsScale) {
            kept = 0;
            ++wholePart;
        }
        fraction = decimals == 0 ? String() : DigitsOf(kept);
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    }
    // A zero whole part is left empty so that "#.##" can show no digit before the point;
    // ApplySection adds the zeros the format demands.
    whole = wholePart == 0 ? String() : DigitsOf(wholePart);
}

String ApplySection(const String& section, const TSectionLayout& layout, UInt64 magnitude, bool minus) {
    String whole, fraction;
    RoundMagnitude(magnitude, layout.MaxDecimals, whole, fraction);
    if (whole.size() < static_cast<std::size_t>(layout.MinIntDigits))
        whole.insert(0, layout.MinIntDigits - whole.size(), '0');
    // Trailing zeros go until the demanded decimals are left: 1.5 in "0.0##" starts as "500" and
    // ends as "5".
    while (fraction.size() > static_cast<std::size_t>(layout.MinDecimals) && fraction.back() == '0')
        fraction.pop_back();

    String out = minus ? "-" : "";
    const String& thousands = FormatSettings.ThousandSeparator;
    std::size_t nextWholeDigit = 0;  // index into `whole` of the next digit to write
    auto writeWholeDigits = [&](std::size_t upTo) {
        for (; nextWholeDigit < upTo && nextWholeDigit < whole.size(); ++nextWholeDigit) {
            out += whole[nextWholeDigit];
            std::size_t remaining = whole.size() - 1 - nextWholeDigit;
            // Groups are counted from the right over the padded digits, whatever the position of
            // the comma in the format: 1234567 gets a separator with 6 and with 3 digits
            // remaining.
            if (layout.Grouping && remaining > 0 && remaining % 3 == 0) out += thousands;
        }
    };
    // The whole-part placeholders take the digits from the right; the first takes any excess.
    const std::size_t slots = static_cast<std::size_t>(layout.IntPlaceholders);
    std::size_t slot = 0;
    std::size_t decimalsWritten = 0;
    bool afterPoint = false;
    WalkFormat(section, [&](std::size_t i, bool quoted) {
        char c = section[i];
        if (quoted) {
            out += c;
            return;
        }
        switch (c) {
            case ',':
                break;
            case '.':
                if (!afterPoint) {
                    afterPoint = true;
                    // Writes whatever whole digits are left before the separator. A section such
                    // as ".00" has no placeholder to do it, and 12.5 still comes out with its 12.
                    writeWholeDigits(whole.size());
                    if (!fraction.empty()) out += FormatSettings.DecimalSeparator;
                } else {
                    out += c;
                }
                break;
            case '0':
            case '#':
                if (afterPoint) {
                    // The fraction may have been trimmed below the number of placeholders; those
                    // past its end write nothing.
                    if (decimalsWritten < fraction.size()) out += fraction[decimalsWritten];
                    ++decimalsWritten;
                } else {
                    // Every digit but those of the placeholders still to come goes here.
                    ++slot;
                    std::size_t stillToCome = slots - slot;
                    // In "00-00" the value 12345 has four slots: the first leaves three to come
                    // and writes "12", the second writes "3", and the last two give "45", so the
                    // text is "123-45". With fewer digits than slots the leading placeholders
                    // write nothing.
                    writeWholeDigits(whole.size() > stillToCome ? whole.size() - stillToCome : 0);
                }
                break;
            default:
                out += c;
                break;
        }
    });
    return out;
}

}  // namespace

// ---- Currency ----------------------------------------------------------------------------------------

Currency::Currency(double value) : FRaw(RoundHalfEven(static_cast<long double>(value) * Scale)) {}

double Currency::ToDouble() const noexcept {
    return static_cast<double>(FRaw) / Scale;
}

Int64 Currency::Round() const noexcept {
    // Dividing by Scale shrinks the magnitude, so the result always fits and needs no range check.
    return static_cast<Int64>(DivideHalfEven(FRaw, Scale));
}

Currency Currency::operator-() const {
    // Widened before negating, so the lowest amount raises EOverflow.
    return FromRaw(CheckedRaw(-static_cast<Int128>(FRaw)));
}

Currency& Currency::operator+=(Currency other) {
    FRaw = CheckedRaw(static_cast<Int128>(FRaw) + other.FRaw);
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    FRaw = CheckedRaw(static_cast<Int128>(FRaw) - other.FRaw);
    return *this;
}

Currency& Currency::operator*=(Currency other) {
    // Both factors carry the scale, so the product carries it twice and one is divided out: 1.5 *
    // 2.25 is 15000 * 22500 / 10000 = 33750. The product of two 64-bit values fits in 128 bits,
    // and rounding happens once.
    FRaw = CheckedRaw(DivideHalfEven(static_cast<Int128>(FRaw) * other.FRaw, Scale));
    return *this;
}

Currency& Currency::operator/=(Currency other) {
    if (other.FRaw == 0) throw EZeroDivide();
    // Scaling the dividend first keeps the four decimals that the division would cancel: 1 / 3 is
    // 10000 * 10000 / 30000, rounded to 3333.
    FRaw = CheckedRaw(DivideHalfEven(static_cast<Int128>(FRaw) * Scale, other.FRaw));
    return *this;
}

// ---- Amount text -------------------------------------------------------------------------------------

String CurrToFixedStr(Currency value, Integer decimals) {
    if (decimals < 0 || decimals > 4) throw EConvertError("CurrToFixedStr: decimals out of 0 .. 4");
    UInt64 step = 1;
    for (Integer i = decimals; i < 4; ++i) step *= 10;
    const UInt64 magnitude = Magnitude(value.Raw());
    // Working on the magnitude makes a half go away from zero for both signs: 0.05 to one decimal
    // has step 1000 and becomes 1 unit, "0.1". With four decimals step is 1 and nothing is
    // rounded.
    const UInt64 units = magnitude / step + (magnitude % step * 2 >= step ? 1 : 0);
    UInt64 scale = 1;
    for (Integer i = 0; i < decimals; ++i) scale *= 10;
    String text = value.Raw() < 0 && units != 0 ? "-" : "";
    text += DigitsOf(units / scale);
    if (decimals > 0) {
        String digits = DigitsOf(units % scale);
        // Restores the zeros a number loses as text: 1234.05 to two decimals leaves 5 units, which
        // must read "05".
        digits.insert(0, static_cast<std::size_t>(decimals) - digits.size(), '0');
        text += '.';
        text += digits;
    }
    return text;
}

String CurrToStr(Currency value) {
    UInt64 magnitude = Magnitude(value.Raw());
    String text = value.Raw() < 0 ? "-" : "";
    text += DigitsOf(magnitude / Currency::Scale);
    if (UInt64 fraction = magnitude % Currency::Scale; fraction != 0) {
        String digits = DigitsOf(fraction);
        // Padding must come before trimming: a fraction of 500 is "0500" and then "05", whereas
        // trimming first would turn it into 5 tenths.
        digits.insert(0, 4 - digits.size(), '0');
        digits.erase(digits.find_last_not_of('0') + 1);
        text += '.';
        text += digits;
    }
    return text;
}

// Leaves value untouched when the text is no amount or is out of range.
bool TryStrToCurr(const String& text, Currency& value) {
    TScannedNumber number;
    Int64 raw = 0;
    if (!ScanNumber(text, number) || !ScannedToRaw(number, raw)) return false;
    value = Currency::FromRaw(raw);
    return true;
}

Currency StrToCurr(const String& text) {
    Currency value;
    if (!TryStrToCurr(text, value)) RaiseNotFloat(text);
    return value;
}

Currency StrToCurrDef(const String& text, Currency def) {
    Currency value;
    return TryStrToCurr(text, value) ? value : def;
}

String FormatCurr(const String& format, Currency value) {
    if (format.empty()) return CurrToStr(value);
    std::vector<String> sections = SplitSections(format);
    const bool negative = value.Raw() < 0;
    const UInt64 magnitude = Magnitude(value.Raw());
    // An empty negative section counts as absent, and the positive one is used instead.
    std::size_t chosen = negative && sections.size() > 1 && !sections[1].empty() ? 1 : 0;
    TSectionLayout layout = AnalyseSection(sections[chosen]);
    String whole, fraction;
    RoundMagnitude(magnitude, layout.MaxDecimals, whole, fraction);
    // Whether a value is zero depends on the decimals of the section its sign chose, so the
    // rounding is tried before the final section is settled.
    bool roundsToZero = whole.empty() && fraction.find_first_not_of('0') == String::npos;
    if (roundsToZero) {
        if (sections.size() > 2 && !sections[2].empty()) {
            return ApplySection(sections[2], AnalyseSection(sections[2]), 0, false);
        }
        // The positive section serves here even if the negative one was chosen: -0.004 in
        // "0.00;(0.00)" gives "0.00" without brackets. Passing 0 keeps digits of the original
        // value out of a section with more decimals.
        return ApplySection(sections[0], AnalyseSection(sections[0]), 0, false);
    }
    // A negative section brings its own marks, so the minus is added just when the positive
    // section stands in for it.
    return ApplySection(sections[chosen], layout, magnitude, negative && chosen == 0);
}

// ---- Floating-point text -----------------------------------------------------------------------------

String FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    // Catches negative zero as well, and the digit trimming below relies on at least one nonzero
    // digit.
    if (value == 0) return "0";
    char buffer[64];
    // One digit before the point and 14 after it make 15 significant digits, which hides binary
    // noise: 0.1 + 0.2 reads "0.3".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 14);
    String scientific(buffer, result.ptr);  // "-d.ddddddddddddddde+XX"
    bool negative = scientific[0] == '-';
    std::size_t start = negative ? 1 : 0;
    std::size_t e = scientific.find('e');
    String digits = scientific.substr(start, 1) + scientific.substr(start + 2, e - start - 2);
    int exponent = std::atoi(scientific.c_str() + e + 1);
    digits.erase(digits.find_last_not_of('0') + 1);
    // The number of digits before the point; 0 or less means that many zeros follow it. So 1E15
    // has 16 and takes the exponent form, 0.0001 has -3 and is still written out, and 0.00001 has
    // -4 and is not.
    const int intDigits = exponent + 1;
    String text = negative ? "-" : "";
    if (intDigits > 15 || intDigits < -3) {
        text += digits[0];
        if (digits.size() > 1) text += "." + digits.substr(1);
        text += "E" + std::to_string(exponent);
    } else if (intDigits <= 0) {
        text += "0." + String(static_cast<std::size_t>(-intDigits), '0') + digits;
    } else if (static_cast<std::size_t>(intDigits) >= digits.size()) {
        text += digits + String(intDigits - digits.size(), '0');
    } else {
        text += digits.substr(0, intDigits) + "." + digits.substr(intDigits);
    }
    return text;
}

bool TryStrToFloat(const String& text, double& value) {
    TScannedNumber number;
    if (!ScanNumber(text, number)) return false;
    if (number.Digits.empty()) {
        value = 0;
        return true;
    }
    // from_chars takes neither blanks nor a leading plus, so it gets a text rebuilt from the
    // scanned parts, and both readers keep one syntax.
    String normal = (number.Negative ? "-" : "") + number.Digits + "e" + std::to_string(number.Exponent);
    double parsed = 0;
    auto result = std::from_chars(normal.data(), normal.data() + normal.size(), parsed);
    // Digits.size() plus Exponent places the decimal point and so tells the two range errors
    // apart: "1e400" gives 401 and fails, "1e-400" gives -399 and becomes 0.
    if (result.ec == std::errc::result_out_of_range) {
        // Too small for a double reads as zero; too large is no value.
        if (number.Exponent + static_cast<long>(number.Digits.size()) > 0) return false;
        parsed = 0;
    } else if (result.ec != std::errc()) {
        return false;
    }
    value = parsed;
    return true;
}

double StrToFloat(const String& text) {
    double value = 0;
    if (!TryStrToFloat(text, value)) RaiseNotFloat(text);
    return value;
}

double StrToFloatDef(const String& text, double def) {
    double value = 0;
    return TryStrToFloat(text, value) ? value : def;
}

Int64 Round(double value) {
    return RoundHalfEven(value);
}

}  // namespace rtl
