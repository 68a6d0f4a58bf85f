/*
 * Turns RTF bytes into a rich text in a single forward pass, with no error path: input that makes
 * no sense is dropped or read as plain text. Parse calls Step until the outermost group closes or
 * the data ends, and Step hands braces, controls and characters to the methods below it.
 * Characters pass through Decoded, which sends them to the text or a font name according to the
 * current group's destination. Undecoded bytes, half a surrogate pair and a paragraph break are
 * each held back until what follows settles them, so they must be flushed before the state they
 * depend on changes.
 */
#include "vcl/RTFReader.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "rtl/CodePages.h"
#include "rtl/SysUtils.h"

namespace vcl {

namespace {

// Destinations that hold no text of the document.
const std::set<String>& SkippedDestinations() {
    // clang-format off
    static const std::set<String> names = {
        "annotation", "atnauthor", "atnid", "atrfend", "atrfstart", "author", "buptim", "colorschememapping",
        "comment", "creatim", "datastore", "doccomm", "factoidname", "filetbl", "fldinst", "footer",
        "footerf", "footerl", "footerr", "footnote", "generator", "header", "headerf", "headerl", "headerr",
        "info", "keywords", "latentstyles", "listoverridetable", "listtable", "nonshppict", "object",
        "operator", "pgdsctbl", "pict", "printim", "private", "revtbl", "revtim", "rsidtbl", "rxe", "shp",
        "shpinst", "stylesheet", "subject", "tc", "template", "themedata", "title", "txe", "xe", "xmlnstbl"};
    // clang-format on
    return names;
}

// Underline kinds: each turns underlining on (off with the parameter 0).
const std::set<String>& UnderlineWords() {
    static const std::set<String> names = {"ul",       "uld",       "uldash",     "uldashd",   "uldashdd",
                                           "uldb",     "ulhwave",   "ulldash",    "ulth",      "ulthd",
                                           "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave",
                                           "ulw",      "ulwave"};
    return names;
}

// Control words that stand for one character.
const std::map<String, char32_t>& SpecialCharacters() {
    // \cell ends a cell rather than separating two, so a row "a\cell b\cell\row" reads as a, tab,
    // b, tab and then a break.
    static const std::map<String, char32_t> chars = {
        {"bullet", 0x2022},  {"emdash", 0x2014},    {"emspace", 0x2003}, {"endash", 0x2013},
        {"enspace", 0x2002}, {"ldblquote", 0x201C}, {"lquote", 0x2018},  {"ltrmark", 0x200E},
        {"qmspace", 0x2005}, {"rdblquote", 0x201D}, {"rquote", 0x2019},  {"rtlmark", 0x200F},
        {"tab", '\t'},       {"cell", '\t'},        {"nestcell", '\t'},  {"zwj", 0x200D},
        {"zwnj", 0x200C}};
    return chars;
}

// Control words that break the paragraph.
const std::set<String>& BreakWords() {
    static const std::set<String> names = {"par", "line", "page", "sect", "row", "nestrow"};
    return names;
}

// The code page of a font's character set; 0 for the default and symbol sets, which read in the
// document's code page.
Integer CharsetCodePage(Integer Charset) {
    // clang-format off
    switch (Charset) {
        // Not 0, so a font with \fcharset0 keeps Windows-1252 even where \ansicpg names another
        // page for the document.
        case 0: return 1252;
        case 77: return 10000;
        case 128: return 932;
        case 129: return 949;
        case 130: return 1361;
        case 134: return 936;
        case 136: return 950;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        case 254: return 437;
        case 255: return 850;
        default: return 0;
    }
    // clang-format on
}

bool IsLetter(char C) {
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}
bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}
// Answers -1 for a character that is no hex digit, which ends the digit loop in Control.
int HexValue(char C) {
    if (C >= '0' && C <= '9') return C - '0';
    if (C >= 'a' && C <= 'f') return C - 'a' + 10;
    if (C >= 'A' && C <= 'F') return C - 'A' + 10;
    return -1;
}

// Says where decoded characters go. It is part of the group state, so a destination ends with its
// group and is inherited by the groups inside it.
enum TDestination { dtText, dtSkip, dtFontTable, dtColorTable };

// What a brace saves and restores: '{' pushes a copy and goes on with the same values, '}' brings
// the copy back. The defaults are the state before any control word.
struct TGroupState {
    TDestination Destination = dtText;
    Integer Font = -1;  // the font's number; -1 the default font
    Integer HalfPoints = 24;
    Integer Color = 0;
    TFontStyles Style;
    Integer FallbackCount = 1;
    TAlignment Alignment = taLeftJustify;
};

// An empty Name falls back to the default format's name, and a CodePage of 0 to the document's
// code page.
struct TFontEntry {
    String Name;
    Integer CodePage = 0;
};

class TRTFParser {
public:
    // Data and Default are held by reference and must outlive the parser. Parse moves the text
    // out, so a parser serves for one call.
    TRTFParser(const String& Data, const TCharFormat& Default)
        : FData(Data), FDefault(Default), FUTF8(rtl::IsValidUTF8(Data)), FText(Default) {}

