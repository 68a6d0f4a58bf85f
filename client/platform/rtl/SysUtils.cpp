/*
 * Handles UTF-8 strings as sequences of characters numbered from 1, and adds comparison, trimming,
 * replacing, integer conversion and formatting. DecodeAt is the base: the helpers built on it turn
 * character positions into byte offsets by walking the text, so indexed access takes time in
 * proportion to the length. Case and ordering come in two kinds, ASCII-only functions on bytes and
 * Ansi functions that use ICU for folding and Russian collation. Integer readers share
 * ParseInteger, and Format builds its fields from the same hexadecimal and character helpers.
 */
#include "rtl/SysUtils.h"

#include <unicode/uchar.h>
#include <unicode/ucol.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace rtl {

// ---- Code points ----

namespace {

// Stands for a byte that cannot be decoded, then with a length of 1. A real U+FFFD in the text has
// a length of 3, which is how the two are told apart.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the character that starts at byte i; Len is its length in bytes (1 for a byte that does
// not start a valid sequence, which decodes as U+FFFD).
char32_t DecodeAt(const String& s, std::size_t i, std::size_t& Len) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    Len = 1;
    if (b0 < 0x80) return b0;
    std::size_t need;
    char32_t cp, min;
    // C0 and C1 are left out because they could only start an overlong form of an ASCII character;
    // bytes 80..BF only continue a sequence.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        need = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        need = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        need = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return kReplacement;
    }
    // The last continuation byte would be at i + need, so a sequence cut off by the end of the
    // text counts as a bad byte.
    if (i + need >= s.size()) return kReplacement;
    for (std::size_t k = 1; k <= need; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (b & 0x3F);
    }
    // Refuses overlong forms, surrogates and values above the Unicode range. E0 80 80 decodes to
    // 0, which is below the 0x800 a three-byte form must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    Len = need + 1;
    return cp;
}

// Is at least 1 even on bad bytes, so the loops that step by it always advance.
std::size_t CharLenAt(const String& s, std::size_t i) {
    if (static_cast<unsigned char>(s[i]) < 0x80) return 1;
    std::size_t len;
    DecodeAt(s, i, len);
    return len;
}

// Byte offset of character Index (1-based); s.size() when the text has fewer characters.
std::size_t ByteOffset(const String& s, Integer Index) {
    std::size_t i = 0;
    for (Integer n = 1; n < Index && i < s.size(); ++n) i += CharLenAt(s, i);
    return i;
}

// Number of characters in the first Bytes bytes.
Integer CharCount(const String& s, std::size_t Bytes) {
    Integer n = 0;
    for (std::size_t i = 0; i < Bytes && i < s.size(); i += CharLenAt(s, i)) ++n;
    return n;
}

void AppendCodePoint(String& out, char32_t cp) {
    // Keeps the output valid UTF-8 by writing U+FFFD for surrogates and out-of-range values.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Applies a per-character mapping; ASCII goes through AsciiMap, the rest through Map.
template <typename AsciiMap, typename Map>
String MapCodePoints(const String& s, AsciiMap asciiMap, Map map) {
    String out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out += static_cast<char>(asciiMap(b));
            ++i;
            continue;
        }
        std::size_t len;
        const char32_t cp = DecodeAt(s, i, len);
        // The length test keeps a real U+FFFD out of this branch.
        if (cp == kReplacement && len == 1)
            out += s[i];  // keep a stray byte as it stands
        else
            AppendCodePoint(out, static_cast<char32_t>(map(static_cast<UChar32>(cp))));
        i += len;
    }
    return out;
}

unsigned char AsciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}
unsigned char AsciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// The folded text is for comparing and searching, not for display.
String FoldCase(const String& s) {
    return MapCodePoints(s, AsciiLower, [](UChar32 c) { return u_foldCase(c, U_FOLD_CASE_DEFAULT); });
}

}  // namespace

Integer Length(const String& s) {
    return CharCount(s, s.size());
}

