// RemoveAttribute on elements that the layer's writers serve (being filled) and on others: the
// attribute of that name goes (the first of two), an absent name changes nothing, and later writes
// see the element as it stands.
#include <gtest/gtest.h>

#include "rtl/SysUtils.h"
#include "xml/XMLDoc.h"

namespace {

using rtl::String;
using xml::TXMLDocument;
using xml::TXMLElement;

TEST(XMLRemoveAttributeTest, AnElementBeingFilledLosesTheNamedAttributeAndIsWrittenOnAsItStands) {
    TXMLDocument doc;
    for (int round = 0; round < 3; ++round) {  // the names met before: the writers' guesses
        SCOPED_TRACE(round);
        const TXMLElement e = doc.CreateElement("L");
        for (const char* name : {"K1", "K2", "Q1_AMT", "Q2_AMT"}) e.SetAttribute(name, name);
        e.SetAttribute("Q1_DELTA", "1");
        e.RemoveAttribute("Q1_AMT");
        e.RemoveAttribute("DQ1_AMT");  // none
        e.RemoveAttribute("Q1_AMT");   // gone already
        e.SetAttribute("Q2_DELTA", "2");
        e.RemoveAttribute("Q2_AMT");
        e.SetAttribute("Q1_AMT", "again");  // a new one, at the end
        e.SetAttribute("K2", "set");        // in its place
        EXPECT_EQ(e.XML(), "<L K1=\"K1\" K2=\"set\" Q1_DELTA=\"1\" Q2_DELTA=\"2\" Q1_AMT=\"again\"/>");
        EXPECT_FALSE(e.HasAttribute("Q2_AMT"));
        EXPECT_EQ(e.AttributeCount(), 5);
        e.RemoveAttribute("K1");
        e.RemoveAttribute("Q1_AMT");
        EXPECT_EQ(e.XML(), "<L K2=\"set\" Q1_DELTA=\"1\" Q2_DELTA=\"2\"/>");
    }
}

TEST(XMLRemoveAttributeTest, OfTwoAttributesOfOneNameTheFirstGoesAndTheSecondIsWrittenAfter) {
    TXMLDocument doc;
    const TXMLElement added = doc.CreateElement("L");
    added.SetAttribute("A", "1");
    added.AppendAttribute("B", "2");
    added.AppendAttribute("A", "3");  // the caller's fault, let through
    added.RemoveAttribute("A");
    EXPECT_EQ(added.XML(), "<L B=\"2\" A=\"3\"/>");
    added.SetAttribute("A", "4");
    EXPECT_EQ(added.XML(), "<L B=\"2\" A=\"4\"/>");

    // A parsed element of many attributes with one name twice, served once it is written to.
    String text = "<L A=\"1\"";
    for (int i = 0; i < 20; ++i) text += " N" + rtl::IntToStr(i) + "=\"" + rtl::IntToStr(i) + "\"";
    text += " A=\"2\"/>";
    const TXMLDocument parsed = TXMLDocument::Parse(text);
    const TXMLElement root = parsed.DocumentElement();
    root.SetAttribute("N0", "x");
    root.RemoveAttribute("A");
    EXPECT_EQ(root.GetAttribute("A"), "2");
    root.SetAttribute("A", "3");
    root.RemoveAttribute("N5");
    root.RemoveAttribute("N5");
    const String xml = root.XML();
    EXPECT_EQ(xml.substr(0, 14), "<L N0=\"x\" N1=\"");
    EXPECT_EQ(xml.substr(xml.size() - 8), " A=\"3\"/>") << xml;
    EXPECT_EQ(rtl::Pos("N5=", xml), 0);
    EXPECT_EQ(root.AttributeCount(), 20);
}

TEST(XMLRemoveAttributeTest, ElementsNotBeingFilledAndNamesThatAreNoNames) {
    TXMLDocument doc;
    const TXMLElement first = doc.CreateElement("A");
    const TXMLElement second = doc.CreateElement("B");
    first.SetAttribute("X", "1");
    first.SetAttribute("Y", "2");
    second.SetAttribute("X", "3");  // the writers move to the second
    first.RemoveAttribute("X");
    second.RemoveAttribute("Y");
    first.SetAttribute("X", "4");
    EXPECT_EQ(first.XML(), "<A Y=\"2\" X=\"4\"/>");
    EXPECT_EQ(second.XML(), "<B X=\"3\"/>");

    // A name with a zero byte reaches as far as the element's own search reads it.
    second.RemoveAttribute(String("X\0Y", 3));
    EXPECT_EQ(second.XML(), "<B/>");
    second.RemoveAttribute("not a name");
    second.SetAttribute("Z", "5");
    EXPECT_EQ(second.XML(), "<B Z=\"5\"/>");

    const TXMLDocument parsed = TXMLDocument::Parse("<R P=\"1\" Q=\"2\"/>");
    parsed.DocumentElement().RemoveAttribute("P");
    EXPECT_EQ(parsed.XML(), "<R Q=\"2\"/>");
}

}  // namespace
