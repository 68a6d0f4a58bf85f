// The rich-text frame over any text given as FORMATEDTEXT XML, plain XML, RTF or text (the first
// byte chooses: 0 XML, 1 plain XML, 2 RTF, 3 text; the rest is the text): SetXML
// either takes it or raises the XML layer's error for text inside a LINE (and then leaves the
// editor as it was); whatever the frame then holds reads back from its own XML as the same lines,
// and from then on its XML, plain XML and RTF each read back as the same XML; the other setters
// take any text.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "Mub2SorPack/frames/rtf_frame.h"
#include "vcl/Fonts.h"
#include "xml/XMLDoc.h"

// The screen's fonts of the whole run: a fixed list, the same on every machine.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    vcl::SetFontEnumerator(std::make_shared<vcl::TFixedFontList>(vcl::StandardScreenFonts()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    fuzz::TInput input(Data, Size);
    const std::size_t form = input.Choice(4);
    const std::string text = input.Rest();
    const vcl::TFreeOnExit<mub2::Tfr_RTF> holder(vcl::Create<mub2::Tfr_RTF>(nullptr));
    mub2::Tfr_RTF& frame = *holder;
    frame.SetText("before");
    const std::string before = frame.GetXML();
    switch (form) {
        case 0:
            try {
                frame.SetXML(text);
            } catch (const xml::EXMLError&) {
                FUZZ_CHECK(frame.GetXML() == before, "a refused text changed the editor:\n" + frame.GetXML());
                return 0;
            }
            break;
        case 1:
            try {
                frame.SetPlainXML(text);
            } catch (const xml::EXMLError&) {
                FUZZ_CHECK(frame.GetXML() == before, "a refused text changed the editor");
                return 0;
            }
            break;
        case 2:
            frame.SetRTF(text);
            break;
        default:
            frame.SetText(text);
            break;
    }

    // What the frame holds reads back from its XML as the same lines. Its XML may still split a run
    // where only the colours differ that the XML writes as one RGB value (a system colour and its
    // RGB); once read back, the XML is a fixed point of every form.
    const std::string first = frame.GetXML();
    const std::string lines = frame.Editor->Lines().Text();
    frame.SetXML(first);
    FUZZ_CHECK(frame.Editor->Lines().Text() == lines, "XML read back as other lines:\n" + first);
    const std::string xml = frame.GetXML();
    const std::string plain = frame.GetPlainXML();
    const std::string rtf = frame.GetRTF();
    frame.SetXML(xml);
    FUZZ_CHECK(frame.GetXML() == xml, "XML read back:\n" + xml + "\n" + frame.GetXML());
    frame.SetPlainXML(plain);
    FUZZ_CHECK(frame.GetXML() == xml, "plain XML read back:\n" + plain + "\n" + frame.GetXML());
    frame.SetRTF(rtf);
    FUZZ_CHECK(frame.GetXML() == xml, "RTF read back:\n" + rtf + "\n" + frame.GetXML());
    return 0;
}