    TRichText Parse() {
        while (FPos < FData.size() && !FDone) Step();
        // Bytes at the very end have no later token to flush them.
        FlushBytes();
        // When the outermost group closed, CloseGroup has already saved its state; here the data
        // ended first, so the state in force is the last one.
        if (!FDone) FEndState = FState;
        // A break still pending had no text after it, so it ends the last paragraph instead of
        // starting an empty one. For "a\par\par" the second \par first applies the one before it,
        // giving two paragraphs: "a" and an empty one.
        if (FPendingBreak)
            FText.SetLastParagraph(FPendingMark, FPendingAlignment);
        else
            FText.SetLastParagraph(FormatIndex(FEndState), FEndState.Alignment);
        return std::move(FText);
    }

private:
    // Reads one token: a brace, a control with its parameter, or one character. FPos moves forward
    // at every call, so the loop in Parse ends.
    void Step() {
        const char c = FData[FPos];
        if (c == '{' || c == '}') {
            ++FPos;
            // Fallback characters do not reach across a brace; a count left over would swallow
            // real text of the next group.
            FSkip = 0;
            // Must come before the group changes: Decoded files characters under the current
            // state, and these bytes belong to the old one.
            FlushBytes();
            if (c == '{')
                OpenGroup();
            else
                CloseGroup();
            return;
        }
        if (c == '\\') {
            ++FPos;
            Control();
            FGroupStart = false;
            return;
        }
        ++FPos;
        // Raw line ends only wrap the source. They return before FGroupStart is cleared, so "\*"
        // on the line after '{' still counts as first in its group. They also leave FBytes alone,
        // so a two-byte character may be split over two lines.
        if (c == '\r' || c == '\n' || c == '\0') return;
        FGroupStart = false;
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && FUTF8) {
            // Decoded before the skip test, so that a whole multi-byte sequence counts as one
            // fallback character and no stray trailing bytes are left.
            const char32_t code = DecodeUTF8(byte);
            if (Skipping()) return;
            TextChar(code);
        } else if (byte >= 0x80) {
            if (Skipping()) return;
            Byte(byte);
        } else {
            if (Skipping()) return;
            TextChar(byte);
        }
    }

    // A fallback character after \uN is being skipped; counts it.
    bool Skipping() {
        if (FSkip <= 0) return false;
        --FSkip;
        return true;
    }

    void OpenGroup() {
        // Past the limit the group is only counted, not pushed; its controls then act on the group
        // that holds it.
        if (FStack.size() >= static_cast<std::size_t>(MaxRTFDepth)) {
            ++FOverflow;
            return;
        }
        FStack.push_back(FState);
        FGroupStart = true;
    }

    void CloseGroup() {
        FGroupStart = false;
        // Uncounted in reverse: the innermost open groups are the ones without a saved state, so
        // their closing braces must not pop one.
        if (FOverflow > 0) {
            --FOverflow;
            return;
        }
        if (FStack.empty()) return;
        // Completes an entry that lacks its ';'. After a ';' no font is open and EndFont does
        // nothing.
        if (FState.Destination == dtFontTable) EndFont();
        if (FStack.size() == 1) {
            // Saved before the pop below, since the last paragraph takes its format and alignment
            // from inside the document's group.
            FEndState = FState;
            FDone = true;
        }
        FState = FStack.back();
        FStack.pop_back();
    }

