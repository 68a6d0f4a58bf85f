/*
 * Drives the document, element and node handles through their public calls and compares the
 * results mostly as serialised text, since one string shows names, order, escaping and nesting
 * together. A typical test parses or builds a tree, changes it through handles, then checks the
 * XML it writes or parses that XML again. Handles share the document they came from, so a change
 * made through one is seen through the others, and a node stays readable after it is detached or
 * after the document is loaded again. Misuse is expected to raise EXMLError, while LoadXML reports
 * bad input by returning false and filling ParseError.
 */
#include "xml/XMLDoc.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

using rtl::String;
using xml::EXMLError;
using xml::TXMLDocument;
using xml::TXMLElement;
using xml::TXMLNode;

namespace {

// Parses a text and returns its root. The document is a local, so the tree outlives this call only
// because the returned handle keeps it alive. EXPECT_TRUE does not stop on a failed load: the
// caller then gets a null handle, and its next call on it raises.
TXMLElement Root(const String& text) {
    TXMLDocument doc;
    EXPECT_TRUE(doc.LoadXML(text)) << doc.ParseError().Reason;
    return doc.DocumentElement();
}

// ---------------------------------------------------------------------------------------------
// Attributes

struct TAttrStep {
    char Op;  // 's' set, 'r' remove
    const char* Name;
    // Not used by a remove step; the tables pass "" there.
    const char* Value;
};

// One run of edits: Start is parsed, Steps are applied to its root in order, and Expected is the
// root written out afterwards. Comparing the whole text checks the order of the attributes as well
// as their values.
struct TAttrOrderCase {
    const char* Title;
    const char* Start;
    std::vector<TAttrStep> Steps;
    const char* Expected;
};

TEST(XMLDocAttributes, OrderAfterSetRemoveAndSetAgain) {
    // In the fourth case Z, Y, X are parsed: setting Y changes it in place, W is new and goes
    // last, and removing Z closes the gap, which leaves Y, X, W.
    const std::vector<TAttrOrderCase> cases = {
        {"new attributes go to the end",
         "<R/>",
         {{'s', "B", "1"}, {'s', "A", "2"}, {'s', "C", "3"}},
         R"(<R B="1" A="2" C="3"/>)"},
        {"setting an existing one keeps its place",
         "<R/>",
         {{'s', "B", "1"}, {'s', "A", "2"}, {'s', "C", "3"}, {'s', "B", "9"}},
         R"(<R B="9" A="2" C="3"/>)"},
        {"removed and set again moves to the end",
         "<R/>",
         {{'s', "B", "1"}, {'s', "A", "2"}, {'s', "C", "3"}, {'r', "B", ""}, {'s', "B", "9"}},
         R"(<R A="2" C="3" B="9"/>)"},
        {"parsed order is kept and extended",
         R"(<R Z="1" Y="2" X="3"/>)",
         {{'s', "Y", "20"}, {'s', "W", "4"}, {'r', "Z", ""}},
         R"(<R Y="20" X="3" W="4"/>)"},
        {"removing an absent attribute changes nothing", R"(<R A="1"/>)", {{'r', "Q", ""}}, R"(<R A="1"/>)"},
        {"empty value is a present attribute", "<R/>", {{'s', "E", ""}}, R"(<R E=""/>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        TXMLElement e = Root(c.Start);
        for (const auto& s : c.Steps) {
            // Any letter other than 's' removes, so a mistyped Op in the table would not be
            // noticed here.
            if (s.Op == 's')
                e.SetAttribute(s.Name, s.Value);
            else
                e.RemoveAttribute(s.Name);
        }
        EXPECT_EQ(e.XML(), c.Expected) << c.Title;
    }
}

TEST(XMLDocAttributes, GetHasTryAndList) {
    TXMLElement e = Root(R"(<R A="1" EMPTY="" B="два"/>)");
    EXPECT_EQ(e.GetAttribute("A"), "1");
    EXPECT_EQ(e.GetAttribute("B"), "два");
    // GetAttribute gives "" both for an absent attribute and for an empty one; HasAttribute or
    // TryGetAttribute has to be used to tell them apart.
    EXPECT_EQ(e.GetAttribute("MISSING"), "");
    EXPECT_TRUE(e.HasAttribute("EMPTY"));
    EXPECT_FALSE(e.HasAttribute("MISSING"));
    EXPECT_FALSE(e.HasAttribute("a")) << "names are case-sensitive";
    // Starts with a value that no attribute holds, to show that a failed TryGetAttribute does not
    // touch its output, while a successful one overwrites it even with "".
    String v = "unchanged";
    EXPECT_FALSE(e.TryGetAttribute("MISSING", v));
    EXPECT_EQ(v, "unchanged");
    EXPECT_TRUE(e.TryGetAttribute("EMPTY", v));
    EXPECT_EQ(v, "");
    EXPECT_EQ(e.AttributeCount(), 3);
    const std::vector<xml::TXMLAttribute> expected = {{"A", "1"}, {"EMPTY", ""}, {"B", "два"}};
    EXPECT_EQ(e.Attributes(), expected);
}

// The result runs parallel to the names asked for: one value for each, in the order of the
// question and not of the element. An absent name gives "" and keeps its position, so the later
// values do not shift.
TEST(XMLDocAttributes, SeveralReadAtOnceInAnyOrder) {
    TXMLElement e = Root(R"(<R A="1" EMPTY="" B="два" C="3"/>)");
    // The second case asks for C, the last attribute, and then for A and B, which stand before it:
    // a lookup that only moved forward from its last hit would miss them.
    const struct {
        const char* Name;
        rtl::TStringDynArray Names;
        rtl::TStringDynArray Values;
    } cases[] = {
        {"in the order they stand", {"A", "B", "C"}, {"1", "два", "3"}},
        {"wrapping round", {"C", "A", "B"}, {"3", "1", "два"}},
        {"asked twice", {"B", "B", "A", "A"}, {"два", "два", "1", "1"}},
        {"absent, of another case, empty", {"MISSING", "C", "c", "EMPTY"}, {"", "3", "", ""}},
        {"none", {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(e.GetAttributes(c.Names), c.Values);
    }
}

TEST(XMLDocAttributes, InvalidNamesAndZeroCharactersAreRefused) {
    TXMLDocument doc;
    TXMLElement e = doc.CreateElement("R");
    // Names are written into the markup as they are, so a quote, a blank, "/" or ">" in one would
    // change the structure of the text. Elements and attributes are held to the same rule.
    for (const char* name : {"", "1A", "A B", "A\"=\"x", "A>", "-A", ".A", "A/"}) {
        EXPECT_THROW(e.SetAttribute(name, "v"), EXMLError) << '[' << name << ']';
        EXPECT_THROW(doc.CreateElement(name), EXMLError) << '[' << name << ']';
    }
    // None of these six names occurs twice, so each call adds an attribute and the count below
    // must be exactly 6. The refused names above were tried on the same element and would show up
    // in that count.
    for (const char* name : {"A", "_a", "A1", "A-B.C", "xml:lang", "ИМЯ"}) {
        EXPECT_NO_THROW(e.SetAttribute(name, "v")) << name;
        EXPECT_NO_THROW(doc.CreateElement(name)) << name;
    }
    EXPECT_EQ(e.AttributeCount(), 6) << "a refused name adds nothing";
    // The length is given explicitly because a string made from the bare literal would end at the
    // zero and hold just "a". A zero is refused when it is set, since XML has no way to write that
    // character, not even as a reference.
    EXPECT_THROW(e.SetAttribute("A", String("a\0b", 3)), EXMLError);
    EXPECT_EQ(e.GetAttribute("A"), "v") << "a refused value leaves the old one";
    EXPECT_THROW(e.SetText(String("a\0b", 3)), EXMLError);
    EXPECT_THROW(doc.CreateTextNode(String("\0", 1)), EXMLError);
}

TEST(XMLDocAttributes, AppendingToANewElementIsSettingWithoutTheSearch) {
    TXMLDocument doc;
    TXMLElement e = doc.CreateElement("R");
    e.AppendAttribute("B", "1");
    // The value is handed over raw and escaped only when written, as with SetAttribute: the three
    // characters come out as &lt;&amp;&quot;. B stays before A, because attributes keep the order
    // in which they were added.
    e.AppendAttribute("A", "<&\"");
    EXPECT_EQ(e.XML(), R"(<R B="1" A="&lt;&amp;&quot;"/>)");
    EXPECT_THROW(e.AppendAttribute("1A", "v"), EXMLError);
    EXPECT_THROW(e.AppendAttribute("C", String("a\0b", 3)), EXMLError);
    EXPECT_EQ(e.AttributeCount(), 2) << "a refused attribute adds nothing";
}

// ---------------------------------------------------------------------------------------------
// Escaping and serialisation

TEST(XMLDocEscaping, ExactForms) {
    TXMLDocument doc;
    TXMLElement a = doc.CreateElement("A");
    doc.SetDocumentElement(a);
    // In an attribute only <, & and the double quote need escaping, because values are written
    // between double quotes; > and the apostrophe stay as they are.
    a.SetAttribute("S", "<>&\"'");
    EXPECT_EQ(doc.XML(), R"(<A S="&lt;>&amp;&quot;'"/>)");
    // The literal is cut after \x01 because a hexadecimal escape takes in every hex digit that
    // follows: "\x01e" would be the single character 0x1e. Control characters are written as
    // decimal references of at least two digits, so a tab becomes &#09; and 0x1f becomes &#31;.
    a.SetAttribute("S",
                   "a\tb\nc\rd\x01"
                   "e\x1f");
    EXPECT_EQ(a.XML(), R"(<A S="a&#09;b&#10;c&#13;d&#01;e&#31;"/>)");
    a.RemoveAttribute("S");
    // Text follows other rules than attributes: > is escaped here, quotes are not, and tab and
    // line feed stay raw because parsing keeps them in text. Other control characters, such as
    // 0x02, still become references.
    a.SetText("x<y>&\"'\t\n\x02");
    EXPECT_EQ(a.XML(), "<A>x&lt;y&gt;&amp;\"'\t\n&#02;</A>");
}

TEST(XMLDocEscaping, AttributeAndTextRoundTrip) {
    // No value holds a carriage return: in text it reads back as a line feed, so the comparison of
    // T would fail. LineEndsAreNormalisedOnParse covers that case.
    const std::vector<String> values = {
        "<>&\"'",
        "&amp; is not decoded twice &lt;",
        "]]> and <![CDATA[",
        "tab\there, line\nfeed",
        "  leading and trailing blanks  ",
        String("control \x01\x02\x1b\x1f chars"),
        "Бюджетная роспись «2024» — ёЁ",
        "mixed ASCII и кириллица & <теги>",
        "😀 outside the BMP",
        "",
    };
    for (const String& v : values) {
        TXMLDocument doc;
        TXMLElement root = doc.CreateElement("ROOT");
        doc.AppendChild(root);
        root.SetAttribute("VALUE", v);
        root.AppendElement("T").SetText(v);
        const String text = doc.XML();
        // Cuts out the opening tag of ROOT. A value cannot contain the marker itself, since its
        // "<" is written as &lt;. For the empty value T is written as <T/>, the marker is not
        // found, and the whole text is checked instead.
        const String attribute = text.substr(0, text.find("><T>"));
        for (char c : attribute) {
            // The cast matters where char is signed: the bytes of Cyrillic letters are 0x80 and
            // above, would be negative, and would count as less than 0x20.
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << "raw control character in " << attribute;
        }
        TXMLDocument back;
        ASSERT_TRUE(back.LoadXML(text)) << text << ": " << back.ParseError().Reason;
        EXPECT_EQ(back.DocumentElement().GetAttribute("VALUE"), v) << text;
        EXPECT_EQ(back.DocumentElement().FirstChildElement("T").Text(), v) << text;
        EXPECT_EQ(back.XML(), text) << "serialising is stable";
    }
}

TEST(XMLDocEscaping, CompactFormsOfNodes) {
    struct TCase {
        const char* Input;
        const char* Expected;
    };
    // Writing does not reproduce the source: single quotes become double, an empty pair of tags
    // becomes the short form, and declarations, comments and processing instructions are dropped.
    // CDATA stays CDATA and is not turned into escaped text.
    const std::vector<TCase> cases = {
        {"<A/>", "<A/>"},
        {"<A></A>", "<A/>"},
        {"<A x='1' y=\"2\"/>", R"(<A x="1" y="2"/>)"},
        {"<A><B><C/></B><D>t</D></A>", "<A><B><C/></B><D>t</D></A>"},
        {"<A>a<B/>b</A>", "<A>a<B/>b</A>"},
        {"<A><![CDATA[<raw & text>]]></A>", "<A><![CDATA[<raw & text>]]></A>"},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?><A/>", "<A/>"},
        {"<!-- c --><A><!-- c --><?pi x?>t</A><!-- c -->", "<A>t</A>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Input);
        EXPECT_EQ(Root(c.Input).XML(), c.Expected) << c.Input;
    }
}

TEST(XMLDocEscaping, CDataHoldingTheEndMarkerIsSplit) {
    TXMLDocument doc;
    TXMLElement a = doc.CreateElement("A");
    doc.SetDocumentElement(a);
    // A section ends at the first "]]>", so the writer cuts each marker after its two brackets.
    // The text becomes three sections holding "x]]", ">y]]" and ">", which join to the original
    // value when read back.
    a.AppendChild(doc.CreateCDATASection("x]]>y]]>"));
    EXPECT_EQ(doc.XML(), "<A><![CDATA[x]]]]><![CDATA[>y]]]]><![CDATA[>]]></A>");
    TXMLDocument back;
    ASSERT_TRUE(back.LoadXML(doc.XML()));
    EXPECT_EQ(back.DocumentElement().Text(), "x]]>y]]>");
}

TEST(XMLDocEscaping, PredefinedEntitiesAndCharacterReferencesAreDecoded) {
    // Decimal and hexadecimal references are mixed on purpose: &#1080; and &#x438; are the same
    // letter, and &#128512; lies above 0xFFFF and needs four bytes in UTF-8.
    TXMLElement e = Root("<A v='&lt;&gt;&amp;&quot;&apos;&#x41;&#1080;&#128512;'>&lt;&#65;&#x438;</A>");
    EXPECT_EQ(e.GetAttribute("v"), "<>&\"'Aи😀");
    EXPECT_EQ(e.Text(), "<Aи");
}

TEST(XMLDocEscaping, LineEndsAreNormalisedOnParse) {
    // The pair \r\n counts as one line end: it gives one line feed in the text and one blank in
    // the attribute, not two.
    TXMLElement e = Root("<A v='a\r\nb\tc'>x\r\ny\rz</A>");
    EXPECT_EQ(e.Text(), "x\ny\nz");
    EXPECT_EQ(e.GetAttribute("v"), "a b c") << "white space in an attribute value reads as blanks";

    // Written by the layer, a carriage return survives in an attribute; in text XML's rule applies.
    TXMLDocument doc;
    TXMLElement a = doc.CreateElement("A");
    doc.SetDocumentElement(a);
    // The attribute is written with &#13; and &#10;. The parser turns raw white space in a value
    // into blanks but leaves characters that come from references alone, which is why this value
    // comes back unchanged.
    a.SetAttribute("v", "one\r\ntwo\rthree");
    a.SetText("one\r\ntwo\rthree");
    TXMLElement back = Root(doc.XML());
    EXPECT_EQ(back.GetAttribute("v"), "one\r\ntwo\rthree");
    EXPECT_EQ(back.Text(), "one\ntwo\nthree");
}

TEST(XMLDocEscaping, FormattedXMLIndentsOnlyElementContent) {
    // B holds elements only and is spread over lines, two blanks for each level. E has text among
    // its children, so it stays on one line: a line break added there would become part of its
    // content.
    TXMLElement e = Root(R"(<A x="1"><B><C/><D>text</D></B><E>mixed<F/>content</E><G/></A>)");
    EXPECT_EQ(e.FormattedXML(),
              "<A x=\"1\">\n"
              "  <B>\n"
              "    <C />\n"
              "    <D>text</D>\n"
              "  </B>\n"
              "  <E>mixed<F />content</E>\n"
              "  <G />\n"
              "</A>");
    TXMLDocument back;
    // The added line breaks and blanks form text of white space only, which parsing drops between
    // elements, so both forms give the same tree.
    ASSERT_TRUE(back.LoadXML(e.FormattedXML()));
    EXPECT_EQ(back.XML(), e.XML()) << "the indentation reads back as nothing";
}

// ---------------------------------------------------------------------------------------------
// Cyrillic

TEST(XMLDocText, CyrillicRoundTrip) {
    const String text =
        R"(<ОТВЕТ ИМЯ="Управление финансов" КОД="ЁЖ-01"><СТРОКА>Январь — I квартал</СТРОКА></ОТВЕТ>)";
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(text));
    TXMLElement root = doc.DocumentElement();
    EXPECT_EQ(root.TagName(), "ОТВЕТ");
    EXPECT_EQ(root.GetAttribute("ИМЯ"), "Управление финансов");
    EXPECT_EQ(root.FirstChildElement("СТРОКА").Text(), "Январь — I квартал");
    EXPECT_EQ(doc.XML(), text);
    root.SetAttribute("КОД", "Щ");
    EXPECT_EQ(Root(doc.XML()).GetAttribute("КОД"), "Щ");
}

// ---------------------------------------------------------------------------------------------
// Parsing

TEST(XMLDocParse, WhiteSpaceBetweenElementsIsDropped) {
    // Text is dropped only if it is blank throughout. The three blanks in D vanish and leave it
    // without children, while " x " in C keeps the blanks on both sides.
    TXMLElement root = Root("<A>\n  <B/>\r\n\t<C> x </C>\n  <D>   </D>\n</A>\n");
    EXPECT_EQ(root.XML(), "<A><B/><C> x </C><D/></A>");
    ASSERT_EQ(root.ChildNodes().size(), 3u);
    EXPECT_TRUE(root.FirstChild().IsElement());
    EXPECT_EQ(root.FirstChildElement("C").Text(), " x ") << "text with more than blanks is kept whole";
    EXPECT_FALSE(root.FirstChildElement("D").HasChildNodes());
}

// A text that must fail, with the place to be reported. Offset counts bytes from 0; Line and
// LinePos count from 1.
struct TParseFailure {
    String Text;
    const char* Reason;
    rtl::Int64 Offset;
    rtl::Integer Line;
    // Counts characters, not bytes. In "<A>\n<Б>ё</A>" the error is at byte 12, which is 8 bytes
    // into the second line, but Б and ё take two bytes each, so 6 characters stand before it and
    // LinePos is 7.
    rtl::Integer LinePos;
};

TEST(XMLDocParse, FailuresAreReportedWithReasonAndPlace) {
    // Stray text is reported where its run begins, blanks included: in "<A/>\n  tail" that is byte
    // 4, right after the root. A second root is reported at its own "<". A zero inside an
    // attribute value counts as an attribute error, placed at the start of the value, and not as
    // the zero reason used after the root.
    const std::vector<TParseFailure> cases = {
        {"", "нет корневого элемента", 0, 1, 1},
        {"   ", "нет корневого элемента", 3, 1, 4},
        {"<!-- only a comment -->", "нет корневого элемента", 23, 1, 24},
        {"plain text", "текст вне корневого элемента", 0, 1, 1},
        {"abc<A/>", "текст вне корневого элемента", 0, 1, 1},
        {"<A/>\n  tail", "текст вне корневого элемента", 4, 1, 5},
        {"<A/><B/>", "больше одного корневого элемента", 4, 1, 5},
        {"<A/>\n<Б/>", "больше одного корневого элемента", 5, 2, 1},
        {"<A>", "закрывающий тег не соответствует открытому элементу", 2, 1, 3},
        {"<A>\n<Б>ё</A>", "закрывающий тег не соответствует открытому элементу", 12, 2, 7},
        {"<A x=1/>", "ошибка в атрибуте", 5, 1, 6},
        {"<A x='1' y/>", "ошибка в атрибуте", 11, 1, 12},
        {"<1A/>", "нераспознанный тег", 1, 1, 2},
        {"<!DOCTYPE A><A/>", "объявление типа документа (DTD) не допускается", 0, 1, 1},
        {String("<A/>\0tail", 9), "символ с кодом 0", 4, 1, 5},
        {String("<A x='a\0b'/>", 12), "ошибка в атрибуте", 6, 1, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        TXMLDocument doc;
        EXPECT_FALSE(doc.LoadXML(c.Text)) << c.Text;
        const xml::TXMLParseError& e = doc.ParseError();
        EXPECT_TRUE(e.Failed) << c.Text;
        EXPECT_EQ(e.Reason, c.Reason) << c.Text;
        EXPECT_EQ(e.Offset, c.Offset) << c.Text;
        EXPECT_EQ(e.Line, c.Line) << c.Text;
        EXPECT_EQ(e.LinePos, c.LinePos) << c.Text;
        EXPECT_TRUE(doc.DocumentElement().IsNull()) << "a failed load leaves the document empty: " << c.Text;
        EXPECT_EQ(doc.XML(), "");
    }
}

TEST(XMLDocParse, FailedLoadEmptiesTheDocumentAndKeepsOldHandles) {
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(R"(<OLD A="1"><CHILD/></OLD>)"));
    TXMLElement old = doc.DocumentElement();
    TXMLElement child = old.FirstChildElement();
    // The element "broken" is never closed, so </NEW> does not match it. The old root was already
    // taken off the document by then and is not put back.
    EXPECT_FALSE(doc.LoadXML("<NEW><broken></NEW>"));
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    EXPECT_EQ(old.XML(), R"(<OLD A="1"><CHILD/></OLD>)") << "the old content is detached, not freed";
    EXPECT_EQ(child.ParentNode(), old);
    ASSERT_TRUE(doc.LoadXML("<NEW/>"));
    EXPECT_FALSE(doc.ParseError().Failed);
    // A successful load resets the error of the failed one before it; -1 stands for no place, as 0
    // is a real offset.
    EXPECT_EQ(doc.ParseError().Offset, -1);
    EXPECT_EQ(doc.XML(), "<NEW/>");
    // Works without ImportNode because both loads went into the same document. A node of another
    // document would be refused, as AppendInsertAndRemoveChildren shows.
    doc.DocumentElement().AppendChild(old);
    EXPECT_EQ(doc.XML(), R"(<NEW><OLD A="1"><CHILD/></OLD></NEW>)")
        << "old nodes still belong to the document";
}

TEST(XMLDocParse, ParseRaisesWithReasonAndPlace) {
    try {
        // Parse raises where LoadXML would return false. On the second line "<B></A>" the
        // unmatched name A is the sixth character, hence position 6 in the message.
        TXMLDocument::Parse("<A>\n<B></A>");
        FAIL() << "no exception";
    } catch (const EXMLError& e) {
        EXPECT_EQ(e.Message(),
                  "Ошибка разбора XML: закрывающий тег не соответствует открытому элементу "
                  "(строка 2, позиция 6)");
    }
    EXPECT_EQ(TXMLDocument::Parse("<A/>").XML(), "<A/>");
}

TEST(XMLDocParse, ByteOrderMarkIsSkipped) {
    // The three bytes EF BB BF are the UTF-8 mark. If they were not skipped, they would count as
    // text outside the root and the load would fail.
    EXPECT_EQ(Root("\xEF\xBB\xBF<A/>").XML(), "<A/>");
}

// ---------------------------------------------------------------------------------------------
// Document type declarations and entities

TEST(XMLDocDTD, BillionLaughsIsRefused) {
    String text = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
    // Each entity stands for ten of the one before it, so lol9 would expand to 10^9 copies of
    // "lol". The first round refers to the plain "lol", which has no number.
    for (int i = 1; i <= 9; ++i) {
        text += " <!ENTITY lol" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) text += i == 1 ? "&lol;" : "&lol" + std::to_string(i - 1) + ";";
        text += "\">\n";
    }
    text += "]>\n<lolz>&lol9;</lolz>";
    TXMLDocument doc;
    EXPECT_FALSE(doc.LoadXML(text));
    EXPECT_EQ(doc.ParseError().Reason, "объявление типа документа (DTD) не допускается");
    // The place is that of the <!DOCTYPE itself, the first thing after the one-line XML
    // declaration: the load is refused there, not at the use of &lol9; further down.
    EXPECT_EQ(doc.ParseError().Line, 2);
    EXPECT_EQ(doc.ParseError().LinePos, 1);
    EXPECT_TRUE(doc.DocumentElement().IsNull());
}

TEST(XMLDocDTD, ExternalEntityIsNeverRead) {
    const String path = ::testing::TempDir() + "xml_secret.txt";
    {
        // The file really exists, so the entities below point to something readable. The inner
        // block closes the stream, which writes the contents out before the first load.
        std::ofstream f(path);
        f << "TOP-SECRET";
    }
    const String entity = "<!ENTITY xxe SYSTEM \"file://" + path + "\">";
    // The entity is used in content and in an attribute, a type is declared by an external file
    // alone, and a declaration follows the root. The last one shows that the place of the
    // declaration does not matter.
    const std::vector<String> texts = {
        "<!DOCTYPE foo [" + entity + "]><foo>&xxe;</foo>",
        "<!DOCTYPE foo [" + entity + "]><foo a=\"&xxe;\"/>",
        "<!DOCTYPE foo SYSTEM \"file://" + path + "\"><foo/>",
        "<foo>&xxe;</foo><!DOCTYPE foo [" + entity + "]>",
    };
    for (const String& text : texts) {
        TXMLDocument doc;
        EXPECT_FALSE(doc.LoadXML(text)) << text;
        EXPECT_EQ(doc.ParseError().Reason, "объявление типа документа (DTD) не допускается") << text;
    }
    // Without a declaration an unknown entity stays the literal text it was.
    TXMLElement e = Root("<foo a=\"&xxe;\">&xxe;</foo>");
    EXPECT_EQ(e.Text(), "&xxe;");
    EXPECT_EQ(e.GetAttribute("a"), "&xxe;");
    // The ampersand is escaped on writing, so reading the output again gives the same literal text
    // and not a reference.
    EXPECT_EQ(e.XML(), R"(<foo a="&amp;xxe;">&amp;xxe;</foo>)");
    std::remove(path.c_str());
}

TEST(XMLDocDTD, DoctypeInsideAnElementIsAnError) {
    TXMLDocument doc;
    EXPECT_FALSE(doc.LoadXML("<A><!DOCTYPE A></A>"));
    EXPECT_TRUE(doc.DocumentElement().IsNull());
}

// ---------------------------------------------------------------------------------------------
// Navigation and search

const char* const cTree =
    "<ROOT><X id='1'><X id='2'><Y id='3'/><X id='4'/></X></X>text<Y id='5'><X id='6'/></Y><X id='7'/></ROOT>";

// Turns a list of elements into their id values in the same order, so that a whole search result
// can be compared at once. An element without an id gives "".
std::vector<String> Ids(const std::vector<TXMLElement>& elements) {
    std::vector<String> ids;
    for (const auto& e : elements) ids.push_back(e.GetAttribute("id"));
    return ids;
}

TEST(XMLDocSearch, DescendantsInDocumentOrder) {
    TXMLElement root = Root(cTree);
    // An element comes before its own descendants, and those before its next sibling: 1, then 2
    // and 4 inside it, then 6 inside Y 5, then 7.
    EXPECT_EQ(Ids(root.GetElementsByTagName("X")), (std::vector<String>{"1", "2", "4", "6", "7"}));
    EXPECT_EQ(Ids(root.GetElementsByTagName("Y")), (std::vector<String>{"3", "5"}));
    EXPECT_TRUE(root.GetElementsByTagName("ROOT").empty()) << "the element itself is not its descendant";
    EXPECT_TRUE(root.GetElementsByTagName("x").empty());
    EXPECT_EQ(root.FirstElementByTagName("Y").GetAttribute("id"), "3");
    EXPECT_TRUE(root.FirstElementByTagName("Z").IsNull());
    // Index 1 is the element with id 2. Its only X descendant is 4, although 6 and 7 follow later
    // in the document. Element 4 is also the last child there, so it has no next sibling.
    TXMLElement x2 = root.GetElementsByTagName("X")[1];
    EXPECT_EQ(Ids(x2.GetElementsByTagName("X")), (std::vector<String>{"4"}));
    EXPECT_TRUE(x2.FirstElementByTagName("X").NextSiblingElement().IsNull())
        << "search stays inside the subtree";
    EXPECT_EQ(Ids(root.ChildElements()), (std::vector<String>{"1", "5", "7"}));
    EXPECT_EQ(Ids(root.ChildElements("X")), (std::vector<String>{"1", "7"}));
    EXPECT_EQ(root.FirstChildElement("Y").GetAttribute("id"), "5");
}

TEST(XMLDocSearch, SiblingsParentsAndChildren) {
    TXMLElement root = Root(cTree);
    TXMLElement x1 = root.FirstChildElement();
    TXMLNode text = x1.NextSibling();
    ASSERT_FALSE(text.IsNull());
    EXPECT_EQ(text.NodeType(), xml::ntText);
    EXPECT_EQ(text.NodeName(), "#text");
    EXPECT_EQ(text.Text(), "text");
    EXPECT_EQ(x1.NextSiblingElement().GetAttribute("id"), "5") << "element siblings skip the text";
    EXPECT_EQ(text.PreviousSibling(), x1);
    TXMLElement x7 = root.LastChild().AsElement();
    EXPECT_EQ(x7.PreviousSiblingElement().GetAttribute("id"), "5");
    EXPECT_TRUE(x7.NextSibling().IsNull());
    EXPECT_TRUE(x1.PreviousSibling().IsNull());
    EXPECT_EQ(x7.ParentNode(), root);
    // The root's parent is reported as null, not as a document node, so a loop that climbs through
    // ParentNode ends at the root. The document is reached through OwnerDocument.
    EXPECT_TRUE(root.ParentNode().IsNull());
    EXPECT_TRUE(root.NextSibling().IsNull());
    EXPECT_TRUE(root.PreviousSibling().IsNull());
    EXPECT_EQ(root.ChildNodes().size(), 4u);
    EXPECT_EQ(root.Text(), "text");
    EXPECT_EQ(root.OwnerDocument().DocumentElement(), root);
    EXPECT_THROW(text.AsElement(), EXMLError);
    try {
        text.AsElement();
    } catch (const EXMLError& e) {
        EXPECT_EQ(e.Message(), "Interface not supported");
    }
}

TEST(XMLDocSearch, ElementTextConcatenatesDescendants) {
    TXMLElement root = Root("<A>a<B>b<![CDATA[c]]><C>d</C></B>e</A>");
    EXPECT_EQ(root.Text(), "abcde");
    // Setting the text of an element replaces all its children: the text b, the CDATA section and
    // the element C with its d all give way to one text node.
    root.FirstChildElement("B").SetText("x");
    EXPECT_EQ(root.XML(), "<A>a<B>x</B>e</A>");
    root.SetText("");
    EXPECT_FALSE(root.HasChildNodes());
    root.SetText("only");
    root.SetText("again");
    EXPECT_EQ(root.XML(), "<A>again</A>");
}

// ---------------------------------------------------------------------------------------------
// Building: detached elements, moving, removing

TEST(XMLDocBuild, DetachedElementIsFilledThenAppended) {
    TXMLDocument doc;
    TXMLElement root = doc.CreateElement("FILTER");
    TXMLElement other = doc.CreateElement("OTHER");
    EXPECT_TRUE(doc.DocumentElement().IsNull()) << "creating does not append";
    EXPECT_TRUE(root.ParentNode().IsNull());
    EXPECT_TRUE(root.NextSibling().IsNull()) << "detached elements are nobody's siblings";
    EXPECT_TRUE(other.PreviousSibling().IsNull());
    root.SetAttribute("KFSR_CODE", "0102");
    TXMLElement line = root.AppendElement("LINE");
    line.SetAttribute("ID", "-1");
    EXPECT_EQ(line.ParentNode(), root);
    EXPECT_EQ(root.XML(), R"(<FILTER KFSR_CODE="0102"><LINE ID="-1"/></FILTER>)")
        << "a detached element serialises";
    EXPECT_EQ(doc.XML(), "");
    doc.AppendChild(root);
    EXPECT_EQ(doc.DocumentElement(), root);
    EXPECT_EQ(doc.XML(), R"(<FILTER KFSR_CODE="0102"><LINE ID="-1"/></FILTER>)");
    // AppendChild on a document does not replace an existing root; SetDocumentElement does, and
    // leaves the old one detached and usable.
    EXPECT_THROW(doc.AppendChild(other), EXMLError) << "a document has one root";
    doc.SetDocumentElement(other);
    EXPECT_EQ(doc.XML(), "<OTHER/>");
    EXPECT_TRUE(root.ParentNode().IsNull());
    EXPECT_EQ(line.ParentNode(), root) << "the replaced root keeps its subtree";
}

TEST(XMLDocBuild, AppendInsertAndRemoveChildren) {
    TXMLDocument doc;
    TXMLElement lines = doc.CreateElement("LINES");
    doc.SetDocumentElement(lines);
    TXMLElement a = lines.AppendElement("A");
    TXMLElement c = lines.AppendElement("C");
    TXMLElement b = doc.CreateElement("B");
    EXPECT_EQ(lines.InsertBefore(b, c), b);
    // A null reference node means "at the end", so this call works like AppendChild.
    lines.InsertBefore(doc.CreateTextNode("t"), TXMLNode());
    EXPECT_EQ(doc.XML(), "<LINES><A/><B/><C/>t</LINES>");
    lines.InsertBefore(c, c);
    EXPECT_EQ(doc.XML(), "<LINES><A/><B/><C/>t</LINES>") << "inserting a node before itself moves nothing";
    lines.AppendChild(a);
    EXPECT_EQ(doc.XML(), "<LINES><B/><C/>t<A/></LINES>") << "appending moves a child already there";
    // Appending an element that stands elsewhere moves it: c leaves lines and becomes a child of
    // b, and it is not copied.
    b.AppendChild(c);
    EXPECT_EQ(doc.XML(), "<LINES><B><C/></B>t<A/></LINES>");
    TXMLNode removed = lines.RemoveChild(b);
    EXPECT_EQ(doc.XML(), "<LINES>t<A/></LINES>");
    EXPECT_TRUE(removed.ParentNode().IsNull());
    EXPECT_EQ(removed.XML(), "<B><C/></B>") << "a removed child stays usable";
    a.AppendChild(removed);
    EXPECT_EQ(doc.XML(), "<LINES>t<A><B><C/></B></A></LINES>");
    // By now c sits in b, b in a, and a in lines. So c is a descendant of lines but not its child,
    // and putting lines into c would close a ring.
    EXPECT_THROW(lines.RemoveChild(c), EXMLError) << "not a child of lines";
    EXPECT_THROW(lines.InsertBefore(doc.CreateElement("X"), c), EXMLError) << "reference is not a child";
    EXPECT_THROW(c.AppendChild(lines), EXMLError) << "an element cannot go into its own descendant";
    EXPECT_THROW(c.AppendChild(c), EXMLError);
    EXPECT_EQ(doc.XML(), "<LINES>t<A><B><C/></B></A></LINES>") << "refused moves change nothing";
    TXMLDocument other;
    EXPECT_THROW(lines.AppendChild(other.CreateElement("X")), EXMLError);
    EXPECT_THROW(doc.SetDocumentElement(other.CreateElement("X")), EXMLError);
}

TEST(XMLDocBuild, RootCanMoveBelowADetachedElement) {
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML("<TASK A=\"1\"/>"));
    TXMLElement wrapper = doc.CreateElement("WRAP");
    // The root is moved, which leaves the document without one until wrapper is set.
    wrapper.AppendChild(doc.DocumentElement());
    EXPECT_TRUE(doc.DocumentElement().IsNull());
    doc.SetDocumentElement(wrapper);
    EXPECT_EQ(doc.XML(), R"(<WRAP><TASK A="1"/></WRAP>)");
}

TEST(XMLDocBuild, DescendantOfTheRootBecomesTheRoot) {
    TXMLDocument doc = TXMLDocument::Parse("<ANSWER><RESULT ID=\"1\"><ROW/></RESULT><REST/></ANSWER>");
    TXMLElement old = doc.DocumentElement();
    TXMLElement result = old.FirstChildElement("RESULT");
    // The new root lies inside the old one. It has to be unlinked from ANSWER together with its
    // ROW before ANSWER is detached, or it would go away with the old tree.
    doc.SetDocumentElement(result);
    EXPECT_EQ(doc.XML(), R"(<RESULT ID="1"><ROW/></RESULT>)");
    EXPECT_TRUE(result.ParentNode().IsNull());
    EXPECT_EQ(old.XML(), "<ANSWER><REST/></ANSWER>") << "the old root is detached with what is left of it";
}

TEST(XMLDocBuild, ProfilesWithTextAndCDataNodes) {
    const String text = "<PROFILES><PROFILE>first<![CDATA[A=1\nB=<2>]]></PROFILE></PROFILES>";
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(text));
    const String loaded = doc.XML();
    EXPECT_EQ(loaded, text);
    TXMLElement root = doc.DocumentElement();
    TXMLElement profile = root.FirstChildElement();
    TXMLNode name = profile.FirstChild();
    TXMLNode settings = name.NextSibling();
    EXPECT_EQ(name.NodeType(), xml::ntText);
    EXPECT_EQ(settings.NodeType(), xml::ntCData);
    EXPECT_EQ(settings.NodeName(), "#cdata-section");
    EXPECT_EQ(name.Text(), "first");
    EXPECT_EQ(settings.Text(), "A=1\nB=<2>");
    // On a text or CDATA node SetText changes the content and keeps the kind of the node, so both
    // handles stay valid and the section is still written unescaped.
    name.SetText("renamed");
    settings.SetText("C=3");
    EXPECT_EQ(doc.XML(), "<PROFILES><PROFILE>renamed<![CDATA[C=3]]></PROFILE></PROFILES>");
    name.SetText("first");
    settings.SetText("A=1\nB=<2>");
    EXPECT_EQ(doc.XML(), loaded) << "renaming back gives the loaded text again";

    TXMLElement added = root.AppendElement("PROFILE");
    // SetText("") creates no node, so the CDATA section becomes the first child. Code that takes
    // the first child for the name has to check its NodeType.
    added.SetText("");
    added.AppendChild(doc.CreateCDATASection("X=1"));
    EXPECT_EQ(added.FirstChild().NodeType(), xml::ntCData) << "an empty name makes no text node";
    TXMLElement second = root.AppendElement("PROFILE");
    second.SetText("второй");
    second.AppendChild(doc.CreateCDATASection("Y=2"));
    EXPECT_EQ(doc.XML(),
              "<PROFILES><PROFILE>first<![CDATA[A=1\nB=<2>]]></PROFILE><PROFILE><![CDATA[X=1]]></PROFILE>"
              "<PROFILE>второй<![CDATA[Y=2]]></PROFILE></PROFILES>");
}

// ---------------------------------------------------------------------------------------------
// Cloning and lifetime

TEST(XMLDocClone, DeepCopyIntoAnotherDocument) {
    // Declared outside the block so that it outlives the source document; it is null until
    // ImportNode fills it.
    TXMLElement copy;
    TXMLDocument target;
    ASSERT_TRUE(target.LoadXML("<PL_DIRECTION/>"));
    {
        TXMLDocument source;
        ASSERT_TRUE(source.LoadXML(R"(<LINES A="1"><ROW ID="1">t<![CDATA[c]]></ROW><ROW ID="2"/></LINES>)"));
        copy = target.ImportNode(source.DocumentElement());
        EXPECT_TRUE(copy.ParentNode().IsNull()) << "a copy starts detached";
        EXPECT_EQ(copy.OwnerDocument(), target);
        source.DocumentElement().SetAttribute("A", "changed");
        source.DocumentElement().FirstChildElement().SetAttribute("ID", "99");
    }
    EXPECT_EQ(copy.XML(), R"(<LINES A="1"><ROW ID="1">t<![CDATA[c]]></ROW><ROW ID="2"/></LINES>)")
        << "the copy is independent of its source and outlives it";
    target.DocumentElement().AppendChild(copy);
    EXPECT_EQ(
        target.XML(),
        R"(<PL_DIRECTION><LINES A="1"><ROW ID="1">t<![CDATA[c]]></ROW><ROW ID="2"/></LINES></PL_DIRECTION>)");
    TXMLNode text = target.ImportNode(copy.FirstChildElement().FirstChild());
    EXPECT_EQ(text.NodeType(), xml::ntText);
    EXPECT_EQ(text.XML(), "t");
    // A copy is made even when the node already belongs to the target, so ImportNode cannot be
    // used to move a node.
    TXMLElement same = target.ImportNode(copy);
    EXPECT_NE(same, copy) << "importing into the own document copies too";
    EXPECT_EQ(same.XML(), copy.XML());
}

TEST(XMLDocLifetime, HandlesKeepTheirDocumentAlive) {
    TXMLElement row;
    TXMLNode text;
    {
        // The document handle goes out of scope with this block, and row and text are then the
        // only ones left. They keep the whole tree alive, not just their own nodes: the parent can
        // still be reached and changed.
        TXMLDocument doc = TXMLDocument::Parse("<ROWS><ROW ID=\"7\">seven</ROW></ROWS>");
        row = doc.DocumentElement().FirstChildElement();
        text = row.FirstChild();
    }
    EXPECT_EQ(row.GetAttribute("ID"), "7");
    EXPECT_EQ(text.Text(), "seven");
    EXPECT_EQ(row.ParentNode().TagName(), "ROWS");
    row.OwnerDocument().DocumentElement().SetAttribute("N", "1");
    EXPECT_EQ(row.OwnerDocument().XML(), R"(<ROWS N="1"><ROW ID="7">seven</ROW></ROWS>)");
}

TEST(XMLDocLifetime, ReloadKeepsHandlesToTheOldContent) {
    TXMLDocument doc = TXMLDocument::Parse("<REQUEST action=\"get_children\"/>");
    TXMLElement request = doc.DocumentElement();
    ASSERT_TRUE(doc.LoadXML("<ANSWER><NODE/></ANSWER>"));
    EXPECT_EQ(request.GetAttribute("action"), "get_children");
    EXPECT_TRUE(request.ParentNode().IsNull());
    EXPECT_EQ(doc.DocumentElement().TagName(), "ANSWER");
    // Copying a document handle does not copy the tree. An independent copy needs ImportNode, as
    // in DeepCopyIntoAnotherDocument.
    TXMLDocument alias = doc;
    EXPECT_EQ(alias, doc) << "copies of a document handle are the same document";
    alias.DocumentElement().SetAttribute("X", "1");
    EXPECT_EQ(doc.XML(), R"(<ANSWER X="1"><NODE/></ANSWER>)");
}

TEST(XMLDocLifetime, NullHandlesRaise) {
    TXMLElement none;
    TXMLNode nothing;
    EXPECT_TRUE(none.IsNull());
    EXPECT_FALSE(static_cast<bool>(nothing));
    // Null handles compare equal even when one is an element and the other a node.
    EXPECT_EQ(none, nothing);
    EXPECT_THROW(none.GetAttribute("A"), EXMLError);
    EXPECT_THROW(none.SetAttribute("A", "1"), EXMLError);
    EXPECT_THROW(none.XML(), EXMLError);
    EXPECT_THROW(nothing.NextSibling(), EXMLError);
    EXPECT_THROW(nothing.Text(), EXMLError);
    EXPECT_THROW(nothing.OwnerDocument(), EXMLError);
    TXMLDocument doc;
    TXMLElement e = doc.CreateElement("E");
    // Here the object is valid and the argument is null. That raises too, unlike the null
    // reference of InsertBefore, which has a meaning of its own.
    EXPECT_THROW(e.AppendChild(nothing), EXMLError);
    EXPECT_THROW(doc.SetDocumentElement(none), EXMLError);
    EXPECT_THROW(doc.ImportNode(nothing), EXMLError);
}

// ---------------------------------------------------------------------------------------------
// Depth: nothing walks the tree recursively

TEST(XMLDocDepth, DeeplyNestedDocument) {
    // A walk that called itself once for each level would need 200000 nested calls and could run
    // out of stack. Loading, writing, reading text, searching, importing and freeing the tree all
    // meet this depth here.
    const int depth = 200000;
    String text;
    for (int i = 0; i < depth; ++i) text += "<E>";
    text += "deep";
    for (int i = 0; i < depth; ++i) text += "</E>";
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(text));
    EXPECT_EQ(doc.XML(), text);
    EXPECT_EQ(doc.DocumentElement().Text(), "deep");
    // One less than the depth, because the search does not count the element it starts from.
    EXPECT_EQ(doc.DocumentElement().GetElementsByTagName("E").size(), static_cast<std::size_t>(depth - 1));
    TXMLDocument copy;
    copy.SetDocumentElement(copy.ImportNode(doc.DocumentElement()));
    EXPECT_EQ(copy.XML(), text);
    // Cuts off the last "</E>", four bytes, so that only the outermost element stays open and the
    // failure comes after nearly the whole tree has been built.
    EXPECT_FALSE(doc.LoadXML(text.substr(0, text.size() - 4))) << "an unclosed deep tree fails cleanly";
}

}  // namespace
