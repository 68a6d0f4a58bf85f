// The rules of a store fetch at their edges: packet bounds of 64 bits, a fetch that names no
// field, the case of names, parameter types, and messages that echo what the request said.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"
#include "sample_server/SampleProviders.h"
#include "xml/XMLDoc.h"

namespace {

using rtl::Int64;
using rtl::Integer;
using rtl::String;
using sampletest::SampleServerTest;
using testing::HasSubstr;

// Sends hand-written DATASTORE requests to the sample server and checks the raw XML it answers, at
// the limits of what a fetch accepts. Requests that should succeed go through Answer, which parses
// the reply and expects a ROWS root; those that should fail go through ErrorCodeOf, which yields
// the error code and message. Expected counts and values are read from the server's own database
// by SQL, so they follow the sample data. The closing test calls EchoText directly, the function
// whose limit the message test relies on.
class SampleFetchRulesTest : public SampleServerTest {
protected:
    // The parsed answer of a request the server answers (a failed expectation otherwise).
    xml::TXMLDocument Answer(const String& Request) {
        xml::TXMLDocument doc;
        const String text = Server->Send(Request);
        // EXPECT and not ASSERT: googletest's ASSERT macros return without a value and so cannot
        // stand in a function that returns a document. After a failure the caller goes on with
        // whatever was parsed.
        EXPECT_TRUE(doc.LoadXML(text)) << text;
        EXPECT_EQ(doc.DocumentElement().TagName(), "ROWS") << text;
        return doc;
    }
    static Integer Rows(const xml::TXMLDocument& Answer) {
        Integer rows = 0;
        // Child nodes that are no elements, such as text between rows, are not counted.
        for (const xml::TXMLNode& n : Answer.DocumentElement().ChildNodes()) rows += n.IsElement() ? 1 : 0;
        return rows;
    }
};

String KfsrFetch(const String& Bounds) {
    // Bounds is pasted into the tag as text, which lets a test send numbers that no integer type
    // could hold.
    return "<DATASTORE action=\"fetch\" provider=\"KFSR\" " + Bounds + "><FIELD name=\"CODE\"/></DATASTORE>";
}

TEST_F(SampleFetchRulesTest, PacketBoundsAreSixtyFourBitAndOutOfRangeBoundsAreRefused) {
    const Int64 all = QueryInt("SELECT COUNT(*) FROM KFSR");
    // The first row has number 0, so from="1" leaves out one row. The values sit where narrow
    // arithmetic would break: 4294967296 cut to 32 bits is 0 and would return the first rows, and
    // the sum of from and packet in the last case does not fit into 64 bits.
    const struct {
        const char* Name;
        const char* Bounds;
        Integer Rows;  // -1: all rows
    } answered[] = {
        {"from at the 32-bit limit", R"(from="2147483647" packet="1")", 0},
        {"from past the 32-bit limit", R"(from="4294967296" packet="10")", 0},
        {"from at the 64-bit limit", R"(from="9223372036854775807" packet="1")", 0},
        {"packet at the 32-bit limit", R"(from="1" packet="2147483647")", static_cast<Integer>(all - 1)},
        {"packet at the 64-bit limit", R"(from="0" packet="9223372036854775807")", -1},
        {"both at the 64-bit limit", R"(from="9223372036854775807" packet="9223372036854775807")", 0},
    };
    for (const auto& c : answered) {
        SCOPED_TRACE(c.Name);
        const xml::TXMLDocument answer = Answer(KfsrFetch(c.Bounds));
        // RECORD_COUNT is the size of the whole result, whatever part of it the bounds select,
        // even when no row is returned.
        EXPECT_EQ(answer.DocumentElement().GetAttribute("RECORD_COUNT"), rtl::IntToStr(all));
        EXPECT_EQ(Rows(answer), c.Rows < 0 ? all : c.Rows);
    }
    // The first two are one past the largest 64-bit value, 9223372036854775807. The lowest 64-bit
    // packet fits the type but is still refused for being below -1.
    const struct {
        const char* Name;
        const char* Bounds;
    } refused[] = {
        {"from past the 64-bit limit", R"(from="9223372036854775808" packet="1")"},
        {"packet past the 64-bit limit", R"(from="0" packet="9223372036854775808")"},
        {"from far below", R"(from="-9223372036854775809" packet="1")"},
        {"negative from", R"(from="-1" packet="1")"},
        {"packet below -1", R"(from="0" packet="-9223372036854775808")"},
        {"from as a float", R"(from="1e3" packet="1")"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        String message;
        EXPECT_EQ(ErrorCodeOf(KfsrFetch(c.Bounds), &message), sample::seMalformedRequest);
        EXPECT_FALSE(message.empty());
    }
}

TEST_F(SampleFetchRulesTest, AFetchThatNamesNoFieldAnswersEveryFieldOfTheProvider) {
    const xml::TXMLDocument answer = Answer(
        R"(<DATASTORE action="fetch" provider="BUDGETMASK"><PARAM name="BUDGET_ID" type="2" value="1"/>)"
        R"(</DATASTORE>)");
    const std::vector<String> columns = Server->Database().Columns("BUDGETMASK");
    ASSERT_GE(columns.size(), 4u);
    // Ordered by ID, because the loop below steps through this result and the answer side by side
    // and compares them row for row.
    sample::TSqlStatement expected(Server->Database(),
                                   "SELECT * FROM BUDGETMASK WHERE BUDGET_ID = 1 ORDER BY ID");
    Integer rows = 0;
    for (const xml::TXMLNode& node : answer.DocumentElement().ChildNodes()) {
        const xml::TXMLElement row = node.AsElement();
        // Stops the test if the answer has more rows than the table; the Step after the loop
        // catches the opposite case.
        ASSERT_TRUE(expected.Step());
        std::vector<String> names;
        for (const xml::TXMLAttribute& a : row.Attributes()) names.push_back(a.Name);
        // Every column with a value, in the relation's order, with the database's value.
        std::vector<String> withValues;
        for (Integer c = 0; c < expected.ColumnCount(); ++c) {
            // A NULL column must have no attribute at all, not an empty one. Comparing the two
            // name lists checks this together with the order of the columns.
            if (expected.ColumnIsNull(c)) continue;
            withValues.push_back(columns[c]);
            EXPECT_EQ(row.GetAttribute(columns[c]), expected.ColumnText(c)) << columns[c];
        }
        EXPECT_EQ(names, withValues);
        ++rows;
    }
    EXPECT_FALSE(expected.Step());
    // Without this an empty answer to an empty query would pass, as the loop would have compared
    // nothing.
    EXPECT_GT(rows, 0);
}

TEST_F(SampleFetchRulesTest, ElementAndAttributeNamesAreExactAndParameterAndFieldNamesIgnoreCase) {
    // Names of the wire in another case: each refused, with what it is.
    const struct {
        const char* Name;
        const char* Request;
        Integer Code;
        // A piece of the request that the message has to repeat, so that the sender sees which
        // name was wrong.
        const char* Says;
    } refused[] = {
        {"element", R"(<datastore action="fetch" provider="KFSR"/>)", sample::seUnknownRequest, "datastore"},
        {"action attribute", R"(<DATASTORE ACTION="fetch" provider="KFSR"/>)", sample::seUnknownRequest,
         "DATASTORE"},
        {"action", R"(<DATASTORE action="FETCH" provider="KFSR"/>)", sample::seUnknownRequest, "FETCH"},
        {"provider", R"(<DATASTORE action="fetch" provider="kfsr"/>)", sample::seUnknownProvider, "kfsr"},
        {"bounds attribute", R"(<DATASTORE action="fetch" provider="KFSR" Packet="1"/>)",
         sample::seMalformedRequest, "Packet"},
        {"parameter element",
         R"(<DATASTORE action="fetch" provider="KFSR"><param name="BUDGET_ID" type="2" value="1"/></DATASTORE>)",
         sample::seMalformedRequest, "param"},
        {"parameter attribute",
         R"(<DATASTORE action="fetch" provider="KFSR"><PARAM NAME="BUDGET_ID" type="2" value="1"/></DATASTORE>)",
         sample::seMalformedRequest, "NAME"},
        {"field attribute",
         R"(<DATASTORE action="fetch" provider="KFSR"><FIELD name="CODE" Required="1"/></DATASTORE>)",
         sample::seMalformedRequest, "Required"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.Name);
        String message;
        EXPECT_EQ(ErrorCodeOf(c.Request, &message), c.Code);
        EXPECT_THAT(message, HasSubstr(c.Says));
    }
    // Parameter and field names in any case; the answer names the field as the request does.
    const xml::TXMLDocument answer =
        Answer(R"(<DATASTORE action="fetch" provider="KFSR">)"
               R"(<PARAM name="budget_id" type="2" value="2"/>)"
               R"(<FIELD name="Code" required="1"/><FIELD name="budget_ID"/></DATASTORE>)");
    // Shows that the lower-case parameter really filters: were it ignored, the count would be that
    // of the whole table.
    EXPECT_EQ(answer.DocumentElement().GetAttribute("RECORD_COUNT"),
              rtl::IntToStr(QueryInt("SELECT COUNT(*) FROM KFSR WHERE BUDGET_ID = 2")));
    for (const xml::TXMLNode& node : answer.DocumentElement().ChildNodes()) {
        // GetAttribute is asked for the spelling used in the request, so an answer under the
        // column's own spelling would fail.
        EXPECT_NE(node.AsElement().GetAttribute("Code"), "");
        EXPECT_EQ(node.AsElement().GetAttribute("budget_ID"), "2");
    }
}

TEST_F(SampleFetchRulesTest, AParameterOfAnUnknownTypeIsRefused) {
    const auto fetch = [](const String& Type) {
        return R"(<DATASTORE action="fetch" provider="KFSR"><PARAM name="BUDGET_ID" type=")" + Type +
               R"(" value="1"/><FIELD name="CODE"/></DATASTORE>)";
    };
    // 4294967296 is 2 to the power 32: cut to 32 bits it would become 0, which is a known type and
    // would be let through.
    for (const char* type : {"8", "-1", "99", "4294967296"}) {
        SCOPED_TRACE(type);
        String message;
        EXPECT_EQ(ErrorCodeOf(fetch(type), &message), sample::seBadParameter);
        EXPECT_THAT(message, HasSubstr("Неизвестный тип " + String(type) + " параметра BUDGET_ID"));
    }
    // Every type of the store is taken (the value then read as that type).
    for (const char* type : {"0", "1", "2", "7"}) {
        SCOPED_TRACE(type);
        EXPECT_EQ(ErrorCodeOf(fetch(type)), 0);
    }
}

