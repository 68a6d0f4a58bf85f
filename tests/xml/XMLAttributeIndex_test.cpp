// SetAttribute over elements of many attributes (where it finds names through its index of the
// element written last): a name already there keeps its place and takes the new value, a new one
// is appended, whatever happened to the element in between.
#include <gtest/gtest.h>

#include <string>

#include "xml/XMLDoc.h"

namespace xml {
namespace {

using rtl::String;

String Name(int i) {
    return "A" + std::to_string(i);
}

// The names of the element's attributes in order, joined by ",".
String Names(const TXMLElement& e) {
    String names;
    for (const TXMLAttribute& a : e.Attributes()) names += (names.empty() ? "" : ",") + a.Name;
    return names;
}

TEST(XMLAttributeIndexTest, ANameAlreadyThereKeepsItsPlaceInAFreshElementAndInAParsedOne) {
    struct TCase {
        const char* Name;
        bool Parsed;
    };
    for (const TCase c : {TCase{"fresh", false}, TCase{"parsed", true}}) {
        SCOPED_TRACE(c.Name);
        TXMLDocument doc;
        TXMLElement e;
        if (c.Parsed) {
            String text = "<ROW";
            for (int i = 0; i < 40; ++i) text += " " + Name(i) + "=\"" + std::to_string(i) + "\"";
            ASSERT_TRUE(doc.LoadXML(text + "/>"));
            e = doc.DocumentElement();
        } else {
            e = doc.AppendChild(doc.CreateElement("ROW"));
            for (int i = 0; i < 40; ++i) e.SetAttribute(Name(i), std::to_string(i));
        }
        e.SetAttribute("A0", "first");
        e.SetAttribute("A39", "last");
        e.SetAttribute("A20", "middle");
        e.SetAttribute("NEW", "new");
        e.SetAttribute("NEW", "newer");
        EXPECT_EQ(e.AttributeCount(), 41);
        EXPECT_EQ(e.GetAttribute("A0"), "first");
        EXPECT_EQ(e.GetAttribute("A20"), "middle");
        EXPECT_EQ(e.GetAttribute("A39"), "last");
        EXPECT_EQ(e.GetAttribute("NEW"), "newer");
        EXPECT_EQ(e.GetAttribute("A5"), "5");
        EXPECT_EQ(Names(e).substr(0, 9), "A0,A1,A2,");
        EXPECT_EQ(Names(e).substr(Names(e).size() - 8), ",A39,NEW");
    }
}

TEST(XMLAttributeIndexTest, WritingAnotherElementInBetweenOrRemovingAnAttributeLosesNothing) {
    TXMLDocument doc;
    TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    TXMLElement a = root.AppendElement("ROW");
    TXMLElement b = root.AppendElement("ROW");
    for (int i = 0; i < 30; ++i) {
        a.SetAttribute(Name(i), "a" + std::to_string(i));
        b.SetAttribute(Name(i), "b" + std::to_string(i));  // the elements in turn
    }
    a.SetAttribute("A3", "again");
    EXPECT_EQ(a.AttributeCount(), 30);
    EXPECT_EQ(b.AttributeCount(), 30);
    EXPECT_EQ(a.GetAttribute("A3"), "again");
    EXPECT_EQ(b.GetAttribute("A3"), "b3");

    a.RemoveAttribute("A10");
    a.SetAttribute("A10", "back");  // appended at the end now
    a.SetAttribute("A11", "kept");
    EXPECT_EQ(a.AttributeCount(), 30);
    EXPECT_EQ(Names(a).substr(Names(a).size() - 4), ",A10");
    EXPECT_EQ(a.GetAttribute("A11"), "kept");

    // An element whose attributes grow past the index's first sizes keeps every one once.
    TXMLElement c = root.AppendElement("ROW");
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < 300; ++i) c.SetAttribute(Name(i), std::to_string(round));
    EXPECT_EQ(c.AttributeCount(), 300);
    EXPECT_EQ(c.GetAttribute("A299"), "1");
    EXPECT_EQ(c.GetAttribute("A0"), "1");
}

TEST(XMLAttributeIndexTest, ANameTwiceInAParsedElementSetsTheFirstAsTheElementsSearchFindsIt) {
    TXMLDocument doc;
    String text = "<ROW";
    for (int i = 0; i < 20; ++i) text += " " + Name(i) + "=\"x\"";
    ASSERT_TRUE(doc.LoadXML(text + " A5=\"later\"/>"));
    TXMLElement e = doc.DocumentElement();
    const String before = e.GetAttribute("A5");
    e.SetAttribute("A5", "set");
    EXPECT_EQ(e.GetAttribute("A5"), "set");
    EXPECT_EQ(before, "x");
}

}  // namespace
}  // namespace xml
