// The XML layer's parser and writers over any text: a document either loads or tells where it
// fails, alike whether it is new or holds nodes already; a loaded one writes compact text that
// loads back as itself, and an indented form that is linear in its size, loads back as the same
// document and, below the depth where its indentation stops, is the parser library's own indented
// form; character references decode only to characters, so valid UTF-8 in gives valid UTF-8
// values out.
#include <pugixml.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "xml/XMLDoc.h"

namespace {

// Checks every value of the tree below root (its text nodes and attribute values) and answers
// the depth of the tree (the root alone: 0).
std::size_t CheckValues(const xml::TXMLElement& root, bool validInput) {
    std::vector<std::pair<xml::TXMLNode, std::size_t>> pending{{root, 0}};
    std::size_t deepest = 0;
    while (!pending.empty()) {
        const auto [n, depth] = pending.back();
        pending.pop_back();
        deepest = std::max(deepest, depth);
        if (!n.IsElement()) {
            FUZZ_CHECK(!validInput || fuzz::IsValidUtf8(n.Text()), "text " + n.Text());
            continue;
        }
        for (const xml::TXMLAttribute& a : n.AsElement().Attributes())
            FUZZ_CHECK(!validInput || fuzz::IsValidUtf8(a.Value), "attribute " + a.Name + "=" + a.Value);
        for (xml::TXMLNode c = n.FirstChild(); c; c = c.NextSibling()) pending.emplace_back(c, depth + 1);
    }
    return deepest;
}

// The parser library's indented form of the document's root, without its final line break.
std::string LibraryIndented(const std::string& compact) {
    pugi::xml_document doc;
    if (!doc.load_buffer(compact.data(), compact.size())) return "<does not load>";
    std::ostringstream out;
    doc.first_child().print(out, "  ", pugi::format_indent);
    std::string text = out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const std::string text = fuzz::Text(Data, Size);
    xml::TXMLDocument doc;
    const bool loaded = doc.LoadXML(text);
    // A document that holds nodes already (a detached element) reads the text as a new one does.
    {
        xml::TXMLDocument holding;
        holding.CreateElement("KEPT");
        FUZZ_CHECK(holding.LoadXML(text) == loaded, "loads into one document and not into another");
        const xml::TXMLParseError& a = doc.ParseError();
        const xml::TXMLParseError& b = holding.ParseError();
        FUZZ_CHECK(a.Reason == b.Reason && a.Offset == b.Offset && a.Line == b.Line && a.LinePos == b.LinePos,
                   "another error in a document that holds nodes: " + b.Reason);
        FUZZ_CHECK(holding.XML() == doc.XML(), "another document from the same text");
    }
    if (!loaded) {
        const xml::TXMLParseError& e = doc.ParseError();
        FUZZ_CHECK(e.Failed && !e.Reason.empty(), "no reason");
        FUZZ_CHECK(e.Offset >= -1 && e.Offset <= static_cast<rtl::Int64>(Size), std::to_string(e.Offset));
        FUZZ_CHECK(e.Offset == -1 || (e.Line >= 1 && e.LinePos >= 1), "no place");
        FUZZ_CHECK(doc.DocumentElement().IsNull(), "a failed load left a root");
        bool raised = false;
        try {
            xml::TXMLDocument::Parse(text);
        } catch (const xml::EXMLError&) {
            raised = true;
        }
        FUZZ_CHECK(raised, "Parse took what LoadXML refused");
        return 0;
    }
    const xml::TXMLElement root = doc.DocumentElement();
    FUZZ_CHECK(!root.IsNull(), "a loaded document without root");
    const std::size_t depth = CheckValues(root, fuzz::IsValidUtf8(text));

    // The compact form loads. Once loaded from its own text it reads back as itself: the first
    // load may still hold what the text of a document does not carry (text that character
    // references made of blanks only, which is dropped between elements, or a carriage return,
    // which XML's line-end rule reads as a line feed).
    const std::string compact = doc.XML();
    xml::TXMLDocument again;
    FUZZ_CHECK(again.LoadXML(compact),
               "the compact form does not load: " + again.ParseError().Reason + "\n" + compact);
    const std::string second = again.XML();
    xml::TXMLDocument third;
    FUZZ_CHECK(third.LoadXML(second), "the second compact form does not load: " + third.ParseError().Reason);
    FUZZ_CHECK(third.XML() == second, "the compact form changes on reload:\n" + second + "\n" + third.XML());

    // The indented form stays linear in the size and reads back as the same document.
    const std::string formatted = doc.FormattedXML();
    FUZZ_CHECK(formatted.size() <= 20 * compact.size() + 1024,
               std::to_string(formatted.size()) + " bytes for " + std::to_string(compact.size()));
    xml::TXMLDocument indented;
    FUZZ_CHECK(indented.LoadXML(formatted),
               "the indented form does not load: " + indented.ParseError().Reason);
    FUZZ_CHECK(indented.XML() == second,
               "the indented form reads as another document:\n" + compact + "\n" + indented.XML());
    if (depth <= 32) {
        const std::string reloaded = again.FormattedXML();
        FUZZ_CHECK(reloaded == LibraryIndented(second), "indented:\n" + reloaded);
    }

    // A copy into another document is the same document; the searches walk the whole tree.
    xml::TXMLDocument copy;
    copy.SetDocumentElement(copy.ImportNode(root));
    FUZZ_CHECK(copy.XML() == compact, "the copy differs");
    for (const xml::TXMLElement& e : root.GetElementsByTagName(root.TagName()))
        FUZZ_CHECK(e.TagName() == root.TagName(), e.TagName());
    (void)root.Text();
    return 0;
}
