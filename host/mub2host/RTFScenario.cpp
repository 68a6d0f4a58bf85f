/*
 * Fills a rich-text frame with a sample order, prints the order's runs and its text in each form
 * the frame gives, and checks three of those forms by reading them back; the same frame also
 * converts a file from one form to another. NewFrame makes the frames, and the function that asks
 * for one owns it until it returns. In the step, the XML taken from the first frame feeds the
 * table of runs and is the reference for the read-back. The conversion recognises the input by its
 * content, loads it through the matching setter and writes what the getter for the wanted form
 * returns.
 */
#include "mub2host/RTFScenario.h"

#include <algorithm>
#include <ostream>
#include <sstream>

#include "Mub2SorPack/frames/rtf_frame.h"
#include "Mub2SorPack/resources/ResStrings.h"
#include "mub2host/Console.h"
#include "rtl/CodePages.h"
#include "rtl/SysUtils.h"
#include "vcl/RTFReader.h"
#include "xml/XMLDoc.h"

namespace mub2host {

namespace {

// How long a line of XML or RTF is written before it goes on on the next line.
constexpr Integer cCodeWidth = 94;

// A frame of the conversion's own, freed with it.
using TFrame = vcl::TFreeOnExit<mub2::Tfr_RTF>;
TFrame NewFrame() {
    return TFrame(vcl::Create<mub2::Tfr_RTF>(nullptr));
}

// The order the step makes: its lines, then the parts it formats.
const char* const cTitle = "Распоряжение № 17";
// OrderText builds the order from these constants and SelectPart looks the same constants up, so a
// changed amount or signature is still found. The search stops at the first occurrence, so a part
// must not also stand earlier in the order.
const char* const cAmount = "125 000,00 руб.";
const char* const cSignature = "Главный бухгалтер И. П. Петрова";
String OrderText() {
    return String(cTitle) + "\nо ремонте школы № 3\n\nСумма: " + cAmount + " (КБК 0702)\n" + cSignature;
}

// Selects the first occurrence of Part in the editor's text.
void SelectPart(mub2::Tfr_RTF& Frame, const String& Part) {
    // Pos counts from 1 and gives 0 for a missing part, while the selection starts from 0, hence
    // the subtraction: the title, at position 1, is selected from 0.
    const Integer pos = rtl::Pos(Part, Frame.Editor->Text());
    rtl::Assert(pos > 0, "The order has no \"" + Part + "\"");
    Frame.Editor->SetSelection(pos - 1, rtl::Length(Part));
}

// The order typed into the frame, then formatted through its actions and tool bar.
void MakeOrder(mub2::Tfr_RTF& Frame) {
    // The formatting calls name no part of the text; they rely on the SelectPart call before them.
    // Moving a selection would format another part.
    Frame.actFileNew->Execute();
    Frame.Editor->TypeText(OrderText());
    SelectPart(Frame, cTitle);
    Frame.actFormatBold->Execute();
    Frame.actAlignCenter->Execute();
    Frame.edtFontSize->SetText("14");
    SelectPart(Frame, cAmount);
    Frame.actFormatItalic->Execute();
    // The item is looked up by name, so the choice does not depend on the order of the colours in
    // the list.
    Frame.edtFontColor->SelectItem(Frame.edtFontColor->Items().IndexOf("Red"));
    SelectPart(Frame, cSignature);
    Frame.actAlignRight->Execute();
    Frame.Editor->SetSelStart(0);
}

// Any value other than C and R, an empty one included, reads as left aligned.
String AlignText(const String& Align) {
    if (Align == "C") return "по центру";
    if (Align == "R") return "вправо";
    return "влево";
}

// Style is a set of bits: 1 bold, 2 italic, 4 underlined, 8 struck out. 3 gives the words for bold
// and italic joined by a comma; 0, or a value with none of these bits, gives the word for regular.
String StyleText(Integer Style) {
    std::vector<String> words;
    if (Style & 1) words.push_back("полужирный");
    if (Style & 2) words.push_back("курсив");
    if (Style & 4) words.push_back("подчёркнутый");
    if (Style & 8) words.push_back("зачёркнутый");
    String text;
    for (const String& w : words) text += (text.empty() ? "" : ", ") + w;
    return text.empty() ? "обычный" : text;
}

// The colour as #RRGGBB.
String ColorText(Integer RGB) {
    // The lowest byte is red and the third one blue, so 255 gives #FF0000. The top byte is
    // dropped, and the unsigned copy keeps a sign bit out of the shifts.
    const auto c = static_cast<rtl::Cardinal>(RGB);
    return "#" + rtl::IntToHex(c & 0xFF, 2) + rtl::IntToHex((c >> 8) & 0xFF, 2) +
           rtl::IntToHex((c >> 16) & 0xFF, 2);
}

void WriteRuns(const String& XML, std::ostream& Out) {
    TConsoleTable runs({{"строка", caRight},
                        {"выравн."},
                        {"текст", caLeft, 40},
                        {"шрифт"},
                        {"размер", caRight},
                        {"цвет"},
                        {"стиль"}});
    const xml::TXMLDocument document = xml::TXMLDocument::Parse(XML);
    Integer number = 0;
    for (const xml::TXMLElement& line : document.DocumentElement().ChildElements(mub2::sRTFLine)) {
        ++number;
        const String align = AlignText(line.GetAttribute(mub2::sRTFAlign));
        const std::vector<xml::TXMLElement> chars = line.ChildElements(mub2::sRTFChars);
        // A line without runs still gets a row, so the numbers in the first column go on without a
        // gap.
        if (chars.empty()) runs.AddRow({rtl::IntToStr(number), align, "(пустая строка)"});
        // The line's number and alignment are repeated for each run. A colour or style that is no
        // number counts as 0, which shows as #000000 and regular.
        for (const xml::TXMLElement& c : chars)
            runs.AddRow({rtl::IntToStr(number), align, c.GetAttribute(mub2::sRTFText),
                         c.GetAttribute(mub2::sRTFFontName), c.GetAttribute(mub2::sRTFFontSize),
                         ColorText(rtl::StrToIntDef(c.GetAttribute(mub2::sRTFFontColor), 0)),
                         StyleText(rtl::StrToIntDef(c.GetAttribute(mub2::sRTFFontStyle), 0))});
    }
    runs.Write(Out);
}

// The text under a caption, each of its lines (as the console shows text: control characters
// escaped) cut into pieces of cCodeWidth characters.
void WriteCode(std::ostream& Out, const String& Caption, const String& Text) {
    Out << '\n' << "  " << Caption << '\n';
    std::istringstream lines(Text);
    String line;
    while (std::getline(lines, line)) {
        // Escaping comes before cutting, so the width is measured on the text as it is written.
        line = OneLine(line);
        const Integer length = rtl::Length(line);
        // The lower bound of 1 makes an empty line go through the loop once and print as a blank
        // line. A line of 200 characters is cut at 1, 95 and 189.
        for (Integer from = 1; from <= std::max(length, 1); from += cCodeWidth)
            Out << rtl::TrimRight("    " + rtl::Copy(line, from, cCodeWidth)) << '\n';
    }
}

// One form to read back: its label in the table, the text the first frame gave, and the frame's
// setter that reads that text.
struct TReadBack {
    const char* Form;
    String Text;
    void (mub2::Tfr_RTF::*Set)(const String&);
};

}  // namespace

void WriteFormattedText(THostSession&, std::ostream& Out) {
    WriteHeading(Out, "Форматированный текст (рамка Tfr_RTF)");
    WriteParagraph(Out,
                   "Распоряжение набрано в рамке и оформлено её командами: заголовок полужирным 14 пт по "
                   "центру, сумма красным курсивом, подпись вправо. Фрагменты строк с их оформлением:",
                   true);
    const TFrame frame = NewFrame();
    MakeOrder(*frame);
    const String xml = frame->GetXML();
    WriteRuns(xml, Out);

    const String plain = frame->GetPlainXML();
    const String rtf = frame->GetRTF();
    // Only the printed copy is indented; the read-back below gets the XML just as GetXML returned
    // it.
    WriteCode(Out, "FORMATEDTEXT XML (GetXML), с отступами для чтения:",
              xml::TXMLDocument::Parse(xml).FormattedXML());
    WriteCode(Out, "Плоский XML (GetPlainXML): тот же XML как значение атрибута:", plain);
    WriteCode(Out, "RTF (GetRTF):", rtf);
    WriteCode(Out, "Текст (GetText):", frame->GetText());

    Out << '\n';
    WriteParagraph(Out, "Каждая форма, прочитанная в новую рамку, даёт тот же FORMATEDTEXT XML:", true);
    TConsoleTable check({{"форма"}, {"символов", caRight}, {"XML совпадает"}});
    const std::vector<TReadBack> forms = {
        {"FORMATEDTEXT XML (SetXML)", xml, &mub2::Tfr_RTF::SetXML},
        {"плоский XML (SetPlainXML)", plain, &mub2::Tfr_RTF::SetPlainXML},
        {"RTF (SetRTF)", rtf, &mub2::Tfr_RTF::SetRTF},
    };
    for (const TReadBack& form : forms) {
        // A new frame for each form, so that content left by one setter cannot hide a failure of
        // the next.
        const TFrame other = NewFrame();
        ((*other).*form.Set)(form.Text);
        // The texts are compared as they stand, so even a different order of attributes would
        // count as a difference.
        const bool same = other->GetXML() == xml;
        check.AddRow({form.Form, rtl::IntToStr(rtl::Length(form.Text)), YesNo(same)});
        if (!same) throw rtl::Exception(String("Форма «") + form.Form + "» прочитана обратно с другим XML");
    }
    check.Write(Out);
}

// The branches that end ConvertRichText must follow this list: a form added here without a branch
// there would be written as plain text.
const std::vector<String>& RichTextForms() {
    static const std::vector<String> forms = {"xml", "plainxml", "rtf", "text"};
    return forms;
}

void ConvertRichText(const String& FileName, const String& Form, std::ostream& Out) {
    const auto& forms = RichTextForms();
    // The name is checked before the file is read, so a wrong form fails with nothing written.
    if (std::find(forms.begin(), forms.end(), Form) == forms.end())
        throw rtl::Exception("неизвестная форма «" + Form + "»: нужна xml, plainxml, rtf или text");
    const std::string data = vcl::ReadFileData(FileName);
    const TFrame frame = NewFrame();
    // RTF is recognised on the undecoded bytes, and SetRTF gets them unchanged; only the other
    // forms go through DecodeText.
    if (vcl::IsRTF(data)) {
        frame->SetRTF(data);
    } else {
        // The trimmed copy serves to recognise the form and to load XML; plain text is loaded
        // untrimmed and keeps its outer blanks and line breaks.
        const String text = rtl::DecodeText(data);
        const String trimmed = rtl::Trim(text);
        const xml::TXMLDocument document;
        // The root is tested for presence before its name is read. XML with another root, or text
        // that merely begins with "<", fails this test and is loaded as plain text.
        if (rtl::StartsStr("<", trimmed) && document.LoadXML(trimmed) && document.DocumentElement() &&
            document.DocumentElement().TagName() == mub2::sRTFFormatedText)
            frame->SetXML(trimmed);
        else if (rtl::AnsiUpperCase(rtl::Copy(trimmed, 1, 4)) == "&LT;")
            frame->SetPlainXML(trimmed);
        else
            frame->SetText(text);
    }
    // Only the XML forms get a closing line break; in RTF and text it would be added to the
    // content itself.
    if (Form == "xml")
        Out << frame->GetXML() << '\n';
    else if (Form == "plainxml")
        Out << frame->GetPlainXML() << '\n';
    else if (Form == "rtf")
        Out << frame->GetRTF();
    else
        Out << frame->GetText();
}

}  // namespace mub2host
