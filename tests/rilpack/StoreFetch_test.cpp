// TNDataStore fetching through Servintf from the scripted server: the request it sends, packets and
// headers, indexes across fetches, and every way an answer can be wrong.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "rilpack/NDataStore.h"
#include "rilpack/Servintf.h"
#include "rtl/SysUtils.h"
#include "testkit/ScriptedServer.h"

using namespace ril;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// Puts a scripted server behind the global Servintf and gives each test a closed store on provider
// KFSR_PROV. SetUp declares the fields, headers and parameters and fills the provider's table; a
// test then opens the store with SetActive, which sends the request and reads the answer into
// rows. Tests address fields and parameters by position: fields 0 to 3 are ID, CODE, NAME and
// AMOUNT, parameters 0 and 1 are BUDGET_ID and ID_LIST. A new definition therefore belongs at the
// end, and it also changes the request texts compared below.
class FetchTest : public testing::Test {
protected:
    void SetUp() override {
        server = std::make_shared<testkit::ScriptedServer>();
        previous = Servintf->SetTransport(server);
        store = std::make_unique<TNDataStore>();
        store->SetName("KFSR");
        store->SetProviderName("KFSR_PROV");
        // ID is the one required field, so a row without CODE, NAME or AMOUNT is accepted while a
        // row without ID makes the whole answer fail.
        store->AddFieldDef("ID", ndtLargeInt).SetFetchRequired(true);
        store->AddFieldDef("CODE", ndtString, 4);
        store->AddFieldDef("NAME", ndtString, 255);
        store->AddFieldDef("AMOUNT", ndtCurrency);
        store->AddHeaderDef("RECORD_COUNT", ndtLargeInt);
        store->Params().Add("BUDGET_ID", ndtLargeInt);
        store->Params().Add("ID_LIST", ndtString);
        table = &server->Provider("KFSR_PROV");
        // CODE repeats and does not follow ID: 100 + i % 3 gives 0101, 0102, 0100, 0101, 0102 for
        // IDs 1 to 5. The index test needs both the ties and the disorder.
        for (int i = 1; i <= 5; ++i)
            table->AddRow({{"ID", rtl::IntToStr(i)},
                           {"CODE", rtl::Format("%.4d", 100 + i % 3)},
                           {"NAME", "Раздел " + rtl::IntToStr(i)},
                           {"AMOUNT", rtl::IntToStr(i) + ".5"}});
    }
    void TearDown() override {
        // The store goes first, while its transport is still in place; the previous transport
        // comes back last, because Servintf is shared by the tests of this program. A request the
        // server did not expect fails the test here, even if the test body passed.
        store.reset();
        EXPECT_TRUE(server->Unexpected().empty());
        Servintf->SetTransport(previous);
    }
    std::vector<String> Codes() const {
        std::vector<String> codes;
        for (Integer r = 0; r < store->RowCount(); ++r) codes.push_back(store->GetAsString(r, 0));
        return codes;
    }

    std::shared_ptr<testkit::ScriptedServer> server;
    std::shared_ptr<IServerTransport> previous;
    std::unique_ptr<TNDataStore> store;
    testkit::ScriptedServer::TTable* table = nullptr;
};

