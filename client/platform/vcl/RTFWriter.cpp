/*
 * Turns a rich text into an RTF string. WriteRTF makes one TRTFOutput for the call: its
 * constructor walks the text to gather the fonts and colours in use, and Write walks it again,
 * putting out the two tables and then the paragraphs. Both walks visit the same formats, so the
 * table lookups of the second find their entries. The result grows in FOut, while FSpace remembers
 * whether a control word still waits for its delimiter and FCurrent which character format is in
 * force.
 */
#include "vcl/RTFWriter.h"

#include <map>
#include <vector>

#include "rtl/CodePages.h"
#include "rtl/SysUtils.h"

namespace vcl {

namespace {

const char* const cHex = "0123456789abcdef";

bool IsAutoColor(TColor Color) {
    return Color == clWindowText || Color == clDefault;
}

// System colours are resolved and the top byte is dropped, so colours with the same RGB value
// share one entry of the colour table.
TColor RGBOf(TColor Color) {
    return static_cast<TColor>(static_cast<rtl::Cardinal>(ColorToRGB(Color)) & 0xFFFFFFu);
}

class TRTFOutput {
public:
    explicit TRTFOutput(const TRichText& Text) : FText(Text) { CollectTables(); }

    String Write() {
        FOut = "{\\rtf1\\ansi\\ansicpg1251\\deff0";
        FOut += "{\\fonttbl";
        for (std::size_t i = 0; i < FFonts.size(); ++i) {
            FOut += "{\\f" + rtl::IntToStr(static_cast<Integer>(i)) + "\\fnil\\fcharset204 ";
            FontName(FFonts[i]);
            FOut += ";}";
        }
        FOut += "}\n{\\colortbl ;";
        for (const TColor rgb : FColors) {
            // Red is the lowest byte: 0x00FF8040 is written as \red64\green128\blue255.
            const auto c = static_cast<rtl::Cardinal>(rgb);
            FOut += "\\red" + rtl::IntToStr(static_cast<Integer>(c & 0xFF)) + "\\green" +
                    rtl::IntToStr(static_cast<Integer>((c >> 8) & 0xFF)) + "\\blue" +
                    rtl::IntToStr(static_cast<Integer>((c >> 16) & 0xFF)) + ";";
        }
        FOut += "}\n\\viewkind4\\uc1";
        FSpace = true;
        for (Integer p = 0; p < FText.ParagraphCount(); ++p) {
            const TRichParagraph& para = FText.Paragraph(p);
            Word("\\pard");
            Word(para.Alignment == taCenter ? "\\qc" : para.Alignment == taRightJustify ? "\\qr" : "\\ql");
            for (const TRichChar& c : para.Chars) {
                SetFormat(c.Format);
                Char(c.Code);
            }
            SetFormat(para.MarkFormat);
            Word("\\par");
            FOut += '\n';
            // The line feed has already ended \par, so no blank is owed.
            FSpace = false;
        }
        FOut += "}\n";
        return FOut;
    }

private:
    void CollectTables() {
        std::vector<bool> seen(static_cast<std::size_t>(FText.FormatCount()), false);
        const auto use = [&](Integer Index) {
            // A format is looked at once, however many characters share it.
            if (seen[static_cast<std::size_t>(Index)]) return;
            seen[static_cast<std::size_t>(Index)] = true;
            const TCharFormat& f = FText.Format(Index);
            // The index is the size of FFonts before the insertion, and the name is appended only
            // when emplace found it new, so map and list stay in step.
            if (FFontIndex.emplace(f.Name, static_cast<Integer>(FFonts.size())).second)
                FFonts.push_back(f.Name);
            // Numbers start at 1, because entry 0 of the table is the empty one for the automatic
            // colour.
            if (!IsAutoColor(f.Color) &&
                FColorIndex.emplace(RGBOf(f.Color), static_cast<Integer>(FColors.size()) + 1).second)
                FColors.push_back(RGBOf(f.Color));
        };
        for (Integer p = 0; p < FText.ParagraphCount(); ++p) {
            const TRichParagraph& para = FText.Paragraph(p);
            for (const TRichChar& c : para.Chars) use(c.Format);
            use(para.MarkFormat);
        }
    }

