// Text helpers of the runtime: code-point counting and indexing over UTF-8, case mapping and
// comparison, trimming, replacing, integer conversion and formatting.
//
// Characters are Unicode code points. Lengths, positions and counts below are in code points and
// positions are 1-based, as the package's text routines expect. A byte that does not start a valid
// UTF-8 sequence counts as one character of its own (U+FFFD when decoded) and is kept as it stands
// by the routines that copy text.
//
// Case: UpperCase, LowerCase, SameText and CompareText touch the Latin letters a-z only. The Ansi
// forms handle every script (Cyrillic included) through ICU:
//  - AnsiUpperCase/AnsiLowerCase map each code point on its own (simple case mapping), so the
//    text keeps its length in characters;
//  - AnsiCompareStr collates with ICU's Russian collator at tertiary strength, and where the
//    collator sees no difference the code points decide, so that it answers 0 only for equal texts;
//    the Russian order puts Cyrillic before Latin and sorts ё with е (the letters that follow decide
//    first, "ёлка" < "ель", then е before ё), lower case before upper case;
//  - AnsiSameText/AnsiCompareText compare case-folded texts (simple case folding) the same way:
//    AnsiCompareText answers 0 exactly when AnsiSameText answers true ("ёлка" and "ЁЛКА").
#pragma once

#include <concepts>
#include <cstddef>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "rtl/Exceptions.h"
#include "rtl/Types.h"

namespace rtl {

// Line break written between and after the lines of a text.
inline constexpr const char* sLineBreak = "\n";

// ---- Code points ----

// Number of characters of the text.
Integer Length(const String& s);
// Count characters from position Index on; Index below 1 counts from 1, a negative count gives "".
String Copy(const String& s, Integer Index, Integer Count);
// The rest of the text from position Index on.
String Copy(const String& s, Integer Index);
// Position of the first occurrence of Sub in S, 0 when absent. An empty Sub is never found (0).
Integer Pos(const String& Sub, const String& S);
// As Pos, searching from position Offset on; 0 when Offset is below 1 or past the end.
Integer PosEx(const String& Sub, const String& S, Integer Offset = 1);
// Removes Count characters from position Index on; nothing when Index is outside the text.
void Delete(String& s, Integer Index, Integer Count);
// Inserts Source before position Index (at the start below 1, at the end past the end).
void Insert(const String& Source, String& s, Integer Index);
// The character at position Index, 0 when Index is outside the text.
char32_t CodePointAt(const String& s, Integer Index);
std::u32string ToCodePoints(const String& s);
String FromCodePoints(const std::u32string& cps);
String FromCodePoint(char32_t cp);
// Count copies of the character.
String StringOfChar(char c, Integer Count);

// True when the texts contain Sub (an empty Sub is never contained); ContainsText ignores case as
// AnsiSameText does.
bool ContainsStr(const String& Text, const String& Sub);
bool ContainsText(const String& Text, const String& Sub);
// True when Text begins with Sub (an empty Sub begins every text); StartsText ignores case.
bool StartsStr(const String& Sub, const String& Text);
bool StartsText(const String& Sub, const String& Text);

// ---- Case ----

String UpperCase(const String& s);
String LowerCase(const String& s);
// Ordinal comparison; negative, zero or positive.
Integer CompareStr(const String& a, const String& b);
bool SameStr(const String& a, const String& b);
// Ordinal comparison with a-z taken as A-Z.
Integer CompareText(const String& a, const String& b);
bool SameText(const String& a, const String& b);

String AnsiUpperCase(const String& s);
String AnsiLowerCase(const String& s);
Integer AnsiCompareStr(const String& a, const String& b);
bool AnsiSameStr(const String& a, const String& b);
Integer AnsiCompareText(const String& a, const String& b);
bool AnsiSameText(const String& a, const String& b);

// ---- Trimming and replacing ----

// Remove the characters up to and including the space (controls and blanks) at either end.
String Trim(const String& s);
String TrimLeft(const String& s);
String TrimRight(const String& s);

enum TReplaceFlag { rfReplaceAll, rfIgnoreCase };

// A set of replace flags: StringReplace(s, "a", "b", {rfReplaceAll, rfIgnoreCase}).
class TReplaceFlags {
public:
    TReplaceFlags() = default;
    TReplaceFlags(std::initializer_list<TReplaceFlag> flags) {
        for (auto f : flags) FBits |= 1u << f;
    }
    bool Contains(TReplaceFlag f) const { return (FBits & (1u << f)) != 0; }

private:
    unsigned FBits = 0;
};

// Replaces the first occurrence of OldPattern (every one with rfReplaceAll), ignoring case as
// AnsiSameText does with rfIgnoreCase. An empty OldPattern leaves the text as it is.
String StringReplace(const String& s, const String& OldPattern, const String& NewPattern,
                     TReplaceFlags Flags = {});

// The parts of the text between its Delimiter characters (an ASCII character), as they stand: no
// trimming, no quotes. There is one part more than there are delimiters, so "" gives one empty part
// and "A;" gives "A" and "".
TStringDynArray SplitString(const String& s, char Delimiter);

// The text in single quotes, inner single quotes doubled.
String QuotedStr(const String& s);
// The text in Quote characters, inner Quote characters doubled.
String AnsiQuotedStr(const String& s, char Quote);

// ---- Integers ----

// Integer text. Reading accepts leading spaces, an optional sign and decimal digits, or "$"/"0x"
// followed by hexadecimal digits (up to the width of the type, taken as its bit pattern). Anything
// else, trailing blanks included, or a decimal value out of range, is no integer.
String IntToStr(Integer value);
String IntToStr(Int64 value);
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, Integer> &&
         !std::same_as<T, Int64>) String IntToStr(T value) {
    return std::to_string(value);
}
Integer StrToInt(const String& s);
Int64 StrToInt64(const String& s);
Integer StrToIntDef(const String& s, Integer def);
Int64 StrToInt64Def(const String& s, Int64 def);
bool TryStrToInt(const String& s, Integer& value);
bool TryStrToInt64(const String& s, Int64& value);
// Hexadecimal digits (upper case) of the value, at least Digits of them.
String IntToHex(Int64 value, Integer Digits);