// One fetch with no packet size set asks for everything, packet -1 from row 0. The currency 5 put
// into BUDGET_ID is sent as plain "5" under the parameter's declared type, and the comma in
// ID_LIST goes through as text. Opening raises a single sdeChanged however many rows arrive, and
// closing drops the rows and the header values as well.
TEST_F(FetchTest, ActivatingFetchesAllRowsWithTheCurrentParameters) {
    store->Params()[0].SetAsCurrency(rtl::Currency(5));
    store->Params()[1].SetAsString("7,7");
    std::vector<Integer> codes;
    store->AddEvent([&](TNDataStore*, Integer code, const std::vector<Integer>&) { codes.push_back(code); });
    store->SetActive(true);
    EXPECT_TRUE(store->Active());
    EXPECT_EQ(
        server->LastRequest(),
        "<DATASTORE action=\"fetch\" provider=\"KFSR_PROV\" from=\"0\" packet=\"-1\">"
        "<PARAM name=\"BUDGET_ID\" type=\"2\" value=\"5\"/><PARAM name=\"ID_LIST\" type=\"0\" value=\"7,7\"/>"
        "<FIELD name=\"ID\" required=\"1\"/><FIELD name=\"CODE\"/><FIELD name=\"NAME\"/><FIELD "
        "name=\"AMOUNT\"/>"
        "</DATASTORE>");
    EXPECT_THAT(Codes(), ElementsAre("1", "2", "3", "4", "5"));
    EXPECT_EQ(store->GetAsString(2, 2), "Раздел 3");
    EXPECT_EQ(store->GetAsString(2, 3), "3.5");
    EXPECT_EQ(store->GetHeaderAsInt64("RECORD_COUNT"), 5);
    EXPECT_EQ(store->RecordCount(), 5);
    EXPECT_TRUE(store->AllFetched());
    EXPECT_THAT(codes, ElementsAre(sdeChanged));
    store->SetActive(false);
    EXPECT_EQ(store->RowCount(), 0);
    EXPECT_TRUE(store->GetHeaderValue("RECORD_COUNT").IsNull());
    // Destroyed here and not left to TearDown, since the listener writes to the local vector codes
    // and sdeDestroying has to arrive while that vector still exists.
    store.reset();
    EXPECT_THAT(codes, ElementsAre(sdeChanged, sdeChanged, sdeDestroying));
}

// An unused parameter or field and a client-only field all leave the request, but the fields keep
// their positions in the store: NAME is still column 2 and just reads as Null. BUDGET_ID, used but
// never given a value, is still sent, with an empty value.
TEST_F(FetchTest, ParametersAndFieldsThatAreNotUsedAreNotAsked) {
    store->Params()[1].SetUtilized(false);
    store->FieldDefs()[2].SetUtilized(false);
    store->FieldDefs()[3].SetClientOnly(true);
    store->SetActive(true);
    EXPECT_EQ(server->LastRequest(),
              "<DATASTORE action=\"fetch\" provider=\"KFSR_PROV\" from=\"0\" packet=\"-1\">"
              "<PARAM name=\"BUDGET_ID\" type=\"2\" value=\"\"/><FIELD name=\"ID\" required=\"1\"/>"
              "<FIELD name=\"CODE\"/></DATASTORE>");
    // The scripted server answers only the fields asked for.
    EXPECT_TRUE(store->GetItem(0, 2).IsNull());
    EXPECT_EQ(store->GetAsString(0, 1), "0101");
}

// With an empty provider name the store opens on its own, and a later call for a packet answers
// false instead of failing.
TEST_F(FetchTest, AStoreWithoutProviderOpensWithoutRequest) {
    store->SetProviderName("");
    store->SetActive(true);
    EXPECT_TRUE(store->Active());
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_FALSE(store->FetchNextPacket());
}

// Five rows in packets of 2 arrive as 2, 2 and 1. RowCount tells what is held and RecordCount what
// the server announced, so they differ (2 and 5) until the end. The header lets the store know
// that the third packet was the last.
TEST_F(FetchTest, PacketsComeOneByOneUntilTheLast) {
    store->SetPacketSize(2);
    TNIndexDef& idx = store->IndexDefs().Add("CODE;ID");
    store->SetActive(true);
    EXPECT_THAT(Codes(), ElementsAre("1", "2"));
    EXPECT_FALSE(store->AllFetched());
    EXPECT_EQ(store->RowCount(), 2);
    EXPECT_EQ(store->RecordCount(), 5);
    // After the first packet the index holds 0101 (ID 1) and 0102 (ID 2), so a search by CODE
    // alone, the first part of the key, finds position 1.
    EXPECT_EQ(idx.FindByKeyWithCheck({Variant("0102")}), 1);
    EXPECT_TRUE(store->FetchNextPacket(false));
    EXPECT_THAT(server->LastRequest(), HasSubstr("from=\"2\" packet=\"2\""));
    EXPECT_THAT(Codes(), ElementsAre("1", "2", "3", "4"));
    // The index takes the new rows: 0101 (ID 3) now comes first.
    EXPECT_EQ(store->GetAsString(idx.Get(0), 0), "3");
    EXPECT_TRUE(store->FetchNextPacket(false));
    EXPECT_TRUE(store->AllFetched());
    EXPECT_EQ(store->RowCount(), 5);
    EXPECT_EQ(store->RecordCount(), 5);
    // Once all rows are there, asking again must answer false without another request; the count
    // of requests before and after shows it.
    const std::size_t asked = server->Requests().size();
    EXPECT_FALSE(store->FetchNextPacket(false));
    EXPECT_EQ(server->Requests().size(), asked);
    std::vector<String> byIndex;
    for (Integer i = 0; i < idx.Count(); ++i) byIndex.push_back(store->GetAsString(idx.Get(i), 0));
    // Sorted by CODE and then ID: 0100 (3), 0101 (1, 4), 0102 (2, 5). The ID part decides the
    // order inside equal codes.
    EXPECT_THAT(byIndex, ElementsAre("3", "1", "4", "2", "5"));
}