    // A control word; text after it needs a blank between.
    void Word(const String& Text) {
        FOut += Text;
        FSpace = true;
    }
    void Word(const String& Text, Integer Param) { Word(Text + rtl::IntToStr(Param)); }
    // The escape has a fixed length and needs no delimiter after it: 0xE0 gives \'e0.
    void Hex(unsigned Byte) {
        FOut += "\\'";
        FOut += cHex[(Byte >> 4) & 0xF];
        FOut += cHex[Byte & 0xF];
        FSpace = false;
    }
    void Raw(char C) {
        // Without the blank the text would run into the control word: \b and "old" would be read
        // as \bold. The reader takes the blank as part of the word, not as text.
        if (FSpace) FOut += ' ';
        FOut += C;
        FSpace = false;
    }

    // Writes only what differs from FCurrent. This carries on across paragraphs, because \pard
    // resets paragraph properties and leaves character formatting alone.
    void SetFormat(Integer Index) {
        if (Index == FCurrent) return;
        const TCharFormat& f = FText.Format(Index);
        const TCharFormat* was = FCurrent < 0 ? nullptr : &FText.Format(FCurrent);
        if (!was || was->Name != f.Name) Word("\\f", FFontIndex.at(f.Name));
        if (!was || was->Size != f.Size) Word("\\fs", f.Size * 2);
        const Integer color = IsAutoColor(f.Color) ? 0 : FColorIndex.at(RGBOf(f.Color));
        // -1 equals no colour number, so the first format writes its \cf even when that is \cf0.
        const Integer wasColor = !was ? -1 : IsAutoColor(was->Color) ? 0 : FColorIndex.at(RGBOf(was->Color));
        if (color != wasColor) Word("\\cf", color);
        const auto style = [&](TFontStyle Style, const char* On, const char* Off) {
            const bool on = f.Style.Contains(Style);
            // With no format before it, a style that is off needs no word, since a document starts
            // with all of them off.
            if (!was ? on : was->Style.Contains(Style) != on) Word(on ? On : Off);
        };
        style(fsBold, "\\b", "\\b0");
        style(fsItalic, "\\i", "\\i0");
        style(fsUnderline, "\\ul", "\\ulnone");
        style(fsStrikeOut, "\\strike", "\\strike0");
        FCurrent = Index;
    }

    // A character of the text; one below 0x80 that needs no escape is written as it is.
    void Char(char32_t C) {
        if (C == '\\' || C == '{' || C == '}') {
            FOut += '\\';
            FOut += static_cast<char>(C);
            FSpace = false;
        } else if (C == '\t') {
            Word("\\tab");
        } else if (C < 0x20 || C == 0x7F) {
            Hex(static_cast<unsigned>(C));
        } else if (C < 0x80) {
            Raw(static_cast<char>(C));
        } else if (C > 0xFFFF && C <= 0x10FFFF) {
            Unicode(static_cast<Integer>(0xD800 + ((C - 0x10000) >> 10)));
            Raw('?');
            Unicode(static_cast<Integer>(0xDC00 + ((C - 0x10000) & 0x3FF)));
            Raw('?');
        } else {
            Unicode(static_cast<Integer>(C));
            std::string bytes;
            if (rtl::TryCharToCodePage(C, rtl::CP_WINDOWS_1251, bytes) && bytes.size() == 1)
                Hex(static_cast<unsigned char>(bytes[0]));
            else
                Raw('?');
        }
    }
    void Unicode(Integer Code) {
        // The parameter is a signed 16-bit number: 0xFFFD (65533) is written as -3.
        FOut += "\\u" + rtl::IntToStr(Code > 0x7FFF ? Code - 0x10000 : Code);
        FSpace = true;
    }

    // A font name of the font table: ";" (which ends the name) and control characters (a tab too,
    // as \tab stands for nothing there) written as \'hh.
    void FontName(const String& Name) {
        // The blank after \fcharset204 is already in place; a second one would become part of the
        // name.
        FSpace = false;
        for (const char32_t c : rtl::ToCodePoints(Name)) {
            if (c == ';' || c < 0x20)
                Hex(static_cast<unsigned>(c));
            else
                Char(c);
        }
    }

    const TRichText& FText;
    std::vector<String> FFonts;
    std::map<String, Integer> FFontIndex;
    std::vector<TColor> FColors;
    std::map<TColor, Integer> FColorIndex;
    String FOut;
    bool FSpace = false;
    // -1 until a format has been written. Write does not reset it, so an object serves for one
    // Write.
    Integer FCurrent = -1;
};

}  // namespace

String WriteRTF(const TRichText& Text) {
    return TRTFOutput(Text).Write();
}

}  // namespace vcl
