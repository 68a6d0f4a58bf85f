// LoadXML reads a text alike into a new document and into one that already holds nodes (which it
// keeps), and finds what the parser cannot be trusted with wherever it stands in a long text.
#include <gtest/gtest.h>

#include <vector>

#include "xml/XMLDoc.h"

using rtl::String;
using xml::TXMLDocument;
using xml::TXMLElement;

namespace {

struct TLoaded {
    bool Ok;
    xml::TXMLParseError Error;
    String Xml;
};

TLoaded LoadNew(const String& Text) {
    TXMLDocument doc;
    const bool ok = doc.LoadXML(Text);
    return {ok, doc.ParseError(), doc.XML()};
}

// Into a document that holds a detached element and an earlier root: both stay as they were.
TLoaded LoadBeside(const String& Text) {
    TXMLDocument doc;
    TXMLElement detached = doc.CreateElement("KEPT");
    detached.SetAttribute("a", "1");
    EXPECT_TRUE(doc.LoadXML("<OLD b='2'/>"));
    TXMLElement old = doc.DocumentElement();
    const bool ok = doc.LoadXML(Text);
    EXPECT_EQ(detached.XML(), "<KEPT a=\"1\"/>");
    EXPECT_EQ(old.XML(), "<OLD b=\"2\"/>");
    EXPECT_TRUE(old.ParentNode().IsNull());
    return {ok, doc.ParseError(), doc.XML()};
}

void ExpectSame(const TLoaded& a, const TLoaded& b) {
    EXPECT_EQ(a.Ok, b.Ok);
    EXPECT_EQ(a.Error.Failed, b.Error.Failed);
    EXPECT_EQ(a.Error.Reason, b.Error.Reason);
    EXPECT_EQ(a.Error.Offset, b.Error.Offset);
    EXPECT_EQ(a.Error.Line, b.Error.Line);
    EXPECT_EQ(a.Error.LinePos, b.Error.LinePos);
    EXPECT_EQ(a.Xml, b.Xml);
}

struct TCase {
    const char* Title;
    String Text;
    bool Ok;
    rtl::Int64 Offset;  // of the error; -1 when it loads
};

// Each text loads (or fails, at its offset) into a new document, and the same into one that holds nodes.
void ExpectLoads(const std::vector<TCase>& Cases) {
    for (const TCase& c : Cases) {
        SCOPED_TRACE(c.Title);
        const TLoaded fresh = LoadNew(c.Text);
        EXPECT_EQ(fresh.Ok, c.Ok) << fresh.Error.Reason;
        EXPECT_EQ(fresh.Error.Offset, c.Offset) << fresh.Error.Reason;
        ExpectSame(fresh, LoadBeside(c.Text));
    }
}

// A text of about Size bytes: a root whose attribute fills it up to Size - Tail.size(), then Tail.
String Padded(std::size_t Size, const String& Tail) {
    const String head = "<R v='";
    const String close = "'/>";
    return head + String(Size - head.size() - close.size() - Tail.size(), 'x') + close + Tail;
}

TEST(XMLDocLoad, ANewDocumentAndOneThatHoldsNodesReadTheSame) {
    const std::vector<TCase> cases = {
        {"a plain document", "<A x='1'><B>t</B></A>", true, -1},
        {"a declaration, a comment and blanks around the root", "<?xml version='1.0'?><!-- c -->\n<A/>\n ",
         true, -1},
        {"the empty text", "", false, 0},
        {"only blanks", "  \n", false, 3},
        {"an attribute name at the end", "<A A", false, 4},
        {"an open element at the end", "<A><B/>", false, 6},
        {"a zero after the root", String("<A/>\0<B/>", 9), false, 4},
        {"a zero before the root", String("\0<A/>", 5), false, 0},
        {"a zero inside the root", String("<A>x\0</A>", 9), false, 4},
        {"a reference to no character", "<A v='&#0;'/>", false, 6},
        {"good references", "<A v='&#65;&#x42;'>&#67;</A>", true, -1},
        {"a document type", "<!DOCTYPE A><A/>", false, 0},
        {"two roots", "<A/><B/>", false, 4},
        {"text outside the root", "<A/>t", false, 4},
    };
    ExpectLoads(cases);
}

// The text is looked at in pieces of 64 KiB: what the layer refuses is found in any piece and
// across the border of two, and a long text that holds none of it loads.
TEST(XMLDocLoad, WhatIsRefusedIsFoundAnywhereInALongText) {
    const std::size_t piece = 64 * 1024;
    // A root whose value has "&" as the last byte of the first piece and "#0;" in the next.
    String split = "<R v='" + String(piece - 7, 'x') + "&#0;'/>";
    // The same with a reference that names a character.
    String splitGood = "<R v='" + String(piece - 7, 'x') + "&#65;'/>";
    const std::vector<TCase> cases = {
        {"a reference split over two pieces", split, false, static_cast<rtl::Int64>(piece - 1)},
        {"a good reference split over two pieces", splitGood, true, -1},
        {"a zero in the third piece, after the root", Padded(3 * piece, String("\0", 1)), false,
         static_cast<rtl::Int64>(3 * piece - 1)},
        {"a zero as the first byte of the second piece", Padded(piece + 2, String("\0 ", 2)), false,
         static_cast<rtl::Int64>(piece)},
        {"a bad reference in the fifth piece", "<R>" + String(4 * piece, 'y') + "<B v='&#xD800;'/></R>",
         false, static_cast<rtl::Int64>(4 * piece + 9)},
        {"a zero before a bad reference: the zero tells", Padded(2 * piece, String("\0<!-- &#0; -->", 14)),
         false, static_cast<rtl::Int64>(2 * piece - 14)},
        {"escapes but no reference", Padded(3 * piece, "") + "<!-- &amp; &lt; & -->", true, -1},
    };
    ExpectLoads(cases);
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(splitGood));
    EXPECT_EQ(doc.DocumentElement().GetAttribute("v"), String(piece - 7, 'x') + "A");
}

TEST(XMLDocLoad, ANewDocumentThatFailedToLoadIsEmptyAndLoadsAgain) {
    TXMLDocument doc;
    EXPECT_FALSE(doc.LoadXML("<A><B/>"));
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    EXPECT_EQ(doc.XML(), "");
    ASSERT_TRUE(doc.LoadXML("<C/>"));
    TXMLElement e = doc.DocumentElement();
    EXPECT_EQ(e.TagName(), "C");
    EXPECT_TRUE(e.ParentNode().IsNull());
    TXMLElement d = doc.CreateElement("D");
    e.AppendChild(d);
    EXPECT_EQ(doc.XML(), "<C><D/></C>");
    EXPECT_FALSE(doc.ParseError().Failed);
}

}  // namespace