// Fetching all continues after the rows already held, from 2 with packet -1, and does not load
// them twice. Refetch goes back to row 0 and to the store's own packet size, so of the now six
// rows only two are held again, while RecordCount already shows the new total.
TEST_F(FetchTest, FetchAllTakesTheRestAndRefetchStartsAgain) {
    store->SetPacketSize(2);
    store->SetActive(true);
    EXPECT_TRUE(store->FetchNextPacket(true));
    EXPECT_THAT(server->LastRequest(), HasSubstr("from=\"2\" packet=\"-1\""));
    EXPECT_EQ(store->RowCount(), 5);
    EXPECT_TRUE(store->AllFetched());
    table->AddRow({{"ID", "6"}});
    store->Refetch();
    EXPECT_THAT(server->LastRequest(), HasSubstr("from=\"0\" packet=\"2\""));
    EXPECT_THAT(Codes(), ElementsAre("1", "2"));
    EXPECT_EQ(store->RecordCount(), 6);
}

// Without the header a full first packet of 3 cannot show whether more rows follow, so AllFetched
// stays false and RecordCount can only give the 3 rows held. The next fetch brings the remaining
// two, and that ends the data.
TEST_F(FetchTest, WithoutRecordCountAShortPacketIsTheLast) {
    table->SetRecordCountHeader(false);
    store->SetPacketSize(3);
    store->SetActive(true);
    EXPECT_FALSE(store->AllFetched());
    EXPECT_EQ(store->RecordCount(), 3);
    EXPECT_TRUE(store->FetchNextPacket());
    EXPECT_EQ(store->RowCount(), 5);
    EXPECT_TRUE(store->AllFetched());
}

// OnBeforeFetch must still find the five old rows, which means that Refresh does not empty the
// store before it asks. Afterwards only the new row is left, so rows are replaced and not
// appended.
TEST_F(FetchTest, RefreshFetchesAgainReplacingTheRowsAndBeforeFetchSeesTheOldOnes) {
    store->SetActive(true);
    std::vector<Integer> seen;
    store->OnBeforeFetch = [&](TNDataStore* s) { seen.push_back(s->RowCount()); };
    table->Clear();
    table->AddRow({{"ID", "9"}, {"CODE", "0900"}});
    store->Refresh();
    EXPECT_THAT(seen, ElementsAre(5));
    EXPECT_THAT(Codes(), ElementsAre("9"));
    EXPECT_EQ(store->RecordCount(), 1);
}

// The text "12" becomes an Int64 because the header was declared ndtLargeInt, and the name is
// found regardless of case. After SetHeadersUtilized(false) a refetch leaves the header Null; the
// 12 from the earlier answer must not linger.
TEST_F(FetchTest, OtherHeaderValuesAreKept) {
    table->SetHeader("FORWARD", "12");
    store->AddHeaderDef("FORWARD", ndtLargeInt);
    store->SetActive(true);
    EXPECT_EQ(store->GetHeaderAsInt64("FORWARD"), 12);
    EXPECT_EQ(store->GetHeaderValue("forward").VarType(), rtl::varInt64);
    store->SetHeadersUtilized(false);
    store->Refetch();
    EXPECT_TRUE(store->GetHeaderValue("FORWARD").IsNull());
}