    // A control word or symbol; the backslash is read.
    void Control() {
        if (FPos >= FData.size()) return;
        const char c = FData[FPos];
        // Not a letter, so a control symbol of one character, without a parameter or a delimiting
        // space.
        if (!IsLetter(c)) {
            ++FPos;
            if (c == '\'') {
                // Two hex digits; an escape cut short (one digit, or none) stands for nothing.
                int value = 0;
                int digits = 0;
                while (digits < 2 && FPos < FData.size() && HexValue(FData[FPos]) >= 0) {
                    value = value * 16 + HexValue(FData[FPos++]);
                    ++digits;
                }
                // Skipping comes first so that a cut escape still uses up one fallback character.
                if (Skipping() || digits < 2) return;
                // No flush on this path: bytes of neighbouring escapes must gather before
                // decoding. In code page 932, \'93\'fa is one character, U+65E5, and would be lost
                // if each byte were decoded alone.
                Byte(static_cast<unsigned char>(value));
                return;
            }
            FlushBytes();
            if (Skipping()) return;
            Symbol(c);
            return;
        }
        const std::size_t start = FPos;
        while (FPos < FData.size() && IsLetter(FData[FPos])) ++FPos;
        // Only the name kept is limited to 32 letters; the loop above has passed over all of them,
        // so the rest does not turn up as text.
        const String word = FData.substr(start, std::min<std::size_t>(FPos - start, 32));
        bool hasParam = false;
        std::int64_t param = 0;
        bool negative = false;
        // A '-' belongs to the parameter only when a digit follows; otherwise it stays in the data
        // as text.
        if (FPos + 1 < FData.size() && FData[FPos] == '-' && IsDigit(FData[FPos + 1])) {
            negative = true;
            ++FPos;
        }
        while (FPos < FData.size() && IsDigit(FData[FPos])) {
            hasParam = true;
            // Held at INT32_MAX after each digit, so a number of any length neither overflows the
            // 64-bit value nor the cast to Integer below, even when negated.
            param = std::min<std::int64_t>(param * 10 + (FData[FPos] - '0'), INT32_MAX);
            ++FPos;
        }
        // One space after a control word is its delimiter and not text; a second one is text.
        if (FPos < FData.size() && FData[FPos] == ' ') ++FPos;
        const auto value = static_cast<Integer>(negative ? -param : param);
        // Bytes gathered so far take the format before this word: in "\b\'e9\b0" the character is
        // still bold.
        FlushBytes();
        // Handled here and not in Word, so it works in skipped destinations too: braces inside
        // binary data must not be taken for groups. The length is cut to what is left of the data,
        // and the whole run counts as one fallback character.
        if (word == "bin") {
            const auto count = static_cast<std::size_t>(hasParam && value > 0 ? value : 0);
            FPos += std::min(count, FData.size() - FPos);
            Skipping();
            return;
        }
        // A control word among the fallback characters counts as one and is not carried out.
        if (Skipping()) return;
        Word(word, hasParam, value);
    }

    void Symbol(char C) {
        switch (C) {
            case '\\':
            case '{':
            case '}':
                TextChar(static_cast<unsigned char>(C));
                break;
            case '~':
                TextChar(0x00A0);
                break;
            case '_':
                TextChar(0x2011);
                break;
            case '*':
                // Only directly after '{' does this mark the group as skipped; the word that
                // follows is then ignored by Word, even one known here.
                if (FGroupStart) FState.Destination = dtSkip;
                break;
            case '\r':
            case '\n':
                // A backslash before a line end is a paragraph break. With CR LF the CR breaks and
                // Step drops the LF, so there is one break.
                Break();
                break;
            default:
                break;
        }
    }

