// What the rich-text tests compare: a rich text written compactly, and texts built from that form.
#pragma once

#include <string>
#include <vector>

#include "rtl/SysUtils.h"
#include "vcl/RichText.h"

namespace richtest {

using rtl::Integer;
using rtl::String;

// "Arial 12 255 BI": name, size, colour as an integer, the style's letters (Bold, Italic,
// Underline, Strike-out).
inline String FormatText(const vcl::TCharFormat& F) {
    String style;
    if (F.Style.Contains(vcl::fsBold)) style += 'B';
    if (F.Style.Contains(vcl::fsItalic)) style += 'I';
    if (F.Style.Contains(vcl::fsUnderline)) style += 'U';
    if (F.Style.Contains(vcl::fsStrikeOut)) style += 'S';
    String s = F.Name + " " + rtl::IntToStr(F.Size) + " " + rtl::IntToStr(F.Color);
    return style.empty() ? s : s + " " + style;
}

// One line per paragraph: its alignment ("L", "R", "C"), then each run of characters of one format
// as text{format}; with Marks, the mark's format after "|".
inline std::vector<String> Describe(const vcl::TRichText& Text, bool Marks = false) {
    std::vector<String> lines;
    for (Integer p = 0; p < Text.ParagraphCount(); ++p) {
        const vcl::TRichParagraph& para = Text.Paragraph(p);
        String line = para.Alignment == vcl::taCenter         ? "C:"
                      : para.Alignment == vcl::taRightJustify ? "R:"
                                                              : "L:";
        Integer current = -1;
        String run;
        const auto flush = [&] {
            if (current >= 0) line += run + "{" + FormatText(Text.Format(current)) + "}";
            run.clear();
        };
        for (const vcl::TRichChar& c : para.Chars) {
            if (c.Format != current) {
                flush();
                current = c.Format;
            }
            run += rtl::FromCodePoint(c.Code);
        }
        flush();
        if (Marks) line += "|" + FormatText(Text.Format(para.MarkFormat));
        lines.push_back(line);
    }
    return lines;
}

inline vcl::TCharFormat Format(const String& Name, Integer Size, vcl::TColor Color = vcl::clWindowText,
                               vcl::TFontStyles Style = {}) {
    vcl::TCharFormat f;
    f.Name = Name;
    f.Size = Size;
    f.Color = Color;
    f.Style = Style;
    return f;
}

}  // namespace richtest