// Amounts as long as the type holds, in the answer's plain form: each reads exactly.
TEST_F(FetchTest, LongAmountsReadExactly) {
    // Currency is a 64-bit integer counting ten-thousandths, so 922337203685477.5807 is its
    // largest value, 9223372036854775807 units. A reader going through double would lose the last
    // digits. For 1.00005 the tie at 10000.5 units goes down to 10000, which prints as 1.
    const struct {
        const char* Title;
        const char* Text;
        const char* Read;
    } cases[] = {
        {"fourteen digits", "99999999999999.9999", "99999999999999.9999"},
        {"the largest amount", "922337203685477.5807", "922337203685477.5807"},
        {"the smallest amount", "-922337203685477.5808", "-922337203685477.5808"},
        {"leading zeros", "0000000000000000000000012.5", "12.5"},
        {"more decimals, rounded", "1.00005", "1"},
    };
    String answer = "<ROWS>";
    // Each row carries an ID only because that field is required; without it the answer would fail
    // before an amount could be compared.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        answer +=
            rtl::Format("<ROW ID=\"%d\" AMOUNT=\"%s\"/>", static_cast<Integer>(i + 1), String(cases[i].Text));
    server->SetProviderAnswer("KFSR_PROV", answer + "</ROWS>");
    store->SetActive(true);
    ASSERT_EQ(store->RowCount(), static_cast<Integer>(std::size(cases)));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].Title);
        EXPECT_EQ(store->GetAsString(static_cast<Integer>(i), 3), cases[i].Read);
    }
}

// Every bad answer fails with a clear ENError naming the store (and the field), and the store keeps
// the rows, headers and state it had.
struct BadAnswer {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters and digits.
    const char* Name;
    String Answer;
    std::vector<String> Message;  // parts the message must contain
    // -1 for a fault the client finds in the answer; for an ERROR answer, the code the server
    // sent.
    Integer Code;
};

class BadAnswerTest : public FetchTest, public testing::WithParamInterface<BadAnswer> {};

// Opens the store with a good answer, then makes the server give the bad one to Refetch and to
// Refresh, as both replace rows and either could lose the old ones. The rows are compared as one
// XML text taken before the failures, so a partly applied answer would show as a difference.
TEST_P(BadAnswerTest, FailsClearlyAndKeepsTheRows) {
    store->SetActive(true);
    const String before = store->GetXMLData();
    const std::size_t asked = server->Requests().size();
    server->SetProviderAnswer("KFSR_PROV", GetParam().Answer);
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                store->Refetch();
            else
                store->Refresh();
            // FAIL leaves the whole test, not just this attempt, so the checks after the loop run
            // only when both attempts threw.
            FAIL() << "no error";
        } catch (const ENError& e) {
            EXPECT_THAT(e.Message(), HasSubstr("\"KFSR\""));
            for (const String& part : GetParam().Message) EXPECT_THAT(e.Message(), HasSubstr(part));
            EXPECT_EQ(e.Code(), GetParam().Code);
        }
    }
    // Exactly one request for each attempt: a bad answer is not asked for again behind the
    // caller's back.
    EXPECT_EQ(server->Requests().size(), asked + 2);
    EXPECT_TRUE(store->Active());
    EXPECT_EQ(store->GetXMLData(), before);
    EXPECT_EQ(store->GetHeaderAsInt64("RECORD_COUNT"), 5);
    // A store that was not yet active stays inactive and empty.
    TNDataStore other;
    // This store declares neither CODE, NAME nor AMOUNT, so some answers fail here for another
    // reason than above, as an unknown field. That is why only the exception type is checked and
    // not the message.
    other.SetName("Other");
    other.SetProviderName("KFSR_PROV");
    other.AddFieldDef("ID", ndtLargeInt);
    other.AddHeaderDef("RECORD_COUNT", ndtLargeInt);
    EXPECT_THROW(other.SetActive(true), ENError);
    EXPECT_FALSE(other.Active());
    EXPECT_EQ(other.RowCount(), 0);
}

