// SetAttribute over elements of many attributes (where it finds names through its index of the
// element written last): a name already there keeps its place and takes the new value, a new one
// is appended, whatever happened to the element in between.
#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// Writers fill their elements with the same names in the same order most of the time; the index
// guesses the next name from the element before. Whatever the order, each name stands once.
TEST(XMLAttributeIndexTest, ElementsFilledInChangingOrdersKeepEachNameOnce) {
    TXMLDocument doc;
    TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    struct TCase {
        const char* Title;
        std::vector<int> Order;  // attribute numbers, in the order they are set
        String Names;            // the element's names afterwards
    };
    const std::vector<TCase> cases = {
        {"the first order", {0, 1, 2, 3, 4}, "A0,A1,A2,A3,A4"},
        {"the same order again", {0, 1, 2, 3, 4}, "A0,A1,A2,A3,A4"},
        {"one left out", {0, 1, 3, 4}, "A0,A1,A3,A4"},
        {"the same order after one was left out", {0, 1, 2, 3, 4}, "A0,A1,A2,A3,A4"},
        {"backwards", {4, 3, 2, 1, 0}, "A4,A3,A2,A1,A0"},
        {"a name set twice in a row", {0, 0, 1, 1, 2}, "A0,A1,A2"},
        {"a name set again later", {0, 1, 2, 0, 3, 1}, "A0,A1,A2,A3"},
        {"a new name in between", {0, 7, 1}, "A0,A7,A1"},
    };
    for (int round = 0; round < 2; ++round)
        for (const TCase& c : cases) {
            SCOPED_TRACE(c.Title);
            TXMLElement e = root.AppendElement("ROW");
            for (std::size_t i = 0; i < c.Order.size(); ++i)
                e.SetAttribute(Name(c.Order[i]), std::to_string(i));
            EXPECT_EQ(Names(e), c.Names);
            // Each name holds the value it was given last.
            for (std::size_t i = 0; i < c.Order.size(); ++i) {
                std::size_t last = i;
                for (std::size_t j = i; j < c.Order.size(); ++j)
                    if (c.Order[j] == c.Order[i]) last = j;
                EXPECT_EQ(e.GetAttribute(Name(c.Order[i])), std::to_string(last));
            }
        }
}

TEST(XMLAttributeIndexTest, AppendingAndSettingOneElementInTurnKeepsEachNameOnce) {
    TXMLDocument doc;
    TXMLElement e = doc.AppendChild(doc.CreateElement("ROW"));
    for (int i = 0; i < 40; ++i) {
        if (i % 2)
            e.AppendAttribute(Name(i), "appended");
        else
            e.SetAttribute(Name(i), "set");
    }
    for (int i = 0; i < 40; ++i) e.SetAttribute(Name(i), "again" + std::to_string(i));
    EXPECT_EQ(e.AttributeCount(), 40);
    EXPECT_EQ(e.GetAttribute("A7"), "again7");
    EXPECT_EQ(e.GetAttribute("A8"), "again8");
    // A name appended twice (which the caller is to avoid) stands twice; setting it sets the first.
    e.AppendAttribute("A3", "second");
    e.SetAttribute("A3", "set");
    EXPECT_EQ(e.AttributeCount(), 41);
    EXPECT_EQ(e.Attributes()[3].Value, "set");
    EXPECT_EQ(e.Attributes()[40].Value, "second");
}