TEST_F(SampleFetchRulesTest, MessagesCutWhatTheyEchoAndShowControlCharactersEscaped) {
    // 133120 characters, so a message that repeated the name in full would be far over the length
    // allowed below.
    const String longName(130 * 1024, 'K');
    String message;
    EXPECT_EQ(ErrorCodeOf(R"(<DATASTORE action="fetch" provider=")" + longName + R"("/>)", &message),
              sample::seUnknownProvider);
    EXPECT_LT(rtl::Length(message), 400);
    EXPECT_THAT(message, HasSubstr(String(sample::cEchoMaxChars, 'K') + "…»"));
    // A value with a tab and line breaks (the characters XML lets through), and a long one.
    const String value = "1\t\n2" + String(1000, '9');
    // Tab and line feed are sent as character references, because an XML parser turns the bare
    // characters in an attribute value into blanks and the server would never see them.
    EXPECT_EQ(
        ErrorCodeOf(R"(<DATASTORE action="fetch" provider="KFSR"><PARAM name="BUDGET_ID" type="2" value=")" +
                        rtl::StringReplace(rtl::StringReplace(value, "\t", "&#9;", {rtl::rfReplaceAll}), "\n",
                                           "&#10;", {rtl::rfReplaceAll}) +
                        R"("/></DATASTORE>)",
                    &message),
        sample::seBadParameter);
    // The doubled backslashes stand for a visible backslash and letter in the message, not for the
    // control characters themselves.
    EXPECT_THAT(message, HasSubstr("«1\\t\\n2999"));
    EXPECT_THAT(message, HasSubstr("…»"));
    EXPECT_LT(rtl::Length(message), 400);
}