// ---- Format ----

// One argument of Format: an integer or a text.
class TVarRec {
public:
    enum TKind { vtInteger, vtInt64, vtUInt64, vtString };

    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>)
        TVarRec(T v) {  // NOLINT: implicit, as the elements of an open array
        if constexpr (std::is_signed_v<T>) {
            FKind = sizeof(T) <= sizeof(Integer) ? vtInteger : vtInt64;
            FInt = static_cast<Int64>(v);
        } else if constexpr (sizeof(T) < sizeof(Integer)) {
            FKind = vtInteger;
            FInt = static_cast<Int64>(v);
        } else {
            FKind = sizeof(T) <= sizeof(Integer) ? vtInt64 : vtUInt64;
            FUInt = static_cast<unsigned long long>(v);
            FInt = static_cast<Int64>(v);
        }
    }
    TVarRec(bool) = delete;
    TVarRec(char c) : FKind(vtString), FStr(1, c) {}
    TVarRec(const char* s) : FKind(vtString), FStr(s ? s : "") {}
    TVarRec(String s) : FKind(vtString), FStr(std::move(s)) {}

    TKind Kind() const { return FKind; }
    Int64 AsInt64() const { return FInt; }
    unsigned long long AsUInt64() const { return FUInt; }
    const String& AsString() const { return FStr; }

private:
    TKind FKind = vtInteger;
    Int64 FInt = 0;
    unsigned long long FUInt = 0;
    String FStr;
};

// Formats the arguments into the format text. Specifiers: "%" [ "-" ] [ width ] [ "." precision ]
// type, the type one of d (decimal; the precision is the least number of digits, zero-padded),
// u (unsigned decimal), x (hexadecimal), s (text; the precision is the most characters taken);
// a width pads with blanks on the left, on the right after "-"; "%%" is a percent sign.
// A specifier that is malformed or does not fit its argument raises EConvertError
// "Format '<format>' invalid or incompatible with argument", a missing argument
// "No argument for format '<format>'".
String Format(const String& Fmt, const TVarRec* Args, std::size_t ArgCount);
inline String Format(const String& Fmt, std::initializer_list<TVarRec> Args) {
    return Format(Fmt, Args.begin(), Args.size());
}
inline String Format(const String& Fmt, const std::vector<TVarRec>& Args) {
    return Format(Fmt, Args.data(), Args.size());
}
template <typename... T>
String Format(const String& Fmt, const T&... Args) {
    const TVarRec args[] = {TVarRec(Args)..., TVarRec(0)};
    return Format(Fmt, args, sizeof...(T));
}

}  // namespace rtl
