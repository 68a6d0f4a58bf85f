// Input that a server or a file may send on purpose or by accident: character references that name
// no character, and documents so deep that their indented form could outgrow memory.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <sstream>
#include <vector>

#include "xml/XMLDoc.h"

using rtl::String;
using xml::TXMLDocument;
using xml::TXMLElement;

namespace {

struct TBadReference {
    const char* Title;
    String Text;
    rtl::Int64 Offset;
    rtl::Integer Line;
    rtl::Integer LinePos;
};

TEST(XMLDocCharacterReferences, ReferencesToNoCharacterAreParseErrors) {
    const std::vector<TBadReference> cases = {
        {"zero in an attribute", "<A v=\"x&#0;y\"/>", 7, 1, 8},
        {"zero in text", "<A>x&#0;y</A>", 4, 1, 5},
        {"zero, hexadecimal, many digits", "<A v='&#x0000;'/>", 6, 1, 7},
        {"a high surrogate", "<A v=\"&#xD800;\"/>", 6, 1, 7},
        {"a low surrogate in text", "<A>\n<B>&#57343;</B></A>", 7, 2, 4},
        {"past the last code point", "<A v=\"&#x110000;\"/>", 6, 1, 7},
        {"a decimal that overflows", "<A v=\"&#99999999999;\"/>", 6, 1, 7},
        {"a hexadecimal that wraps to a letter", "<A>&#x100000041;</A>", 3, 1, 4},
        {"after Cyrillic on the line", "<Б в=\"ё\">ж&#0;</Б>", 14, 1, 11},
        {"in a nested element's second attribute", "<A><B x='1' y='&#xDFFF;'/></A>", 15, 1, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        TXMLDocument doc;
        EXPECT_FALSE(doc.LoadXML(c.Text));
        const xml::TXMLParseError& e = doc.ParseError();
        EXPECT_TRUE(e.Failed);
        EXPECT_EQ(e.Reason, "ссылка на недопустимый символ");
        EXPECT_EQ(e.Offset, c.Offset);
        EXPECT_EQ(e.Line, c.Line);
        EXPECT_EQ(e.LinePos, c.LinePos);
        EXPECT_TRUE(doc.DocumentElement().IsNull());
        EXPECT_THROW(TXMLDocument::Parse(c.Text), xml::EXMLError);
    }
}

// The parser may place an error at the end of a text one byte past it; the place reported is
// always inside the text or at its end.
TEST(XMLDocParseErrorPlace, NeverPastTheEndOfTheText) {
    const std::vector<TBadReference> cases = {
        {"an attribute name at the end", "<A A", 4, 1, 5},
        {"after a first line", "<A/>\n<B x", 9, 2, 5},
        {"after Cyrillic", "<Ё Ж", 6, 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        TXMLDocument doc;
        EXPECT_FALSE(doc.LoadXML(c.Text));
        EXPECT_EQ(doc.ParseError().Offset, c.Offset);
        EXPECT_EQ(doc.ParseError().Line, c.Line);
        EXPECT_EQ(doc.ParseError().LinePos, c.LinePos);
    }
}

struct TGoodReference {
    const char* Title;
    const char* Text;
    String Attribute;  // the value of attribute v of the root
    String Text_;      // the root's text
};

TEST(XMLDocCharacterReferences, EveryCharacterAndEveryLiteralStillReads) {
    const std::vector<TGoodReference> cases = {
        {"control characters the layer itself writes", "<A v='&#01;&#09;&#10;&#13;'>&#31;</A>", "\x01\t\n\r",
         "\x1F"},
        {"the last character before the surrogates", "<A v='&#xD7FF;'/>", "\xED\x9F\xBF", ""},
        {"the first after them", "<A v='&#xE000;'/>", "\xEE\x80\x80", ""},
        {"the last code point", "<A v='&#x10FFFF;'/>", "\xF4\x8F\xBF\xBF", ""},
        {"leading zeros", "<A v='&#00000065;'/>", "A", ""},
        {"references that are no references stay text", "<A v='&#; &#x; &#xZ1; &#X41; &#12'/>",
         "&#; &#x; &#xZ1; &#X41; &#12", ""},
        {"a zero reference inside CDATA is text", "<A><![CDATA[&#0;]]></A>", "", "&#0;"},
        {"a zero reference inside a comment is nothing", "<A><!-- &#0; --><B v='&#65;'/></A>", "", ""},
        {"a zero reference inside a processing instruction", "<?pi &#0;?><A>&#66;</A>", "", "B"},
        {"a quote inside the other quotes", "<A v=\"'&#0\" w='\"'>&#67;</A>", "'&#0", "C"},
        {"a greater-than sign inside a value", "<A v='>&#68;'/>", ">D", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        TXMLDocument doc;
        ASSERT_TRUE(doc.LoadXML(c.Text)) << doc.ParseError().Reason << " at " << doc.ParseError().Offset;
        EXPECT_EQ(doc.DocumentElement().GetAttribute("v"), c.Attribute);
        EXPECT_EQ(doc.DocumentElement().Text(), c.Text_);
    }
}

// ---------------------------------------------------------------------------------------------
// The indented form

String Nested(int depth, const String& leaf) {
    String text;
    for (int i = 0; i < depth; ++i) text += "<E>";
    text += leaf;
    for (int i = 0; i < depth; ++i) text += "</E>";
    return text;
}

TEST(XMLDocFormatted, IndentationStopsGrowingPastAFixedDepth) {
    // A document of depth d written with two blanks per level needs d*d bytes: 10^6 levels ask for
    // terabytes. Past its fixed depth the indentation stays as it is, so the form is linear.
    const int depth = 200000;
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(Nested(depth, "<L/>")));
    const String formatted = doc.FormattedXML();
    EXPECT_LT(formatted.size(), static_cast<std::size_t>(depth) * 2 * 80);
    std::size_t widest = 0, lines = 0;
    for (std::size_t start = 0, end = 0; start < formatted.size(); start = end + 1, ++lines) {
        end = formatted.find('\n', start);
        if (end == String::npos) end = formatted.size();
        widest = std::max(widest, formatted.find_first_not_of(' ', start) - start);
    }
    EXPECT_EQ(lines, static_cast<std::size_t>(depth) * 2 + 1);
    EXPECT_EQ(widest, 2u * 32) << "the deepest lines are indented as level 32";
    TXMLDocument back;
    ASSERT_TRUE(back.LoadXML(formatted));
    EXPECT_EQ(back.XML(), doc.XML()) << "the indented form still reads back as the document";
}

TEST(XMLDocFormatted, IndentationAtTheFixedDepth) {
    TXMLDocument doc;
    ASSERT_TRUE(doc.LoadXML(Nested(35, "t")));
    const String formatted = doc.FormattedXML();
    const String blanks(64, ' ');
    // Levels 31 to 34: 31 is indented by 62 blanks, 32 and deeper by 64.
    EXPECT_NE(
        formatted.find("\n" + String(62, ' ') + "<E>\n" + blanks + "<E>\n" + blanks + "<E>\n" + blanks +
                       "<E>t</E>\n" + blanks + "</E>\n" + blanks + "</E>\n" + String(62, ' ') + "</E>\n"),
        String::npos)
        << formatted;
}

// Below the fixed depth the indented form is the one pugixml writes, byte for byte: the layer's
// writer walks the tree itself only so that it can stop the indentation.
TEST(XMLDocFormatted, SameAsTheParserLibraryBelowTheFixedDepth) {
    const std::vector<String> cases = {
        R"(<A x="1"><B><C/><D>text</D></B><E>mixed<F/>content</E><G/></A>)",
        "<A>t<B><C/></B></A>",
        "<A><B><C/></B>t</A>",
        "<A><![CDATA[x]]>y]]></A>",
        "<A><![CDATA[]]><![CDATA[]]></A>",
        "<A><B/><![CDATA[c]]><C/></A>",
        "<A v='&#01;&#09;&#10;&#13;&lt;&gt;&amp;&quot;&apos;'>"
        "&#01;&#09;&#13;&lt;&gt;&amp;&quot;&apos;&#31;</A>",
        "<ОТВЕТ ИМЯ='ё'><СТРОКА>Январь</СТРОКА><П/></ОТВЕТ>",
        Nested(31, "<L a='1'/>"),
        Nested(33, ""),
    };
    for (const String& text : cases) {
        SCOPED_TRACE(text);
        TXMLDocument doc;
        ASSERT_TRUE(doc.LoadXML(text));
        pugi::xml_document reference;
        ASSERT_TRUE(reference.load_string(text.c_str()));
        std::ostringstream out;
        reference.first_child().print(out, "  ", pugi::format_indent);
        String expected = out.str();
        expected.pop_back();  // the library ends with a line break; the layer does not
        EXPECT_EQ(doc.FormattedXML(), expected);
    }
}

TEST(XMLDocFormatted, TextNodesKeepTheirOwnLineBreaks) {
    TXMLDocument doc;
    EXPECT_EQ(doc.CreateTextNode("line\n").FormattedXML(), "line\n");
    EXPECT_EQ(doc.CreateTextNode("a&b").FormattedXML(), "a&amp;b");
    EXPECT_EQ(doc.CreateElement("E").FormattedXML(), "<E />");
}

}  // namespace
