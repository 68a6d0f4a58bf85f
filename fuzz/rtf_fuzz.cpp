// The RTF reader of the rich edit over any bytes: it reads every input into a text that keeps the
// model's rules (a paragraph at least, formats of the text's table, sizes within their limits); the
// writer writes that text as ASCII RTF that reads back as the same text; and a rich edit loads the
// input from a stream (as RTF or as text) and saves and loads itself again unchanged.
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "vcl/RTFReader.h"
#include "vcl/RTFWriter.h"
#include "vcl/RichEdit.h"

namespace {

// The text written out with every character's format, for comparing two texts.
std::string Dump(const vcl::TRichText& Text) {
    std::string s;
    for (rtl::Integer p = 0; p < Text.ParagraphCount(); ++p) {
        const vcl::TRichParagraph& para = Text.Paragraph(p);
        s += std::to_string(para.Alignment) + ":";
        const auto format = [&](rtl::Integer Index) {
            const vcl::TCharFormat& f = Text.Format(Index);
            return f.Name + "/" + std::to_string(f.Size) + "/" + std::to_string(vcl::ColorToRGB(f.Color)) +
                   "/" + std::to_string(f.Style.Bits());
        };
        for (const vcl::TRichChar& c : para.Chars) s += std::to_string(c.Code) + "{" + format(c.Format) + "}";
        s += "|" + format(para.MarkFormat) + "\n";
    }
    return s;
}

void CheckRules(const vcl::TRichText& Text) {
    FUZZ_CHECK(Text.ParagraphCount() >= 1, "no paragraph");
    for (rtl::Integer p = 0; p < Text.ParagraphCount(); ++p) {
        const vcl::TRichParagraph& para = Text.Paragraph(p);
        FUZZ_CHECK(para.MarkFormat >= 0 && para.MarkFormat < Text.FormatCount(), "mark format");
        for (const vcl::TRichChar& c : para.Chars) {
            FUZZ_CHECK(c.Format >= 0 && c.Format < Text.FormatCount(), "character format");
            FUZZ_CHECK(c.Code != 0 && c.Code <= 0x10FFFF && !(c.Code >= 0xD800 && c.Code <= 0xDFFF),
                       "character " + std::to_string(c.Code));
        }
    }
    for (rtl::Integer f = 0; f < Text.FormatCount(); ++f) {
        const rtl::Integer size = Text.Format(f).Size;
        FUZZ_CHECK(size >= vcl::MinFontSize && size <= vcl::MaxFontSize, "size " + std::to_string(size));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string input = fuzz::Text(Data, Size);
    vcl::TCharFormat defaults;
    defaults.Name = "Times New Roman";
    const vcl::TRichText text = vcl::ReadRTF(input, defaults);
    CheckRules(text);

    const std::string rtf = vcl::WriteRTF(text);
    FUZZ_CHECK(vcl::IsRTF(rtf), rtf);
    for (const char c : rtf) FUZZ_CHECK(static_cast<unsigned char>(c) < 0x80, "not ASCII:\n" + rtf);
    const vcl::TRichText again = vcl::ReadRTF(rtf, defaults);
    FUZZ_CHECK(Dump(again) == Dump(text),
               "written and read back:\n" + Dump(text) + "---\n" + Dump(again) + "---\n" + rtf);

    // A rich edit takes the input from a stream, as RTF when it is RTF and else as text, and keeps
    // itself through its own stream.
    vcl::TRichEdit edit(nullptr);
    std::istringstream in(input);
    edit.Lines().LoadFromStream(in);
    CheckRules(edit.RichText());
    std::stringstream saved;
    edit.Lines().SaveToStream(saved);
    vcl::TRichEdit copy(nullptr);
    copy.Lines().LoadFromStream(saved);
    FUZZ_CHECK(Dump(copy.RichText()) == Dump(edit.RichText()), "saved and loaded:\n" + saved.str());
    FUZZ_CHECK(copy.Text() == edit.Text(), copy.Text());
    return 0;
}
