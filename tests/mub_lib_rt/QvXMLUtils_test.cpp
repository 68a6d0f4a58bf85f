/*
 * Checks helpers that build XML requests: creating a root element, storing a value under a name in
 * one of three ways, and copying an element into a document as its new root. Elements act as
 * handles to shared nodes, so a const element can still be changed and the change shows in its
 * document. Most tests compare the exact serialized text, which fixes the order of attributes and
 * the escaping as well as the content.
 */
#include "mub_lib_rt/QvXMLUtils.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(QvXMLUtils, CreateElementMakesTheRootOfANewDocument) {
    const xml::TXMLElement a = CreateElement("PUBLIC");
    const xml::TXMLElement b = CreateElement("PUBLIC");
    EXPECT_EQ(a.OwnerDocument().DocumentElement(), a);
    // Two calls with the same name must not share a document, or building one request would change
    // the other.
    EXPECT_FALSE(a.OwnerDocument() == b.OwnerDocument());
    a.SetAttribute("action", "save_profiles");
    a.SetAttribute("NAME", "a\"<&>");
    // In an attribute the quote, "<" and "&" are escaped, while ">" is written as it is.
    EXPECT_EQ(a.OwnerDocument().XML(), "<PUBLIC action=\"save_profiles\" NAME=\"a&quot;&lt;&amp;>\"/>");
    EXPECT_EQ(b.XML(), "<PUBLIC/>");
    EXPECT_THROW(CreateElement("not a name"), xml::EXMLError);
}

TEST(QvXMLUtils, SetXMLValuePlacesTheValueAsTheStoreTypeSays) {
    // The value contains what each way of storing has to deal with: tags, an ampersand, quotes,
    // and "]]>", which would end a CDATA section too early. For CDATA the value is therefore split
    // between "]]" and ">" into two sections.
    const String value = "<PROFILES><PROFILE>a & \"b\" ]]> c</PROFILE></PROFILES>";
    const struct {
        Integer type;
        const char* xml;
    } cases[] = {
        {xstAttribute,
         "<PROFILES NAME=\"E.profiles\" PARAM_VALUE=\"&lt;PROFILES>&lt;PROFILE>a &amp; &quot;b&quot; ]]> "
         "c&lt;/PROFILE>&lt;/PROFILES>\"/>"},
        {xstText,
         "<PROFILES NAME=\"E.profiles\"><PARAM_VALUE>&lt;PROFILES&gt;&lt;PROFILE&gt;a &amp; \"b\" ]]&gt; "
         "c&lt;/PROFILE&gt;&lt;/PROFILES&gt;</PARAM_VALUE></PROFILES>"},
        {xstCData,
         "<PROFILES NAME=\"E.profiles\"><PARAM_VALUE><![CDATA[<PROFILES><PROFILE>a & \"b\" ]]]]><![CDATA[> "
         "c</PROFILE></PROFILES>]]></PARAM_VALUE></PROFILES>"},
    };
    for (const auto& c : cases) {
        const xml::TXMLElement root = CreateElement("PROFILES");
        root.SetAttribute("NAME", "E.profiles");
        SetXMLValue(root, "PARAM_VALUE", value, c.type);
        EXPECT_EQ(root.XML(), c.xml) << c.type;

        // What a reader of the request finds there.
        const xml::TXMLElement read = xml::TXMLDocument::Parse(root.XML()).DocumentElement();
        // Reading back must give the original value in all three cases. For CDATA this means that
        // the text of the two sections is joined again.
        const String back = c.type == xstAttribute ? read.GetAttribute("PARAM_VALUE")
                                                   : read.FirstChildElement("PARAM_VALUE").Text();
        EXPECT_EQ(back, value) << c.type;
    }
}

TEST(QvXMLUtils, SetXMLValueReplacesWhatIsStoredUnderTheName) {
    const xml::TXMLElement root = CreateElement("P");
    root.SetAttribute("V", "old");
    root.SetAttribute("W", "w");
    SetXMLValue(root, "V", "new", xstAttribute);
    SetXMLValue(root, "T", "one", xstText);
    SetXMLValue(root, "C", "one", xstCData);
    // Placed after T and C, so the next calls show that replacing a value keeps the element's
    // position instead of adding it again at the end.
    root.AppendElement("X");
    SetXMLValue(root, "T", "two", xstText);
    SetXMLValue(root, "C", "", xstCData);
    // C holds an empty CDATA section at this point; the new value must take its place and not be
    // added as a second section.
    SetXMLValue(root, "C", "two", xstCData);
    EXPECT_EQ(root.XML(), "<P V=\"new\" W=\"w\"><T>two</T><C><![CDATA[two]]></C><X/></P>");
    SetXMLValue(root, "T", "", xstText);
    SetXMLValue(root, "C", "", xstCData);
    // Empty values are stored and do not remove the element: as text it becomes an empty tag, as
    // CDATA it keeps an empty section.
    EXPECT_EQ(root.XML(), "<P V=\"new\" W=\"w\"><T/><C><![CDATA[]]></C><X/></P>");
}