    // The order of the tests matters: a skipped group ignores every word, then come destinations
    // and the Unicode words, which work inside the tables too, then the tables' own words, and
    // last the words for document text.
    void Word(const String& Name, bool HasParam, Integer Param) {
        TGroupState& s = FState;
        if (s.Destination == dtSkip) return;
        // A toggle without a parameter is on: \b and \b1 set bold, \b0 clears it.
        const bool on = !HasParam || Param != 0;
        if (Name == "fonttbl") {
            s.Destination = dtFontTable;
            FFontNumber = -1;
            return;
        }
        if (Name == "colortbl") {
            s.Destination = dtColorTable;
            FColorStarted = false;
            return;
        }
        if (SkippedDestinations().count(Name)) {
            s.Destination = dtSkip;
            return;
        }
        if (Name == "uc") {
            s.FallbackCount = std::max(Param, 0);
            return;
        }
        if (Name == "u") {
            Unicode(Param);
            FSkip = s.FallbackCount;
            return;
        }
        if (s.Destination == dtFontTable) {
            FontTableWord(Name, Param);
            return;
        }
        if (s.Destination == dtColorTable) {
            Integer* component = Name == "red"     ? &FRed
                                 : Name == "green" ? &FGreen
                                 : Name == "blue"  ? &FBlue
                                                   : nullptr;
            if (component) {
                *component = std::clamp(Param, 0, 255);
                // Marks the entry as having a colour, which tells "\red0\green0\blue0;" (black)
                // from a bare ";" (automatic).
                FColorStarted = true;
            }
            return;
        }
        if (Name == "ansi") {
            FDocCodePage = rtl::CP_WINDOWS_1252;
        } else if (Name == "mac") {
            FDocCodePage = 10000;
        } else if (Name == "pc") {
            FDocCodePage = 437;
        } else if (Name == "pca") {
            FDocCodePage = 850;
        } else if (Name == "ansicpg") {
            if (Param > 0) FDocCodePage = Param;
        } else if (Name == "deff") {
            FDefFont = Param;
            // Text in the default font has -1 in its key, so the key would still match although
            // the font behind it has changed.
            FFormatKey.reset();
        } else if (BreakWords().count(Name)) {
            Break();
        } else if (const auto special = SpecialCharacters().find(Name);
                   special != SpecialCharacters().end()) {
            TextChar(special->second);
        } else if (Name == "pard") {
            s.Alignment = taLeftJustify;
        } else if (Name == "ql" || Name == "qj" || Name == "qd") {
            s.Alignment = taLeftJustify;
        } else if (Name == "qc") {
            s.Alignment = taCenter;
        } else if (Name == "qr") {
            s.Alignment = taRightJustify;
        } else if (Name == "plain") {
            s.Font = -1;
            s.HalfPoints = 24;
            s.Color = 0;
            s.Style = TFontStyles();
        } else if (Name == "f") {
            s.Font = HasParam ? Param : -1;
        } else if (Name == "fs") {
            s.HalfPoints = HasParam ? Param : 24;
        } else if (Name == "cf") {
            s.Color = Param;
        } else if (Name == "b") {
            SetStyle(fsBold, on);
        } else if (Name == "i") {
            SetStyle(fsItalic, on);
        } else if (Name == "strike" || Name == "striked") {
            SetStyle(fsStrikeOut, on);
        } else if (Name == "ulnone") {
            SetStyle(fsUnderline, false);
        } else if (UnderlineWords().count(Name)) {
            SetStyle(fsUnderline, on);
        }
    }

    void SetStyle(TFontStyle Style, bool On) {
        if (On)
            FState.Style.Include(Style);
        else
            FState.Style.Exclude(Style);
    }

    void FontTableWord(const String& Name, Integer Param) {
        if (Name == "f") {
            EndFont();
            FFontNumber = Param;
            FFontName.clear();
            FFontCodePage = 0;
        } else if (Name == "fcharset") {
            // Set only while no page is known, so \cpg wins over \fcharset in either order.
            if (FFontCodePage == 0) FFontCodePage = CharsetCodePage(Param);
        } else if (Name == "cpg") {
            if (Param > 0) FFontCodePage = Param;
        }
    }

    // The font being read in the font table is complete.
    void EndFont() {
        if (FFontNumber < 0) return;
        FFonts[FFontNumber] = {FFontName, FFontCodePage};
        FFontNumber = -1;
        FFontName.clear();
        // The cached format may have been made while this font was still missing from the table.
        FFormatKey.reset();
    }

