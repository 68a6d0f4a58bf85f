/*
 * Converts between C++ values and the text forms used on the wire: XML attributes, Booleans, dates
 * and Base64, with a few small client helpers beside them. The numeric attribute readers all fetch
 * their text through GetStrAttr and then try to convert it. Date writing and date reading both
 * pass through WireDateParts, so the reader accepts only values the writer can express. One piece
 * of changing state outlives a call, the atomic counter behind Gen_ID.
 */
#include "rilpack/Utils.h"

#include <atomic>
#include <cmath>

#include "rtl/SysUtils.h"

namespace ril {

String GetStrAttr(const xml::TXMLElement& Element, const String& Name) {
    String value;
    // The null test must come first, since it keeps the attribute lookup from running on a null
    // element.
    if (Element.IsNull() || !Element.TryGetAttribute(Name, value)) return {};
    return value;
}

Integer GetIntAttr(const xml::TXMLElement& Element, const String& Name, Integer Default) {
    Integer value = 0;
    // GetStrAttr answers an empty text for an absent attribute, so absence and malformed text both
    // arrive here as a failed conversion, and whatever that left in value is not used.
    return rtl::TryStrToInt(GetStrAttr(Element, Name), value) ? value : Default;
}

Int64 GetInt64Attr(const xml::TXMLElement& Element, const String& Name, Int64 Default) {
    Int64 value = 0;
    return rtl::TryStrToInt64(GetStrAttr(Element, Name), value) ? value : Default;
}

Currency GetCurAttr(const xml::TXMLElement& Element, const String& Name) {
    Currency value;
    return rtl::TryStrToCurr(GetStrAttr(Element, Name), value) ? value : Currency();
}

String BoolTo01Str(bool Value) {
    return Value ? "1" : "0";
}

String DeleteDots(const String& Text) {
    String result;
    result.reserve(Text.size());
    for (char c : Text)
        if (c != '.') result += c;
    return result;
}

Integer CharToInt(char C) {
    if (C < '0' || C > '9') throw rtl::EConvertError("'" + String(1, C) + "' is not a valid digit");
    return C - '0';
}

Int64 Gen_ID() {
    // Starts one below the smallest 32-bit integer. The counter lives as long as the process and
    // starts at the same number in the next run, so these identifiers must not be kept beyond it.
    static std::atomic<Int64> next{-2147483649LL};
    // fetch_sub answers the number before the subtraction, so concurrent callers each get a
    // different one without a lock.
    return next.fetch_sub(1);
}

// ---- Dates ----

namespace {

// The day and the second of the day that the server's text of a value carries (seconds rounded to
// the nearest); False when that day is outside the date range or the value is no number.
bool WireDateParts(TDateTime Value, rtl::Word& y, rtl::Word& m, rtl::Word& d, Integer& secs) {
    rtl::Word h = 0, n = 0, s = 0, ms = 0;
    rtl::DecodeDate(Value, y, m, d);
    if (y == 0) return false;  // no date decodes to year 0
    rtl::DecodeTime(Value, h, n, s, ms);
    // Half a second and more rounds up: 12:00:00.500 gives 43201. From 23:59:59.500 on the sum is
    // 86400, which is no second of this day and is carried below.
    secs = h * 3600 + n * 60 + s + (ms >= 500 ? 1 : 0);
    if (secs >= 86400) {
        // The last day has no successor to carry into, so the value is refused before IncDay could
        // leave the date range.
        if (y == 9999 && m == 12 && d == 31) return false;
        // 2023-12-31 23:59:59.600 becomes 2024-01-01 with second 0, and so is written as a bare
        // date.
        rtl::DecodeDate(rtl::IncDay(rtl::EncodeDate(y, m, d), 1), y, m, d);
        secs = 0;
    }
    return true;
}

}  // namespace

String DateTimeToNString(TDateTime Value) {
    rtl::Word y = 0, m = 0, d = 0;
    Integer secs = 0;
    if (!WireDateParts(Value, y, m, d, secs))
        throw rtl::EConvertError("'" + rtl::FloatToStr(Value) + "' is not a valid date and time");
    String text = rtl::Format("%.4d-%.2d-%.2d", static_cast<Integer>(y), static_cast<Integer>(m),
                              static_cast<Integer>(d));
    // Midnight and a date without time are the same value and share the short form. For 3661
    // seconds the three divisions give 01:01:01.
    if (secs != 0) text += rtl::Format("T%.2d:%.2d:%.2d", secs / 3600, secs / 60 % 60, secs % 60);
    return text;
}

namespace {

// Reads exactly Count digits at Pos.
bool ReadDigits(const String& t, std::size_t& pos, std::size_t count, Integer& value) {
    if (pos + count > t.size()) return false;
    value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const char c = t[pos + i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    pos += count;
    return true;
}

bool Expect(const String& t, std::size_t& pos, char c) {
    if (pos >= t.size() || t[pos] != c) return false;
    ++pos;
    return true;
}

}  // namespace

// Parses from left to right with one shared position, each optional part being entered only while
// text remains. Value is assigned at the very end, so a failed call leaves the caller's variable
// as it was.
bool TryNStringToDateTime(const String& Text, TDateTime& Value) {
    std::size_t pos = 0;
    Integer y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
    if (!ReadDigits(Text, pos, 4, y) || !Expect(Text, pos, '-') || !ReadDigits(Text, pos, 2, m) ||
        !Expect(Text, pos, '-') || !ReadDigits(Text, pos, 2, d))
        return false;
    if (pos < Text.size()) {
        if (Text[pos] != 'T' && Text[pos] != ' ') return false;
        ++pos;
        if (!ReadDigits(Text, pos, 2, h) || !Expect(Text, pos, ':') || !ReadDigits(Text, pos, 2, n))
            return false;
        if (pos < Text.size()) {
            if (!Expect(Text, pos, ':') || !ReadDigits(Text, pos, 2, s)) return false;
            if (pos < Text.size()) {
                if (!Expect(Text, pos, '.')) return false;
                const std::size_t start = pos;
                Integer frac = 0;
                // Demands at least one digit after the point; the digit itself is dropped here
                // because the milliseconds are taken from the text again below.
                if (!ReadDigits(Text, pos, 1, frac)) return false;
                while (pos < Text.size() && Text[pos] >= '0' && Text[pos] <= '9') ++pos;
                if (pos != Text.size()) return false;
                // Milliseconds from the first three digits of the fraction.
                String digits = Text.substr(start, 3);
                while (digits.size() < 3) digits += '0';
                // ".5" is padded to "500" and gives 500 ms; ".1239" is cut, not rounded, to 123
                // ms.
                ms = (digits[0] - '0') * 100 + (digits[1] - '0') * 10 + (digits[2] - '0');
            }
        }
    }
    // Date and time are encoded apart because their signs differ before the epoch: day -2 at 06:00
    // is -2.25, not -1.75.
    TDateTime date = 0, time = 0;
    if (!rtl::TryEncodeDate(static_cast<rtl::Word>(y), static_cast<rtl::Word>(m), static_cast<rtl::Word>(d),
                            date))
        return false;
    if (!rtl::TryEncodeTime(static_cast<rtl::Word>(h), static_cast<rtl::Word>(n), static_cast<rtl::Word>(s),
                            static_cast<rtl::Word>(ms), time))
        return false;
    // Before the epoch the fraction still counts forward from midnight.
    const TDateTime value = date >= 0 ? date + time : date - time;
    // Only what can be written back is read: a fraction that rounds past the last second is not.
    rtl::Word wy = 0, wm = 0, wd = 0;
    Integer secs = 0;
    // The parts are not needed, only the verdict: 9999-12-31T23:59:59.700 would round into a day
    // that cannot be written.
    if (!WireDateParts(value, wy, wm, wd, secs)) return false;
    Value = value;
    return true;
}

TDateTime NStringToDateTime(const String& Text) {
    TDateTime value = 0;
    if (!TryNStringToDateTime(Text, value))
        throw rtl::EConvertError("'" + Text + "' is not a valid date and time");
    return value;
}

// ---- Base64 ----

namespace {
// The position of a character is its six-bit value; Base64Value must stay the exact inverse.
const char cBase64Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int Base64Value(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

String EncodeBase64(const String& Data) {
    String out;
    out.reserve((Data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended, which
    // would set bits of the neighbouring bytes in v.
    auto byte = [&](std::size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(Data[k])); };
    // Three bytes become 24 bits and then four digits of six bits: "Man" is 0x4D616E and gives
    // "TWFu".
    for (; i + 3 <= Data.size(); i += 3) {
        const unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        out += cBase64Digits[v >> 18 & 63];
        out += cBase64Digits[v >> 12 & 63];
        out += cBase64Digits[v >> 6 & 63];
        out += cBase64Digits[v & 63];
    }
    // One or two bytes left over are padded with zero bits on the right: "M" gives "TQ==", "Ma"
    // gives "TWE=".
    if (Data.size() - i == 1) {
        const unsigned v = byte(i) << 16;
        out += cBase64Digits[v >> 18 & 63];
        out += cBase64Digits[v >> 12 & 63];
        out += "==";
    } else if (Data.size() - i == 2) {
        const unsigned v = byte(i) << 16 | byte(i + 1) << 8;
        out += cBase64Digits[v >> 18 & 63];
        out += cBase64Digits[v >> 12 & 63];
        out += cBase64Digits[v >> 6 & 63];
        out += '=';
    }
    return out;
}

// Collects six bits per digit in acc and emits a byte as soon as eight are there; bits counts
// those not yet emitted. For "TWE=" it holds 6, then 12 (emits "M", 4 stay), then 10 (emits "a", 2
// stay). Data changes only on success, and an empty text decodes to empty data.
bool DecodeBase64(const String& Text, String& Data) {
    String out;
    unsigned acc = 0;
    int bits = 0;
    int padding = 0;
    std::size_t digits = 0;
    for (char c : Text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        const int v = Base64Value(c);
        // Once a "=" was seen, another digit is an error, so padding can stand only at the end.
        if (v < 0 || padding > 0) return false;
        // At most 12 bits are pending at a time, so the mask drops only bits that were already
        // emitted.
        acc = (acc << 6 | static_cast<unsigned>(v)) & 0xFFFFFF;
        bits += 6;
        ++digits;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>(acc >> bits & 0xFF);
        }
    }
    // Whole groups of four with at most two "=", and no leftover bits that carry data.
    if ((digits + padding) % 4 != 0 || padding > 2 || digits % 4 == 1) return false;
    // "TQ==" leaves four zero bits and passes; "TR==" leaves 0001 and is refused, so that two
    // different texts do not decode to the same byte.
    if (bits > 0 && (acc & ((1u << bits) - 1)) != 0) return false;
    Data = std::move(out);
    return true;
}

Int64 TInt64List::Items(Integer Index) const {
    // The check precedes the cast, which would turn a negative index into a huge position.
    if (Index < 0 || Index >= Count()) vcl::EListError::IndexError(Index);
    return FItems[static_cast<std::size_t>(Index)];
}

Integer TInt64List::Add(Int64 Value) {
    FItems.push_back(Value);
    return Count() - 1;
}

Integer TInt64List::IndexOf(Int64 Value) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i] == Value) return static_cast<Integer>(i);
    return -1;
}

String RegRootKeyPath() {
    return "Software\\Mub2SorPack";
}

// Blocks or returns as the installed user interface does; the caption is fixed and the button id
// is passed back unchanged.
Integer ShowMessage(const String& Text, Integer Flags) {
    return vcl::UserInterface().MessageBox(Text, "Mub2SorPack", Flags);
}

}  // namespace ril