TEST(QvXMLUtils, SetXMLValueRefusesAnUnknownStoreType) {
    const xml::TXMLElement root = CreateElement("P");
    for (const Integer type : {-1, 3}) EXPECT_THROW(SetXMLValue(root, "V", "v", type), xml::EXMLError);
    // A refused type leaves the element as it was, with no empty attribute or child for the name.
    EXPECT_EQ(root.XML(), "<P/>");
}

TEST(QvXMLUtils, CloneXMLNodeToXMLDocCopiesAnElementUnderANewNameAsTheDocumentElement) {
    const xml::TXMLDocument source = xml::TXMLDocument::Parse(
        "<DOC><Lines action=\"x\" ID=\"5\"><LINE N=\"1\">текст &amp; <![CDATA[<raw>]]></LINE><LINE N=\"2\"/>"
        "</Lines></DOC>");
    const xml::TXMLElement lines = source.DocumentElement().FirstChildElement("Lines");
    const String sourceText = source.XML();

    const xml::TXMLDocument request = xml::TXMLDocument::Parse("<PL_DIRECTION/>");
    // Keeps a handle to the root about to be replaced. It stays usable afterwards, but has no
    // parent any more.
    const xml::TXMLElement old = request.DocumentElement();
    const xml::TXMLElement copy = CloneXMLNodeToXMLDoc(lines, request, "PL_DIRECTION");
    EXPECT_EQ(request.DocumentElement(), copy);
    EXPECT_FALSE(old == copy);
    EXPECT_TRUE(old.ParentNode().IsNull());
    EXPECT_EQ(copy.XML(),
              "<PL_DIRECTION action=\"x\" ID=\"5\"><LINE N=\"1\">текст &amp; <![CDATA[<raw>]]></LINE><LINE "
              "N=\"2\"/>"
              "</PL_DIRECTION>");

    // The copy is the request's own: changing it leaves the source as it was.
    copy.SetAttribute("action", "fill_direction_editing");
    copy.SetAttribute("ANAL_KIND", "1");
    copy.FirstChildElement("LINE").SetAttribute("N", "9");
    // Setting an existing attribute keeps its place, so action is still first; a new one is added
    // at the end.
    EXPECT_EQ(copy.Attributes().front(), (xml::TXMLAttribute{"action", "fill_direction_editing"}));
    EXPECT_EQ(copy.Attributes().back(), (xml::TXMLAttribute{"ANAL_KIND", "1"}));
    EXPECT_EQ(source.XML(), sourceText);
    EXPECT_EQ(lines.ParentNode(), source.DocumentElement());
}

TEST(QvXMLUtils, CloneXMLNodeToXMLDocWorksWithinOneDocument) {
    const xml::TXMLDocument doc = xml::TXMLDocument::Parse("<A k=\"v\"><B/></A>");
    const xml::TXMLElement a = doc.DocumentElement();
    // The source is the very root that is replaced. It has to be copied, not renamed or moved, so
    // that the old handle still shows the element A with its child.
    const xml::TXMLElement copy = CloneXMLNodeToXMLDoc(a, doc, "C");
    EXPECT_EQ(doc.XML(), "<C k=\"v\"><B/></C>");
    EXPECT_EQ(a.XML(), "<A k=\"v\"><B/></A>");

    const xml::TXMLElement inner = CloneXMLNodeToXMLDoc(copy.FirstChildElement("B"), doc, "D");
    EXPECT_EQ(doc.XML(), "<D/>");
    // The source B lies inside the root being replaced. The former root keeps its child although
    // it is no longer in the document, which shows that B was copied out of it.
    EXPECT_EQ(copy.XML(), "<C k=\"v\"><B/></C>");
    EXPECT_EQ(inner, doc.DocumentElement());
}

}  // namespace
}  // namespace qv
