// The scripted server itself: rule matching, limits, recording and unexpected requests.
#include "testkit/ScriptedServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testkit::ScriptedServer;

namespace {

TEST(ScriptedServer, AnswersByElementAndActionLatestRuleFirst) {
    ScriptedServer s;
    s.On("ORG", "get_org_code", "<ORG CODE=\"1\"/>");
    // The limit of 1 lets this rule answer once and then drop out, which uncovers the older exact
    // rule beneath it.
    s.On("ORG", "*", "<ORG ANY=\"1\"/>", 1);
    s.On("ORG", "", "<ORG NOACTION=\"1\"/>");
    // The newest rule does not fit this request, so the next newest, the wildcard, answers
    // although an older rule names the action exactly.
    EXPECT_EQ(s.Send("<ORG action=\"get_org_code\"/>"), "<ORG ANY=\"1\"/>");
    EXPECT_EQ(s.Send("<ORG action=\"get_org_code\"/>"), "<ORG CODE=\"1\"/>");  // the "*" rule is used up
    EXPECT_EQ(s.Send("<ORG/>"), "<ORG NOACTION=\"1\"/>");
    s.On("ORG", "x", [](const xml::TXMLElement& r) { return "<R ID=\"" + r.GetAttribute("ID") + "\"/>"; });
    EXPECT_EQ(s.Send("<ORG action=\"x\" ID=\"42\"/>"), "<R ID=\"42\"/>");
    EXPECT_EQ(s.Requests().size(), 4u);
    // Recording does not depend on which rule replied: the wildcard and the exact rule each
    // answered one of these two.
    EXPECT_EQ(s.RequestsOf("ORG", "get_org_code").size(), 2u);
    EXPECT_EQ(s.RequestsOf("ORG").size(), 4u);
    EXPECT_TRUE(s.Unexpected().empty());
}

TEST(ScriptedServer, UnexpectedRequestsRaiseAndAreRecorded) {
    ScriptedServer s;
    s.On("ORG", "a", "<OK/>");
    // Four ways to miss: an action without a rule, an element without a rule, text that does not
    // parse, and a fetch from a provider that was not registered.
    const std::string requests[] = {"<ORG action=\"b\"/>", "<BANK action=\"a\"/>", "not xml",
                                    "<DATASTORE action=\"fetch\" provider=\"P\"/>"};
    for (const auto& r : requests) {
        // A plain try block is used so that the message can be inspected; it has to quote the
        // request for a failing test to be readable.
        try {
            s.Send(r);
            ADD_FAILURE() << r;
        } catch (const testkit::EUnexpectedRequest& e) {
            EXPECT_THAT(e.Message(), HasSubstr(r));
        }
    }
    EXPECT_THAT(s.Unexpected(), ElementsAre(requests[0], requests[1], requests[2], requests[3]));
    // A refused request still counts as received, so it appears in both lists.
    EXPECT_EQ(s.Requests().size(), 4u);
}

TEST(ScriptedServer, ReadsBackTheStoreFetchesItReceived) {
    ScriptedServer s;
    s.Provider("P");
    s.Provider("Q");
    s.On("ORG", "*", "<OK/>");
    s.Send(
        "<DATASTORE action=\"fetch\" provider=\"P\"><PARAM name=\"BUDGET_ID\" type=\"2\" value=\"77\"/>"
        "<PARAM name=\"NOTE\" type=\"0\" value=\"a &amp; b\"/><FIELD name=\"ID\"/><FIELD name=\"CODE\" "
        "required=\"1\"/></DATASTORE>");
    s.Send("<ORG action=\"fetch\" provider=\"P\"/>");  // not a store fetch
    EXPECT_THROW(s.Send("not xml"), testkit::EUnexpectedRequest);
    s.Send("<DATASTORE action=\"fetch\" provider=\"Q\"/>");
    s.Send("<DATASTORE action=\"fetch\" provider=\"P\" from=\"5\"/>");
    const auto fetches = s.Fetches();
    // Stops the test here on a wrong count, since the lines below index into the vector.
    ASSERT_EQ(fetches.size(), 3u);
    EXPECT_EQ(fetches[0].Provider, "P");
    // Values come back with entities decoded, so "a &amp; b" in the request reads as "a & b", and
    // the type attribute is not part of the result.
    EXPECT_EQ(fetches[0].Params,
              (std::map<std::string, std::string>{{"BUDGET_ID", "77"}, {"NOTE", "a & b"}}));
    EXPECT_THAT(fetches[0].Fields, ElementsAre("ID", "CODE"));
    EXPECT_TRUE(fetches[1].Params.empty());
    EXPECT_TRUE(fetches[1].Fields.empty());
    EXPECT_THAT(s.FetchedProviders(), ElementsAre("P", "Q", "P"));
    // The later fetch with from="5" counts as well, so reading one store in packets raises the
    // count with each packet.
    EXPECT_EQ(s.FetchCount("P"), 2);
    EXPECT_EQ(s.FetchCount("Q"), 1);
    EXPECT_EQ(s.FetchCount("p"), 0);
    s.ClearRequests();
    EXPECT_TRUE(s.Fetches().empty());
}

TEST(ScriptedServer, ServesProviderTablesByPacketAndFields) {
    ScriptedServer s;
    auto& t = s.Provider("P");
    // Rows get the IDs 0 to 4, and the ampersand in each name shows that replies are escaped.
    for (int i = 0; i < 5; ++i) t.AddRow({{"ID", std::to_string(i)}, {"NAME", "n&" + std::to_string(i)}});
    // The offset is zero-based: from 3 leaves rows 3 and 4, fewer than the packet of 10.
    // RECORD_COUNT stays at the full 5 whatever the packet holds.
    EXPECT_EQ(
        s.Send("<DATASTORE action=\"fetch\" provider=\"P\" from=\"3\" packet=\"10\"/>"),
        "<ROWS RECORD_COUNT=\"5\"><ROW ID=\"3\" NAME=\"n&amp;3\"/><ROW ID=\"4\" NAME=\"n&amp;4\"/></ROWS>");
    // A field list narrows the attributes of each row, so NAME is left out here.
    EXPECT_EQ(s.Send("<DATASTORE action=\"fetch\" provider=\"P\" from=\"1\" packet=\"1\"><FIELD "
                     "name=\"ID\"/></DATASTORE>"),
              "<ROWS RECORD_COUNT=\"5\"><ROW ID=\"1\"/></ROWS>");
    // A provider error travels as an ordinary reply and not as an exception, and it takes the
    // place of the rows still in the table.
    s.SetProviderError("P", 7, "нет");
    EXPECT_EQ(s.Send("<DATASTORE action=\"fetch\" provider=\"P\"/>"), "<ERROR code=\"7\" message=\"нет\"/>");
    s.RemoveProvider("P");
    EXPECT_THROW(s.Send("<DATASTORE action=\"fetch\" provider=\"P\"/>"), testkit::EUnexpectedRequest);
}

}  // namespace