    void Unicode(Integer Param) {
        const char32_t code = static_cast<char32_t>(Param < 0 ? Param + 0x10000 : Param) & 0xFFFF;
        if (code >= 0xD800 && code <= 0xDBFF) {
            DropSurrogate();
            FHighSurrogate = code;
            return;
        }
        if (code >= 0xDC00 && code <= 0xDFFF) {
            if (!FHighSurrogate) {
                Decoded(0xFFFD);
                return;
            }
            const char32_t full = 0x10000 + ((FHighSurrogate - 0xD800) << 10) + (code - 0xDC00);
            FHighSurrogate = 0;
            Decoded(full);
            return;
        }
        DropSurrogate();
        Decoded(code);
    }

    // A high surrogate that no low one followed stands for U+FFFD.
    void DropSurrogate() {
        if (!FHighSurrogate) return;
        FHighSurrogate = 0;
        Decoded(0xFFFD);
    }

    // A byte of text in the current code page (\'hh, or a byte above 0x7F in the text).
    void Byte(unsigned char Value) {
        const Integer page = CodePage();
        // A run is decoded as a whole in one code page, so a change of page ends it.
        if (!FBytes.empty() && page != FBytesPage) FlushBytes();
        FBytes += static_cast<char>(Value);
        FBytesPage = page;
    }

    void FlushBytes() {
        if (FBytes.empty()) return;
        const String text = rtl::CodePageToUTF8(FBytes, FBytesPage);
        FBytes.clear();
        DropSurrogate();
        for (const char32_t c : rtl::ToCodePoints(text)) Decoded(c);
    }

    Integer CodePage() const {
        Integer page = 0;
        if (FState.Destination == dtFontTable) {
            page = FFontCodePage;
        } else {
            // The same lookup as in FormatIndex: no font chosen means \deff, and an unknown font
            // leaves the document's page.
            const auto font = FFonts.find(FState.Font >= 0 ? FState.Font : FDefFont);
            if (font != FFonts.end()) page = font->second.CodePage;
        }
        return page > 0 ? page : FDocCodePage;
    }

    // A character that stands in the text as itself.
    void TextChar(char32_t Code) {
        // Earlier bytes and a lone surrogate stand before this character and must be written
        // first.
        FlushBytes();
        DropSurrogate();
        // Only a literal ';' ends a table entry. One written as \'3b comes through FlushBytes and
        // Decoded and so becomes part of the font's name.
        if (Code == ';') {
            if (FState.Destination == dtFontTable) {
                EndFont();
                return;
            }
            if (FState.Destination == dtColorTable) {
                // Red is the low byte: \red255\green128\blue0 gives 255 + 32768 = 33023. An entry
                // without colour words keeps its place as an empty one, so that the numbers used
                // by \cf stay right.
                FColors.push_back(FColorStarted ? std::optional<TColor>(FRed + 256 * FGreen + 65536 * FBlue)
                                                : std::nullopt);
                FRed = FGreen = FBlue = 0;
                FColorStarted = false;
                FFormatKey.reset();
                return;
            }
        }
        // Control characters other than tab are dropped here.
        if (Code == '\t' || Code >= 0x20) Decoded(Code);
    }

    // A character of the current destination.
    void Decoded(char32_t Code) {
        if (Code == 0) return;
        switch (FState.Destination) {
            case dtFontTable:
                // Characters between entries, when no font is open, are dropped.
                if (FFontNumber >= 0) FFontName += rtl::FromCodePoint(Code);
                break;
            case dtText:
                // A paragraph holds no line break: one that comes as a character breaks it.
                if (Code == '\r' || Code == '\n') {
                    Break();
                    break;
                }
                // The first character after a break is what starts the new paragraph, so the break
                // goes in before it.
                ApplyPendingBreak();
                FText.AppendChar(Code, FormatIndex(FState));
                break;
            default:
                break;
        }
    }

    // Notes a break without writing it, after writing the one before. Mark and alignment are taken
    // now because a \pard or \plain after the break must not change the paragraph it ended.
    void Break() {
        if (FState.Destination != dtText) return;
        DropSurrogate();
        ApplyPendingBreak();
        FPendingBreak = true;
        FPendingMark = FormatIndex(FState);
        FPendingAlignment = FState.Alignment;
    }

    void ApplyPendingBreak() {
        if (!FPendingBreak) return;
        FPendingBreak = false;
        FText.AppendParagraph(FPendingMark, FPendingAlignment);
    }

