// What the sample server's request handlers echo of a request in their error messages: the
// request's text escaped and cut, one line of readable length, whatever the request holds.
#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "sample_server/EchoText.h"

namespace {

using rtl::String;

// Requests go straight to the server object, not through Servintf, so a refusal comes back as XML
// that can be taken apart instead of being raised as an ENError.
class SampleRequestsEchoTest : public sampletest::SampleServerTest {
protected:
    // The message of the error answer to the request.
    String Message(const String& Request) const {
        const xml::TXMLDocument answer = xml::TXMLDocument::Parse(Server->Send(Request));
        // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and this
        // method returns a String. After a mismatch the message is still read.
        EXPECT_EQ(answer.DocumentElement().TagName(), "ERROR");
        return answer.DocumentElement().GetAttribute("message");
    }
};

TEST_F(SampleRequestsEchoTest, EchoedValuesAreEscapedAndCut) {
    // The escape character and the line feed are written as character references, so the handler
    // sees the raw control characters once the XML is parsed. A literal line feed in an attribute
    // would be normalized to a blank.
    const String hostile = "A&#27;[31m&#10;B" + String(5000, 'x');
    // The same value as it stands after parsing, put through the function under which the
    // handlers' echo is expected to match exactly.
    const String shown = sample::EchoText("A\x1B[31m\nB" + String(5000, 'x'));
    const struct {
        const char* Title;
        String Request;
    } cases[] = {
        {"a reference", "<REFERENCE ref_name=\"" + hostile +
                            "\" action=\"get_purposefulgrant\" KCSR_CODE=\"1\" KVR_CODE=\"2\"/>"},
        {"a column", "<GOODS action=\"read_price\" FIELD_NAME=\"" + hostile + "\" FIELD_VALUE=\"1\"/>"},
        {"a price offered",
         "<GOODS action=\"read_price\" FIELD_NAME=\"ID\" FIELD_VALUE=\"1\" GOODS_PRICE=\"" + hostile +
             "\"/>"},
        {"a value of a number column",
         "<GOODS action=\"read_price\" FIELD_NAME=\"ID\" FIELD_VALUE=\"" + hostile + "\"/>"},
        {"a value of a price column",
         "<GOODS action=\"read_price\" FIELD_NAME=\"PRICE\" FIELD_VALUE=\"" + hostile + "\"/>"},
        {"a value found nowhere",
         "<GOODS action=\"read_price\" FIELD_NAME=\"CODE\" FIELD_VALUE=\"" + hostile + "\"/>"},
        {"an identifier",
         "<REFERENCE ref_name=\"GRANTINVESTMENTTYPE\" action=\"get_ftype_from_fsr\" FSR_ID=\"" + hostile +
             "\"/>"},
        {"another reference",
         "<REFERENCE ref_name=\"" + hostile + "\" action=\"get_ftype_from_fsr\" FSR_ID=\"1\"/>"},
        {"a code of no budget", "<AUBUCLARIFYNOTICE action=\"get_cr_data\" KESR_CODE=\"" + hostile +
                                    "\" BUDGET_ID=\"1\" PAYDOC_CLASS=\"1\" DOC_CLASS=\"1\"/>"},
        {"a certificate flag",
         "<AUBUCLARIFYNOTICE action=\"get_cr_data\" KESR_CODE=\"1\" BUDGET_ID=\"1\" "
         "PAYDOC_CLASS=\"1\" DOC_CLASS=\"1\" FOR_AUBUOPERATION_CERTIFICATE=\"" +
             hostile + "\"/>"},
        {"a category", "<EXPBUDGETTREE action=\"get_children\" GET_CATEGORY=\"" + hostile + "\"/>"},
        {"a key identifier of a budget line",
         "<BUDGETLINE action=\"check_bring_lim_ass\" ESTIMATE_ID=\"" + hostile + "\"/>"},
    };
    // The title goes into the trace because the cases share these checks. The two limits below
    // hold independently of what EchoText returns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        const String message = Message(c.Request);
        EXPECT_NE(message.find(shown), String::npos) << message;
        EXPECT_LT(message.size(), 1000u);
        // Without the cast a signed char would make the UTF-8 bytes of Russian text negative, and
        // they would fail against the blank (32). The escape character (27) and the line feed (10)
        // do fail.
        for (const char ch : message) EXPECT_GE(static_cast<unsigned char>(ch), ' ') << message;
    }
    // A name is echoed cut too.
    const String name = "A" + String(5000, 'x');
    // The long text is an attribute name here, so it has to be a valid XML name: plain letters,
    // with nothing to escape.
    const String message =
        Message("<BUDGETLINE action=\"check_bring_lim_ass\" " + name + "=\"1\" ESTIMATE_ID=\"1\"/>");
    EXPECT_NE(message.find(sample::EchoText(name)), String::npos) << message;
    EXPECT_LT(message.size(), 1000u);
}

}  // namespace
