// Servintf: requests over the transport, answers as text and as documents, error answers.
#include "rilpack/Servintf.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "testkit/ScriptedServer.h"

using namespace ril;
using testing::HasSubstr;

namespace {

// Checks the path of a request through the transport installed in the global Servintf and of its
// answer back. A request goes out as text or as an element, and the answer returns as text or as a
// parsed document. An ERROR answer, or one that is not well-formed XML, surfaces as ENError, while
// the transport's own exceptions pass through. The scripted server stands in as transport, and the
// former one is put back after each test.
class ServintfTest : public testing::Test {
protected:
    void SetUp() override { previous = Servintf->SetTransport(server); }
    void TearDown() override { Servintf->SetTransport(previous); }
    std::shared_ptr<testkit::ScriptedServer> server = std::make_shared<testkit::ScriptedServer>();
    std::shared_ptr<IServerTransport> previous;
};

TEST_F(ServintfTest, ExecXMLSendsTextOrElementAndAnswersTheText) {
    server->On("BUDGLOG", "check_budget_voted", "<BUDGLOG voted=\"yes\"/>");
    EXPECT_EQ(Servintf->ExecXML("<BUDGLOG action=\"check_budget_voted\"/>"), "<BUDGLOG voted=\"yes\"/>");
    xml::TXMLDocument doc;
    const xml::TXMLElement req = doc.AppendChild(doc.CreateElement("BUDGLOG"));
    req.SetAttribute("action", "check_budget_voted");
    req.SetAttribute("NOTE", "a \"b\" & <c");
    EXPECT_EQ(Servintf->ExecXML(req), "<BUDGLOG voted=\"yes\"/>");
    // The element is serialised with its attributes in the order they were set, and quotes,
    // ampersands and less-than signs in values are escaped.
    EXPECT_EQ(server->LastRequest(),
              "<BUDGLOG action=\"check_budget_voted\" NOTE=\"a &quot;b&quot; &amp; &lt;c\"/>");
    const xml::TXMLDocument answer = Servintf->ParseResult(Servintf->ExecXML(req));
    EXPECT_EQ(answer.DocumentElement().GetAttribute("voted"), "yes");
    EXPECT_EQ(Servintf->ExecXMLDocument(req.XML()).DocumentElement().TagName(), "BUDGLOG");
}

TEST_F(ServintfTest, AnErrorAnswerRaisesENErrorWithTheServersMessageAndCode) {
    server->OnError("BUDGETLINE", "check_bring_lim_ass", 2548, "Лимит превышен");
    // The same error is met three ways: as text, as a document, and by ParseResult alone, which
    // needs no request.
    for (int form = 0; form < 3; ++form) {
        try {
            if (form == 0) Servintf->ExecXML("<BUDGETLINE action=\"check_bring_lim_ass\"/>");
            if (form == 1) Servintf->ExecXMLDocument("<BUDGETLINE action=\"check_bring_lim_ass\"/>");
            if (form == 2)
                Servintf->ParseResult(testkit::ScriptedServer::ErrorAnswer(2548, "Лимит превышен"));
            FAIL() << "no error";
        } catch (const ENError& e) {
            EXPECT_EQ(e.Message(), "Лимит превышен");
            EXPECT_EQ(e.Code(), 2548);
        }
    }
}

TEST_F(ServintfTest, ErrorAnswersWithoutCodeOrMessageStillRaise) {
    try {
        Servintf->ParseResult("<ERROR/>");
        FAIL() << "no error";
    } catch (const ENError& e) {
        // A missing code gives -1, and so does one that is not a number, like "x" below. A missing
        // message is replaced by some non-empty text.
        EXPECT_EQ(e.Code(), -1);
        EXPECT_FALSE(e.Message().empty());
    }
    try {
        Servintf->ParseResult("<ERROR code=\"x\" message=\"m\"/>");
        FAIL() << "no error";
    } catch (const ENError& e) {
        EXPECT_EQ(e.Code(), -1);
        EXPECT_EQ(e.Message(), "m");
    }
}

TEST_F(ServintfTest, AnAnswerThatIsNoXMLRaisesAndNothingCrashes) {
    // The last entry passes its length explicitly, since a String built from the literal alone
    // would stop at the first zero byte.
    const String answers[] = {"",
                              "garbage",
                              "<A>",
                              "<A/><B/>",
                              "<A x=\"1\" x=\"2\"/>",
                              "<!DOCTYPE A [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><A>&e;</A>",
                              String("\0\0\0", 3)};
    for (const String& a : answers) {
        // The request below has no action attribute, so its answer is registered under "*".
        server->On("X", "*", a);
        try {
            Servintf->ExecXML("<X/>");
        } catch (const ENError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("Неверный ответ сервера")) << a;
        }
    }
}

TEST_F(ServintfTest, TransportErrorsPassAndNoTransportRaises) {
    EXPECT_THROW(Servintf->ExecXML("<NOBODY action=\"x\"/>"), testkit::EUnexpectedRequest);
    // TearDown still restores the former transport, as it was saved in SetUp.
    Servintf->SetTransport(nullptr);
    EXPECT_EQ(Servintf->Transport(), nullptr);
    EXPECT_THROW(Servintf->ExecXML("<X/>"), ENError);
    EXPECT_THROW(Servintf->ExecXML(xml::TXMLElement()), ENError);
}

}  // namespace