    // The number of the format of the state in the text.
    Integer FormatIndex(const TGroupState& State) {
        const auto key = std::make_tuple(State.Font, State.HalfPoints, State.Color, State.Style.Bits());
        if (FFormatKey && *FFormatKey == key) return FFormatValue;
        TCharFormat f;
        const auto font = FFonts.find(State.Font >= 0 ? State.Font : FDefFont);
        f.Name = font != FFonts.end() && !font->second.Name.empty() ? font->second.Name : FDefault.Name;
        // Half points are cut to whole points: \fs23 gives 11.
        f.Size = std::clamp(State.HalfPoints / 2, MinFontSize, MaxFontSize);
        f.Color = clWindowText;
        // Number 0 is automatic even if the table gives its first entry a colour; so are numbers
        // outside the table and entries without colour words.
        if (State.Color > 0 && static_cast<std::size_t>(State.Color) < FColors.size() &&
            FColors[static_cast<std::size_t>(State.Color)])
            f.Color = *FColors[static_cast<std::size_t>(State.Color)];
        f.Style = State.Style;
        FFormatKey = key;
        FFormatValue = FText.AddFormat(f);
        return FFormatValue;
    }

    // The character of the UTF-8 sequence whose first byte is read (the input is valid UTF-8).
    char32_t DecodeUTF8(unsigned char Lead) {
        // The lead byte tells how many bytes follow and which of its bits count. E2 80 94 gives 2,
        // then 0x80, then 0x2014.
        std::size_t more = Lead >= 0xF0 ? 3 : Lead >= 0xE0 ? 2 : 1;
        char32_t code = Lead & (Lead >= 0xF0 ? 0x07u : Lead >= 0xE0 ? 0x0Fu : 0x1Fu);
        while (more-- > 0 && FPos < FData.size())
            code = (code << 6) | (static_cast<unsigned char>(FData[FPos++]) & 0x3Fu);
        return code;
    }

    const String& FData;
    const TCharFormat& FDefault;
    const bool FUTF8;
    std::size_t FPos = 0;
    TRichText FText;
    bool FDone = false;

    // The states of the enclosing groups, the outermost first; never more than MaxRTFDepth of
    // them.
    std::vector<TGroupState> FStack;
    TGroupState FState;
    TGroupState FEndState;
    Integer FOverflow = 0;
    bool FGroupStart = false;
    Integer FSkip = 0;
    // 0 when no high surrogate is waiting.
    char32_t FHighSurrogate = 0;

    Integer FDocCodePage = rtl::CP_WINDOWS_1252;
    Integer FDefFont = -1;
    std::map<Integer, TFontEntry> FFonts;
    // The entry being read is kept outside the group state, so a group nested in it, such as a
    // skipped one, does not lose the name begun before it.
    Integer FFontNumber = -1;
    String FFontName;
    Integer FFontCodePage = 0;
    // The index is the number used by \cf.
    std::vector<std::optional<TColor>> FColors;
    Integer FRed = 0, FGreen = 0, FBlue = 0;
    bool FColorStarted = false;

    // Bytes waiting to be decoded, all in the page FBytesPage.
    std::string FBytes;
    Integer FBytesPage = 0;

    bool FPendingBreak = false;
    Integer FPendingMark = 0;
    TAlignment FPendingAlignment = taLeftJustify;

    // Font, half points, colour and style bits of the format in FFormatValue; empty when it must
    // be worked out anew.
    std::optional<std::tuple<Integer, Integer, Integer, std::uint64_t>> FFormatKey;
    Integer FFormatValue = 0;
};

}  // namespace

bool IsRTF(const String& Data) {
    std::size_t i = rtl::StartsStr("\xEF\xBB\xBF", Data) ? 3 : 0;
    while (i < Data.size() && (Data[i] == ' ' || Data[i] == '\t' || Data[i] == '\r' || Data[i] == '\n')) ++i;
    // Tests a prefix, so "{\rtf1" passes. Data that ends sooner compares unequal, and i is at most
    // the size, so compare does not throw.
    return Data.compare(i, 5, "{\\rtf") == 0;
}

// Does not ask IsRTF first: plain text outside any group, such as "abc", is read as text. The
// parser lasts only for this expression, within the life of both references.
TRichText ReadRTF(const String& Data, const TCharFormat& Default) {
    return TRTFParser(Data, Default).Parse();
}

}  // namespace vcl