// Rows in messages count from 1, while byte positions count from 0 and point at the "&" of the
// reference: in ZeroCharacterReference the text up to and including NAME=" is 24 bytes long, so
// the "&" is byte 24. Changing the text before a reference means counting again. ServerError is
// the case whose code is not -1, as its code and message come from the server's own ERROR element.
INSTANTIATE_TEST_SUITE_P(
    Answers, BadAnswerTest,
    testing::Values(
        BadAnswer{"NotXML", "<ROWS><ROW ID=\"1\"></ROWS>", {"not valid XML"}, -1},
        BadAnswer{"Empty", "", {"not valid XML"}, -1},
        BadAnswer{"Garbage", "\x01\xff\xfe garbage", {"not valid XML"}, -1},
        BadAnswer{"WrongRoot", "<RESULT/>", {"<RESULT>"}, -1},
        BadAnswer{"WrongChild", "<ROWS><ROW ID=\"1\"/><LINE ID=\"2\"/></ROWS>", {"LINE"}, -1},
        BadAnswer{"TextInside", "<ROWS><ROW ID=\"1\"/>text</ROWS>", {"#text"}, -1},
        BadAnswer{"UnknownField", "<ROWS><ROW ID=\"1\" KOSGU=\"2\"/></ROWS>", {"\"KOSGU\""}, -1},
        BadAnswer{
            "BadNumber", "<ROWS><ROW ID=\"1\"/><ROW ID=\"два\"/></ROWS>", {"\"ID\"", "\"два\"", "row 2"}, -1},
        BadAnswer{
            "BadCurrency", "<ROWS><ROW ID=\"1\" AMOUNT=\"1,5\"/></ROWS>", {"\"AMOUNT\"", "\"1,5\""}, -1},
        BadAnswer{
            "MissingRequired", "<ROWS><ROW ID=\"1\"/><ROW CODE=\"0101\"/></ROWS>", {"\"ID\"", "row 2"}, -1},
        BadAnswer{"BadHeader", "<ROWS RECORD_COUNT=\"many\"><ROW ID=\"1\"/></ROWS>", {"RECORD_COUNT"}, -1},
        // An amount too long for 64 bits is no amount (and never overflows on the way).
        BadAnswer{"LongAmount",
                  "<ROWS><ROW ID=\"1\" AMOUNT=\"9999999999999999999\"/></ROWS>",
                  {"\"AMOUNT\"", "\"9999999999999999999\""},
                  -1},
        BadAnswer{"LongNegativeAmount",
                  "<ROWS><ROW ID=\"1\" AMOUNT=\"-99999999999999999999999.5\"/></ROWS>",
                  {"\"AMOUNT\""},
                  -1},
        // A character reference to no character is a parse error at its place, whichever reader
        // meets it.
        BadAnswer{"ZeroCharacterReference",
                  "<ROWS><ROW ID=\"1\" NAME=\"&#0;\"/></ROWS>",
                  {"not valid XML", "ссылка на недопустимый символ at byte 24"},
                  -1},
        BadAnswer{"SurrogateReference",
                  "<ROWS><ROW ID=\"1\" NAME='a&#xD800;'/></ROWS>",
                  {"not valid XML", "ссылка на недопустимый символ at byte 25"},
                  -1},
        BadAnswer{"HugeReference",
                  "<ROWS RECORD_COUNT=\"&#99999999999;\"><ROW ID=\"1\"/></ROWS>",
                  {"not valid XML", "ссылка на недопустимый символ at byte 20"},
                  -1},
        BadAnswer{"ReferenceInAnAnswerOfTheGeneralForm",
                  "<?xml version=\"1.0\"?><ROWS><!-- c --><ROW ID=\"1\" NAME=\"&#x110000;\"/></ROWS>",
                  {"not valid XML", "ссылка на недопустимый символ at byte 55"},
                  -1},
        BadAnswer{"Doctype",
                  "<!DOCTYPE ROWS [<!ENTITY x \"y\">]><ROWS><ROW ID=\"1\"/></ROWS>",
                  {"not valid XML", "(DTD)"},
                  -1},
        BadAnswer{"ServerError",
                  "<ERROR code=\"2529\" message=\"Провайдер KFSR_PROV не найден\"/>",
                  {"Провайдер KFSR_PROV не найден", "\"KFSR_PROV\""},
                  2529}),
    [](const testing::TestParamInfo<BadAnswer>& info) { return String(info.param.Name); });