// Names and values that XML cannot hold are refused wherever the name was met before: in a small
// element, in a large one, in a parsed one, and after the same text was met as a good name.
TEST(XMLAttributeIndexTest, BadNamesAndValuesAreRefusedInEveryKindOfElement) {
    TXMLDocument doc;
    TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    String text = "<P";
    for (int i = 0; i < 30; ++i) text += " " + Name(i) + "='p'";
    TXMLDocument parsed;
    ASSERT_TRUE(parsed.LoadXML(text + "/>"));
    struct TKind {
        const char* Title;
        TXMLElement Element;
    };
    TXMLElement small = root.AppendElement("S");
    small.SetAttribute("A0", "s");
    TXMLElement large = root.AppendElement("L");
    for (int i = 0; i < 30; ++i) large.SetAttribute(Name(i), "l");
    const std::vector<TKind> kinds = {
        {"a fresh element", root.AppendElement("F")},
        {"a small element", small},
        {"a large element", large},
        {"a parsed element", parsed.DocumentElement()},
    };
    for (const TKind& k : kinds) {
        SCOPED_TRACE(k.Title);
        const int count = k.Element.AttributeCount();
        for (const String& name : {String(), String("1A"), String("A B"), String("A0 "), String("-A"),
                                   String("A\0", 2), String("B\0C", 3)}) {
            SCOPED_TRACE("[" + name + "]");
            try {
                k.Element.SetAttribute(name, "v");
                ADD_FAILURE() << "set";
            } catch (const EXMLError& e) {
                EXPECT_EQ(e.Message(), "XML: недопустимое имя \"" + name + "\"");
            }
            EXPECT_THROW(k.Element.AppendAttribute(name, "v"), EXMLError);
        }
        EXPECT_EQ(k.Element.AttributeCount(), count) << "a refused name adds nothing";
        const String before = k.Element.GetAttribute("A0");
        EXPECT_THROW(k.Element.SetAttribute("A0", String("a\0b", 3)), EXMLError);
        EXPECT_THROW(k.Element.SetAttribute("NEW", String("\0", 1)), EXMLError);
        EXPECT_EQ(k.Element.GetAttribute("A0"), before) << "a refused value leaves the old one";
        EXPECT_EQ(k.Element.AttributeCount(), count);
    }
}

// A name is looked for as the element reads it (GetAttribute reads "A0" for "A0\0x"): an attribute
// of that name takes the value; where there is none, the name is refused.
TEST(XMLAttributeIndexTest, ANameWithAZeroByteSetsWhatReadingItFinds) {
    TXMLDocument doc;
    TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    for (const int count : {1, 30}) {
        SCOPED_TRACE(count);
        TXMLElement e = root.AppendElement("ROW");
        for (int i = 0; i < count; ++i) e.SetAttribute(Name(i), "x");
        const String name("A0\0x", 4);
        e.SetAttribute(name, "set");
        EXPECT_EQ(e.GetAttribute(name), "set");
        EXPECT_EQ(e.GetAttribute("A0"), "set");
        EXPECT_EQ(e.AttributeCount(), count);
        EXPECT_THROW(e.SetAttribute(String("ZZ\0x", 4), "v"), EXMLError);
    }
}

// A zero byte anywhere in a value of any length is refused; a value without one is kept whole.
TEST(XMLAttributeIndexTest, AZeroByteAnywhereInAValueIsRefused) {
    TXMLDocument doc;
    TXMLElement e = doc.AppendChild(doc.CreateElement("ROW"));
    for (std::size_t length = 1; length <= 40; ++length) {
        String value;
        for (std::size_t i = 0; i < length; ++i) value += static_cast<char>('a' + i % 26);
        value[length / 2] = static_cast<char>(0x80);  // bytes past ASCII are no zero
        e.SetAttribute("V", value);
        EXPECT_EQ(e.GetAttribute("V"), value) << length;
        for (std::size_t at = 0; at < length; ++at) {
            String bad = value;
            bad[at] = 0;
            EXPECT_THROW(e.SetAttribute("V", bad), EXMLError) << length << " " << at;
            EXPECT_THROW(e.AppendAttribute("W", bad), EXMLError) << length << " " << at;
            EXPECT_THROW(e.SetText(bad), EXMLError) << length << " " << at;
        }
    }
    EXPECT_EQ(e.AttributeCount(), 1);
}

// The index keeps at most some thousands of names from one element to the next: a writer of ever
// new names loses nothing when it forgets them.
TEST(XMLAttributeIndexTest, EverNewNamesAreAllKept) {
    TXMLDocument doc;
    TXMLElement root = doc.AppendChild(doc.CreateElement("ROWS"));
    const int elements = 20000;
    for (int i = 0; i < elements; ++i) {
        TXMLElement e = root.AppendElement("ROW");
        e.SetAttribute("ID", std::to_string(i));
        e.SetAttribute("N" + std::to_string(i), "x");
        e.SetAttribute("ID", "again" + std::to_string(i));
    }
    int checked = 0;
    for (TXMLElement e = root.FirstChildElement(); e; e = e.NextSiblingElement(), ++checked) {
        ASSERT_EQ(e.AttributeCount(), 2);
        ASSERT_EQ(e.GetAttribute("ID"), "again" + std::to_string(checked));
        ASSERT_EQ(e.GetAttribute("N" + std::to_string(checked)), "x");
    }
    EXPECT_EQ(checked, elements);
}

}  // namespace
}  // namespace xml
