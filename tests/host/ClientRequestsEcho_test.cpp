// What the sample server's grant and price requests echo of a request in their error messages:
// the request's text escaped and cut, one line of readable length, whatever the request holds.
#include <gtest/gtest.h>

#include "SampleTestKit.h"
#include "sample_server/EchoText.h"

namespace {

using rtl::String;

class ClientRequestsEchoTest : public sampletest::SampleServerTest {
protected:
    // The message of the error answer to the request.
    String Message(const String& Request) const {
        const xml::TXMLDocument answer = xml::TXMLDocument::Parse(Server->Send(Request));
        EXPECT_EQ(answer.DocumentElement().TagName(), "ERROR");
        return answer.DocumentElement().GetAttribute("message");
    }
};

TEST_F(ClientRequestsEchoTest, EchoedValuesAreEscapedAndCut) {
    const String hostile = "A&#27;[31m&#10;B" + String(5000, 'x');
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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Title);
        const String message = Message(c.Request);
        EXPECT_NE(message.find(shown), String::npos) << message;
        EXPECT_LT(message.size(), 1000u);
        for (const char ch : message) EXPECT_GE(static_cast<unsigned char>(ch), ' ') << message;
    }
}

}  // namespace