TEST_F(FetchTest, AProviderTheServerDoesNotKnowFailsNamingStoreAndProvider) {
    store->SetProviderName("NO_SUCH");
    try {
        store->SetActive(true);
        FAIL() << "no error";
    } catch (const ENError& e) {
        EXPECT_THAT(e.Message(), HasSubstr("DataStore \"KFSR\""));
        EXPECT_THAT(e.Message(), HasSubstr("\"NO_SUCH\""));
    }
    EXPECT_FALSE(store->Active());
    // ASSERT and not EXPECT, because the next line reads element 0, which does not exist when the
    // list is empty.
    ASSERT_EQ(server->Unexpected().size(), 1u);
    EXPECT_THAT(server->Unexpected()[0], HasSubstr("provider=\"NO_SUCH\""));
    // The scripted server's record of the failure is checked here, not in TearDown.
    server = std::make_shared<testkit::ScriptedServer>();
}

// A missing transport has to be reported as ENError and leave the store closed, rather than open
// it with no rows as happens for a store without a provider.
TEST_F(FetchTest, WithoutTransportTheFetchFails) {
    Servintf->SetTransport(nullptr);
    EXPECT_THROW(store->SetActive(true), ENError);
    EXPECT_FALSE(store->Active());
    Servintf->SetTransport(server);
}

// EAbort is the silent cancel of the Delphi run-time library. It must reach the caller as itself,
// not wrapped in an ENError that would be shown as a failed fetch.
TEST_F(FetchTest, AbortPassesUnchanged) {
    store->OnBeforeFetch = [](TNDataStore*) { rtl::Abort(); };
    EXPECT_THROW(store->SetActive(true), rtl::EAbort);
    EXPECT_FALSE(store->Active());
}

// The new provider name takes effect with the next Refetch, without closing the store. The row of
// OTHER has just an ID, which is enough since no other field is required.
TEST_F(FetchTest, ProviderMayChangeWhileActive) {
    store->SetActive(true);
    server->Provider("OTHER").AddRow({{"ID", "77"}});
    store->SetProviderName("OTHER");
    store->Refetch();
    EXPECT_THAT(Codes(), ElementsAre("77"));
}

}  // namespace