TEST(EchoText, EscapesWhatDrivesATerminalAndCutsLongText) {
    // A limit of 0 means no cut. The limit counts characters and not bytes: five Cyrillic letters
    // take ten bytes and pass a limit of 5 whole. An escape is kept or dropped as one: after
    // "abcd" the four characters of \x1B would reach 8, over the limit of 6, so nothing of it is
    // shown. Bytes that are no valid UTF-8 are escaped one by one, while a valid control character
    // such as U+009B is shown by its code point.
    const struct {
        const char* Name;
        String Text;
        Integer MaxChars;
        String Echo;
    } cases[] = {
        {"plain Cyrillic", "Смета «2026»", 0, "Смета «2026»"},
        {"escape sequence", "bogus\x1b[2J\x1b]0;title\x07", 0, "bogus\\x1B[2J\\x1B]0;title\\x07"},
        {"line breaks and tabs", "a\nb\r\tc", 0, "a\\nb\\r\\tc"},
        {"delete and C1 controls",
         "x\x7f\xc2\x9b"
         "1m",
         0, "x\\x7F\\u009B1m"},
        {"direction overrides", "a\u202Eb\u2066c", 0, "a\\u202Eb\\u2066c"},
        {"invalid UTF-8", "\xff\xc3(\xed\xa0\x80", 0, "\\xFF\\xC3(\\xED\\xA0\\x80"},
        {"a backslash stays", "C:\\temp", 0, "C:\\temp"},
        {"cut after the limit", "абвгдеж", 5, "абвгд…"},
        {"at the limit: whole", "абвгд", 5, "абвгд"},
        {"an escape is not split", "abcd\x1b", 6, "abcd…"},
        {"the default limit", String(500, 'z'), sample::cEchoMaxChars,
         String(sample::cEchoMaxChars, 'z') + "…"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(sample::EchoText(c.Text, c.MaxChars), c.Echo);
    }
}

}  // namespace