// An Index below 1 is moved to 1 without shortening Count, so Copy("abc", 0, 2) is "ab". A start
// past the end gives an empty string.
String Copy(const String& s, Integer Index, Integer Count) {
    if (Count <= 0) return String();
    if (Index < 1) Index = 1;
    const std::size_t from = ByteOffset(s, Index);
    std::size_t to = from;
    for (Integer n = 0; n < Count && to < s.size(); ++n) to += CharLenAt(s, to);
    return s.substr(from, to - from);
}

// The largest Count is no cost, since the walk stops at the end of the text.
String Copy(const String& s, Integer Index) {
    return Copy(s, Index, std::numeric_limits<Integer>::max());
}

// Searches bytes, then turns the hit back into a character position counted from the start of S,
// not from Offset. In a text of one two-byte letter and "1", the "1" is found at byte 2, so the
// answer is 1 + 1 = 2. An empty Sub is never found.
Integer PosEx(const String& Sub, const String& S, Integer Offset) {
    if (Sub.empty() || Offset < 1) return 0;
    const std::size_t from = ByteOffset(S, Offset);
    if (from >= S.size()) return 0;
    const std::size_t at = S.find(Sub, from);
    if (at == String::npos) return 0;
    return CharCount(S, at) + 1;
}

Integer Pos(const String& Sub, const String& S) {
    return PosEx(Sub, S, 1);
}

// An Index below 1 deletes nothing, whereas Copy moves it to 1.
void Delete(String& s, Integer Index, Integer Count) {
    if (Index < 1 || Count <= 0) return;
    const std::size_t from = ByteOffset(s, Index);
    if (from >= s.size()) return;
    std::size_t to = from;
    for (Integer n = 0; n < Count && to < s.size(); ++n) to += CharLenAt(s, to);
    s.erase(from, to - from);
}

// An Index below 1 inserts at the front and one past the end appends.
void Insert(const String& Source, String& s, Integer Index) {
    s.insert(Index < 1 ? 0 : ByteOffset(s, Index), Source);
}

// Answers 0 outside the text, which cannot be told from a NUL character inside it.
char32_t CodePointAt(const String& s, Integer Index) {
    if (Index < 1) return 0;
    const std::size_t at = ByteOffset(s, Index);
    if (at >= s.size()) return 0;
    std::size_t len;
    return DecodeAt(s, at, len);
}

// Gives one element per character as Length counts them, with U+FFFD for each bad byte.
// StringReplace depends on this match, and the way back through FromCodePoints does not restore
// bad bytes.
std::u32string ToCodePoints(const String& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len;
        out += DecodeAt(s, i, len);
        i += len;
    }
    return out;
}

String FromCodePoints(const std::u32string& cps) {
    String out;
    out.reserve(cps.size());
    for (char32_t cp : cps) AppendCodePoint(out, cp);
    return out;
}

String FromCodePoint(char32_t cp) {
    String out;
    AppendCodePoint(out, cp);
    return out;
}

String StringOfChar(char c, Integer Count) {
    return Count > 0 ? String(Count, c) : String();
}

// An empty Sub is not contained in anything, because Pos answers 0 for it; StartsStr and
// StartsText say true for an empty Sub.
bool ContainsStr(const String& Text, const String& Sub) {
    return Pos(Sub, Text) > 0;
}
bool ContainsText(const String& Text, const String& Sub) {
    return Pos(FoldCase(Sub), FoldCase(Text)) > 0;
}
bool StartsStr(const String& Sub, const String& Text) {
    return Text.compare(0, Sub.size(), Sub) == 0;
}
bool StartsText(const String& Sub, const String& Text) {
    // Cuts the prefix by characters, not bytes, since the two cases of a letter may differ in byte
    // length.
    const Integer n = Length(Sub);
    return Length(Text) >= n && AnsiSameText(Copy(Text, 1, n), Sub);
}

// ---- Case ----

String UpperCase(const String& s) {
    String out = s;
    // Changes ASCII letters only, so the bytes of multi-byte characters stay intact.
    for (char& c : out) c = static_cast<char>(AsciiUpper(static_cast<unsigned char>(c)));
    return out;
}

String LowerCase(const String& s) {
    String out = s;
    for (char& c : out) c = static_cast<char>(AsciiLower(static_cast<unsigned char>(c)));
    return out;
}