namespace {

// An answer in the form servers send is read in one pass; any other form through the XML parser.
// Both must take the same rows, or fail alike. A leading comment sends a text the general way.
class AnswerFormsTest : public testing::Test {
protected:
    void SetUp() override { previous = Servintf->SetTransport(server); }
    void TearDown() override { Servintf->SetTransport(previous); }
    // The rows as XML text, or "error" when the fetch failed.
    String Fetch(const String& answer) {
        // A new store for each call, so that nothing read from one form of an answer can show up
        // in the result of the other.
        TNDataStore store;
        store.SetName("strForms");
        store.SetProviderName("P");
        // No field is required here, unlike in FetchTest, so cases may leave out ID and still give
        // a row.
        store.AddFieldDef("ID", ndtLargeInt);
        store.AddFieldDef("NAME", ndtString);
        store.AddFieldDef("AMOUNT", ndtCurrency);
        store.AddFieldDef("D", ndtDateTime);
        store.AddHeaderDef("RECORD_COUNT", ndtLargeInt);
        server->SetProviderAnswer("P", answer);
        try {
            store.SetActive(true);
        } catch (const ENError&) {
            // Only ENError counts as a failed fetch; another exception escapes and fails the test.
            // The message is dropped, so the two ways need to agree on failing, not on the
            // wording.
            return "error";
        }
        // The count is added because the rows alone do not show what was taken from RECORD_COUNT.
        return store.GetXMLData() + " count=" + rtl::IntToStr(store.RecordCount());
    }
    std::shared_ptr<testkit::ScriptedServer> server = std::make_shared<testkit::ScriptedServer>();
    std::shared_ptr<IServerTransport> previous;
};

TEST_F(AnswerFormsTest, BothWaysTakeTheSameValues) {
    struct Case {
        String Answer;
        // Empty means that the result itself is not fixed and only the agreement of the two ways
        // is checked.
        String Rows;  // expected result (of both ways)
    };
    const String none = " count=0";
    // Rows show the store's fields in declared order, with "" for what the answer left out. Some
    // rules fixed here: of a repeated attribute the last wins (ID 1, then 2, gives 2), a line
    // break \r\n becomes one space and not two, 1.23456 rounds to 1.2346, and 29 February is taken
    // for 2024 but refused for 2023.
    const Case cases[] = {
        {"<ROWS RECORD_COUNT=\"1\"><ROW ID=\"1\" NAME=\"a&amp;b&lt;c&gt;d&quot;e&apos;f\"/></ROWS>",
         "<ROWS><ROW ID=\"1\" NAME=\"a&amp;b&lt;c>d&quot;e'f\" AMOUNT=\"\" D=\"\"/></ROWS> count=1"},
        {"<ROWS><ROW ID='2' NAME='x \"y\"' AMOUNT = '1.5' /></ROWS>",
         "<ROWS><ROW ID=\"2\" NAME=\"x &quot;y&quot;\" AMOUNT=\"1.5\" D=\"\"/></ROWS> count=1"},
        {"<ROWS><ROW NAME=\"&#x41;&#1076;&#9;t\tu\r\nv\rw\nx\"/></ROWS>",
         // a character reference stays the character it names; blanks written as they are become spaces
         "<ROWS><ROW ID=\"\" NAME=\"Aд&#09;t u v w x\" AMOUNT=\"\" D=\"\"/></ROWS> count=1"},
        {"<ROWS><ROW NAME=\"Раздел 1 &amp; «кавычки»\" ID=\"-5\"/>\n  "
         "<ROW\nID=\"6\"\tD=\"2024-02-29\"/>\n</ROWS>\n",
         "<ROWS><ROW ID=\"-5\" NAME=\"Раздел 1 &amp; «кавычки»\" AMOUNT=\"\" D=\"\"/>"
         "<ROW ID=\"6\" NAME=\"\" AMOUNT=\"\" D=\"2024-02-29\"/></ROWS> count=2"},
        {"<ROWS><ROW ID=\"1\" ID=\"2\" AMOUNT=\"-0.0001\" D=\"2024-03-05T10:20:30\"/></ROWS>",
         "<ROWS><ROW ID=\"2\" NAME=\"\" AMOUNT=\"-0.0001\" D=\"2024-03-05T10:20:30\"/></ROWS> count=1"},
        {"<ROWS><ROW NAME=\"1 < 2 > 0\"/></ROWS>",
         "<ROWS><ROW ID=\"\" NAME=\"1 &lt; 2 > 0\" AMOUNT=\"\" D=\"\"/></ROWS> count=1"},
        {"<ROWS><ROW NAME=\"&unknown; &#0; &#xD800;\"/></ROWS>", ""},  // the parser decides, both ways alike
        {"<ROWS><ROW ID=\"1\"></ROW></ROWS>",
         "<ROWS><ROW ID=\"1\" NAME=\"\" AMOUNT=\"\" D=\"\"/></ROWS> count=1"},
        {"<ROWS/>", "<ROWS/>" + none},
        {"<ROWS RECORD_COUNT=\"0\"></ROWS >", "<ROWS/>" + none},
        {"<ROWS><ROW ID=\"1\"/>", "error"},
        {"<ROWS><ROW ID=\"1\"/></ROWS><ROWS/>", "error"},
        {"<ROWS><ROW ID=\"1\"/></ROWS>x", "error"},
        {"<ROWS><ROW ID=\"1\" NAME=\"x/></ROWS>", "error"},
        {"<ROWS><ROW ID=\"1\"NAME=\"x\"/></ROWS>", ""},
        {"<ROWS><ROW ID=\"2024-01-01\"/></ROWS>", "error"},
        {"<ROWS><ROW D=\"2023-02-29\"/></ROWS>", "error"},
        {"<ROWS><ROW AMOUNT=\"1.23456\"/></ROWS>",
         "<ROWS><ROW ID=\"\" NAME=\"\" AMOUNT=\"1.2346\" D=\"\"/></ROWS> count=1"},
        {"<ROWS><ROW ID=\"123456789012345678901\"/></ROWS>", "error"},
        {"<ROWS><ROWX ID=\"1\"/></ROWS>", "error"},
        {"<ROWSET/>", "error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Answer);
        const String plain = Fetch(c.Answer);
        // The comment changes only the way the text is read, not its content, so a difference
        // between the two results comes from the readers.
        const String general = Fetch("<!-- general -->" + c.Answer);
        EXPECT_EQ(plain, general) << c.Answer;
        if (!c.Rows.empty()) {
            EXPECT_EQ(plain, c.Rows) << c.Answer;
        }
    }
}

}  // namespace