// Reduces the result to -1, 0 or 1. The order is by unsigned bytes, which for valid UTF-8 is code
// point order.
Integer CompareStr(const String& a, const String& b) {
    const int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

bool SameStr(const String& a, const String& b) {
    return a == b;
}

Integer CompareText(const String& a, const String& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Folding to upper case affects the order of signs between the two letter ranges: "ab"
        // comes before "a_" because B is 0x42 and the underscore 0x5F.
        const auto ca = AsciiUpper(static_cast<unsigned char>(a[i]));
        const auto cb = AsciiUpper(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

bool SameText(const String& a, const String& b) {
    // Folding ASCII keeps the byte length, so texts of different sizes can be told apart without
    // comparing them.
    return a.size() == b.size() && CompareText(a, b) == 0;
}

String AnsiUpperCase(const String& s) {
    return MapCodePoints(s, AsciiUpper, u_toupper);
}
String AnsiLowerCase(const String& s) {
    return MapCodePoints(s, AsciiLower, u_tolower);
}

namespace {

// Lets the unique_ptr close the collator when its thread ends.
struct CollatorCloser {
    void operator()(UCollator* c) const { ucol_close(c); }
};

// The Russian collator, one per thread, opened on first use and kept.
UCollator* RussianCollator() {
    thread_local std::unique_ptr<UCollator, CollatorCloser> collator;
    // Stored only after a successful open, so after a failure the next call tries again. U_FAILURE
    // ignores warnings, such as ICU falling back to another locale's rules.
    if (!collator) {
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = ucol_open("ru", &status);
        if (U_FAILURE(status) || !c) {
            if (c) ucol_close(c);
            throw Exception(String("Cannot open the Russian collator: ") + u_errorName(status));
        }
        // At tertiary strength accents and case count as differences; AnsiCompareText removes case
        // beforehand by folding.
        ucol_setStrength(c, UCOL_TERTIARY);
        collator.reset(c);
    }
    return collator.get();
}

Integer Collate(const String& a, const String& b) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(RussianCollator(), a.data(), static_cast<int32_t>(a.size()),
                                                b.data(), static_cast<int32_t>(b.size()), &status);
    // A collator error takes the same path as a tie, so different texts never compare as equal and
    // sorting stays definite.
    if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
    // Texts the collator cannot tell apart are ordered by their code points (UTF-8 byte order).
    return CompareStr(a, b);
}

}  // namespace

Integer AnsiCompareStr(const String& a, const String& b) {
    // The shortcut answers equal texts without opening the collator.
    return a == b ? 0 : Collate(a, b);
}
bool AnsiSameStr(const String& a, const String& b) {
    return a == b;
}

Integer AnsiCompareText(const String& a, const String& b) {
    const String fa = FoldCase(a), fb = FoldCase(b);
    // Gives 0 exactly when AnsiSameText is true, because Collate separates any two folded texts
    // that differ.
    return fa == fb ? 0 : Collate(fa, fb);
}

bool AnsiSameText(const String& a, const String& b) {
    return FoldCase(a) == FoldCase(b);
}

// ---- Trimming and replacing ----

namespace {
bool IsBlank(char c) {
    // Control characters count as blanks as well. The cast matters: with a signed char the bytes
    // of multi-byte characters are negative and would be trimmed away.
    return static_cast<unsigned char>(c) <= ' ';
}
}  // namespace

String Trim(const String& s) {
    std::size_t from = 0, to = s.size();
    while (from < to && IsBlank(s[from])) ++from;
    while (to > from && IsBlank(s[to - 1])) --to;
    return s.substr(from, to - from);
}

String TrimLeft(const String& s) {
    std::size_t from = 0;
    while (from < s.size() && IsBlank(s[from])) ++from;
    return s.substr(from);
}

String TrimRight(const String& s) {
    std::size_t to = s.size();
    while (to > 0 && IsBlank(s[to - 1])) --to;
    return s.substr(0, to);
}

TStringDynArray SplitString(const String& s, char Delimiter) {
    TStringDynArray parts;
    for (std::size_t start = 0;;) {
        const std::size_t at = s.find(Delimiter, start);
        // There is always one part more than there are delimiters: "a;;b" gives "a", "" and "b",
        // and an empty text gives one empty part.
        parts.push_back(s.substr(start, at == String::npos ? String::npos : at - start));
        if (at == String::npos) return parts;
        start = at + 1;
    }
}

String StringReplace(const String& s, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags Flags) {
    // An empty pattern would match at the same place for ever.
    if (OldPattern.empty()) return s;
    const bool all = Flags.Contains(rfReplaceAll);
    if (!Flags.Contains(rfIgnoreCase)) {
        String out;
        std::size_t from = 0;
        for (;;) {
            const std::size_t at = s.find(OldPattern, from);
            if (at == String::npos) break;
            out.append(s, from, at - from).append(NewPattern);
            // Goes on behind the match in the source, so replaced text is not searched again, even
            // if NewPattern contains OldPattern.
            from = at + OldPattern.size();
            if (!all) break;
        }
        return out.append(s, from, String::npos);
    }
    // Case folding keeps one character per character, so positions in the folded text are
    // positions in the given text; the search runs on characters, not bytes, because folding may
    // change a character's byte length.
    const std::u32string text = ToCodePoints(s);
    std::u32string foldedText = text, foldedPattern = ToCodePoints(OldPattern);
    for (char32_t& c : foldedText)
        c = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    for (char32_t& c : foldedPattern)
        c = static_cast<char32_t>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
    // Copy unchanged stretches from the given bytes, so that stray bytes survive as they are.
    String out;
    // Both mark the same place, the end of the last match, once in characters and once in bytes,
    // and must move together.
    std::size_t fromChar = 0, fromByte = 0;
    for (;;) {
        const std::size_t at = foldedText.find(foldedPattern, fromChar);
        if (at == std::u32string::npos) break;
        std::size_t atByte = fromByte;
        // Walks only from the last match, so the byte position is not counted again from the start
        // of the text.
        for (std::size_t k = fromChar; k < at; ++k) atByte += CharLenAt(s, atByte);
        std::size_t endByte = atByte;
        // Measures the match in s and not in the pattern, because the two may differ in case and
        // so in byte length.
        for (std::size_t k = 0; k < foldedPattern.size(); ++k) endByte += CharLenAt(s, endByte);
        out.append(s, fromByte, atByte - fromByte).append(NewPattern);
        fromChar = at + foldedPattern.size();
        fromByte = endByte;
        if (!all) break;
    }
    return out.append(s, fromByte, String::npos);
}

String AnsiQuotedStr(const String& s, char Quote) {
    String out;
    out.reserve(s.size() + 2);
    out += Quote;
    for (char c : s) {
        // Doubling marks a quote inside the text: it's becomes 'it''s'.
        if (c == Quote) out += Quote;
        out += c;
    }
    out += Quote;
    return out;
}

String QuotedStr(const String& s) {
    return AnsiQuotedStr(s, '\'');
}

// ---- Integers ----

String IntToStr(Integer value) {
    return std::to_string(value);
}
String IntToStr(Int64 value) {
    return std::to_string(value);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads an integer of Bits bits (32 or 64); false when the text is no such integer.
bool ParseInteger(const String& s, int Bits, Int64& result) {
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n && s[i] == ' ') ++i;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        negative = s[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < n && s[i] == '$') {
        hex = true;
        ++i;
    } else if (i + 1 < n && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Refuses an empty text, a lone sign and a prefix without digits.
    if (i >= n) return false;
    if (hex) {
        // Hexadecimal text is the value's bit pattern: "$FFFFFFFF" is -1 as a 32-bit integer.
        const unsigned long long max = Bits == 32 ? 0xFFFFFFFFull : ~0ull;
        unsigned long long acc = 0;
        for (; i < n; ++i) {
            const int d = HexDigit(s[i]);
            // Tests before the shift, as one more digit would push bits out. For 32 bits the limit
            // is 0x0FFFFFFF, so eight F digits pass and a ninth fails, while leading zeros do no
            // harm.
            if (d < 0 || acc > (max >> 4)) return false;
            acc = (acc << 4) | static_cast<unsigned>(d);
        }
        Int64 v = Bits == 32 ? static_cast<Int64>(static_cast<std::int32_t>(static_cast<std::uint32_t>(acc)))
                             : static_cast<Int64>(acc);
        // Negates as unsigned because the lowest signed value has no positive counterpart.
        if (negative) v = static_cast<Int64>(0ull - static_cast<unsigned long long>(v));
        // Brings the result back to 32 bits: "-$80000000" negates to 2147483648, which wraps to
        // -2147483648.
        if (Bits == 32) v = static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
        result = v;
        return true;
    }
    const Int64 lo = Bits == 32 ? std::numeric_limits<Integer>::min() : std::numeric_limits<Int64>::min();
    const Int64 hi = Bits == 32 ? std::numeric_limits<Integer>::max() : std::numeric_limits<Int64>::max();
    // Accumulate as a negative magnitude so that the lowest value fits.
    Int64 acc = 0;
    for (; i < n; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        const int d = s[i] - '0';
        // Checks that acc * 10 - d still fits. With acc at -922337203685477580 a final 8 reaches
        // the lowest Int64 exactly, while 9 makes the bound -922337203685477579 and fails.
        if (acc < (std::numeric_limits<Int64>::min() + d) / 10) return false;
        acc = acc * 10 - d;
    }
    if (!negative) {
        // The positive side is one shorter: "2147483648" is refused for 32 bits while
        // "-2147483648" is accepted.
        if (acc < -hi) return false;
        acc = -acc;
    } else if (acc < lo) {
        return false;
    }
    result = acc;
    return true;
}

[[noreturn]] void RaiseNotInteger(const String& s) {
    throw EConvertError("'" + s + "' is not a valid integer value");
}

}  // namespace

bool TryStrToInt64(const String& s, Int64& value) {
    return ParseInteger(s, 64, value);
}

bool TryStrToInt(const String& s, Integer& value) {
    Int64 v = 0;
    if (!ParseInteger(s, 32, v)) return false;
    // Loses nothing, as the 32-bit parse has already bounded v.
    value = static_cast<Integer>(v);
    return true;
}

namespace {

// T comes from the signature of the reader passed in, so one template serves both integer sizes.
template <typename T>
T ReadOrRaise(bool (*TryRead)(const String&, T&), const String& s) {
    T v = 0;
    if (!TryRead(s, v)) RaiseNotInteger(s);
    return v;
}

template <typename T>
T ReadOrDefault(bool (*TryRead)(const String&, T&), const String& s, T def) {
    T v = 0;
    return TryRead(s, v) ? v : def;
}

}  // namespace

Int64 StrToInt64(const String& s) {
    return ReadOrRaise(TryStrToInt64, s);
}
Integer StrToInt(const String& s) {
    return ReadOrRaise(TryStrToInt, s);
}
Int64 StrToInt64Def(const String& s, Int64 def) {
    return ReadOrDefault(TryStrToInt64, s, def);
}
Integer StrToIntDef(const String& s, Integer def) {
    return ReadOrDefault(TryStrToInt, s, def);
}

namespace {
String HexDigits(unsigned long long v, Integer Digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    String out;
    // Runs at least once, so that 0 gives "0".
    do {
        out.insert(out.begin(), kDigits[v & 0xF]);
        v >>= 4;
    } while (v != 0);
    // Digits is a minimum: 255 with 4 gives "00FF", and longer values are not cut.
    if (static_cast<Integer>(out.size()) < Digits) out.insert(0, Digits - out.size(), '0');
    return out;
}
}  // namespace

// A negative value shows its full 64-bit pattern, so -1 gives sixteen F digits whatever Digits
// says.
String IntToHex(Int64 value, Integer Digits) {
    return HexDigits(static_cast<unsigned long long>(value), Digits);
}

// ---- Format ----

namespace {

[[noreturn]] void RaiseInvalidFormat(const String& Fmt) {
    throw EConvertError("Format '" + Fmt + "' invalid or incompatible with argument");
}

}  // namespace

// Reads fields of the form %[-][width][.precision]type with type d, u, x or s in either case,
// taking the arguments in order. Too few arguments or a kind that does not fit the type raises
// EConvertError; surplus arguments are ignored.
String Format(const String& Fmt, const TVarRec* Args, std::size_t ArgCount) {
    String out;
    std::size_t argIndex = 0;
    const std::size_t n = Fmt.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (Fmt[i] != '%') {
            out += Fmt[i];
            continue;
        }
        if (++i >= n) RaiseInvalidFormat(Fmt);
        if (Fmt[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false;
        if (Fmt[i] == '-') {
            left = true;
            ++i;
        }
        auto readNumber = [&](Integer& value) {
            bool any = false;
            value = 0;
            while (i < n && Fmt[i] >= '0' && Fmt[i] <= '9') {
                // Tested before the multiplication, so the value cannot pass 1000009 and Integer
                // does not overflow.
                if (value > 100000) RaiseInvalidFormat(Fmt);
                value = value * 10 + (Fmt[i] - '0');
                ++i;
                any = true;
            }
            return any;
        };
        Integer width = 0, precision = 0;
        readNumber(width);
        bool hasPrecision = false;
        if (i < n && Fmt[i] == '.') {
            ++i;
            // Digits are required after the point, while a width may be missing and then counts as
            // 0.
            if (!readNumber(precision)) RaiseInvalidFormat(Fmt);
            hasPrecision = true;
        }
        if (i >= n) RaiseInvalidFormat(Fmt);
        const char type = static_cast<char>(AsciiLower(static_cast<unsigned char>(Fmt[i])));
        if (type != 'd' && type != 'u' && type != 'x' && type != 's') RaiseInvalidFormat(Fmt);
        if (argIndex >= ArgCount) throw EConvertError("No argument for format '" + Fmt + "'");
        const TVarRec& arg = Args[argIndex++];
        const bool isInt = arg.Kind() != TVarRec::vtString;
        // Strings go only with s and integers only with d, u or x; nothing is converted between
        // them.
        if (isInt != (type != 's')) RaiseInvalidFormat(Fmt);

        String item;
        if (type == 's') {
            // For a string the precision is the largest number of characters, so multi-byte
            // characters are not cut in half.
            item = hasPrecision ? Copy(arg.AsString(), 1, precision) : arg.AsString();
        } else {
            // The magnitude and sign of the value as this specifier reads it.
            unsigned long long magnitude;
            bool negative = false;
            // An unsigned 64-bit argument skips the signed path, as its upper half would otherwise
            // print as negative.
            if (type == 'd' && arg.Kind() != TVarRec::vtUInt64) {
                const Int64 v = arg.AsInt64();
                negative = v < 0;
                magnitude =
                    negative ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            } else if (arg.Kind() == TVarRec::vtInteger) {
                // Keeps a 32-bit argument at 32 bits: -1 gives FFFFFFFF with x and 4294967295 with
                // u, where an Int64 of -1 gives sixteen F digits.
                magnitude = static_cast<std::uint32_t>(arg.AsInt64());
            } else if (arg.Kind() == TVarRec::vtInt64) {
                magnitude = static_cast<unsigned long long>(arg.AsInt64());
            } else {
                magnitude = arg.AsUInt64();
            }
            item = type == 'x' ? HexDigits(magnitude, 0) : std::to_string(magnitude);
            // For a number the precision is the least number of digits. The zeros go in before the
            // sign, so -5 with "%.3d" is "-005".
            if (hasPrecision && static_cast<Integer>(item.size()) < precision)
                item.insert(0, precision - item.size(), '0');
            if (negative) item.insert(0, 1, '-');
        }
        // Width counts characters, so columns of multi-byte text line up by character. -7 with
        // "%5.3d" is "-007", 4 characters, and gets one space in front; longer items are not cut.
        const Integer len = Length(item);
        if (len < width) {
            if (left)
                item.append(width - len, ' ');
            else
                item.insert(0, width - len, ' ');
        }
        out += item;
    }
    return out;
}

}  // namespace rtl
