// A data store's fetch answers: any text the server sends either becomes the store's rows or is
// refused with ENError, leaving the store as it was; texts read are valid UTF-8 when the answer is;
// and the plain form's one-pass reader and the general reader through the XML layer agree on every
// answer.
#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "rilpack/NDataStore.h"
#include "rilpack/NError.h"
#include "rilpack/Servintf.h"

namespace {

// Answers every request with the same text.
class TAnswerServer : public ril::IServerTransport {
public:
    std::string Answer;
    rtl::String Send(const rtl::String&) override { return Answer; }
};

// A store with a field of every type, which has fetched one known row.
std::unique_ptr<ril::TNDataStore> NewStore(TAnswerServer& server) {
    auto store = std::make_unique<ril::TNDataStore>();
    store->SetName("FUZZ");
    store->SetProviderName("FUZZ_PROV");
    store->AddFieldDef("ID", ril::ndtLargeInt).SetFetchRequired(true);
    store->AddFieldDef("N", ril::ndtInteger);
    store->AddFieldDef("CODE", ril::ndtString, 4);
    store->AddFieldDef("NAME", ril::ndtString, 255);
    store->AddFieldDef("AMOUNT", ril::ndtCurrency);
    store->AddFieldDef("SUM", ril::ndtBCD);
    store->AddFieldDef("DATA", ril::ndtBinary);
    store->AddFieldDef("DATE", ril::ndtDateTime);
    store->AddFieldDef("NOTE", ril::ndtMemo);
    store->AddHeaderDef("RECORD_COUNT", ril::ndtLargeInt);
    store->AddHeaderDef("FORWARD", ril::ndtString);
    server.Answer =
        "<ROWS RECORD_COUNT=\"1\"><ROW ID=\"1\" CODE=\"0101\" AMOUNT=\"1.5\" DATE=\"2024-03-05\"/></ROWS>";
    store->SetActive(true);
    return store;
}

// What a fetch of the answer left: the rows and headers, or the failure's code.
struct TOutcome {
    bool Failed = false;
    rtl::Integer Code = 0;
    std::string Rows;
    std::string Headers;
};

TOutcome Fetch(TAnswerServer& server, const std::string& answer) {
    const std::unique_ptr<ril::TNDataStore> store = NewStore(server);
    const std::string before = store->GetXMLData();
    server.Answer = answer;
    TOutcome outcome;
    try {
        store->Refetch();
    } catch (const ril::ENError& e) {
        outcome.Failed = true;
        outcome.Code = e.Code();
        FUZZ_CHECK(store->GetXMLData() == before, "a failed fetch changed the rows: " + e.Message());
        FUZZ_CHECK(store->Active(), "a failed fetch closed the store");
        return outcome;
    }
    // Character references decode only to characters: valid UTF-8 in, valid UTF-8 texts out.
    if (fuzz::IsValidUtf8(answer))
        for (rtl::Integer row = 0; row < store->RowCount(); ++row)
            for (const char* field : {"CODE", "NAME", "NOTE"}) {
                const std::string value = store->GetAsString(row, store->FieldIndexByName(field));
                FUZZ_CHECK(fuzz::IsValidUtf8(value), std::string(field) + "=" + value);
            }
    outcome.Rows = store->GetXMLData();
    outcome.Headers = rtl::VarToStr(store->GetHeaderValue("RECORD_COUNT")) + "|" +
                      rtl::VarToStr(store->GetHeaderValue("FORWARD"));
    // The rows read are the store's rows: their XML form reads back.
    xml::TXMLDocument rows;
    FUZZ_CHECK(rows.LoadXML("<ROWS>" + outcome.Rows + "</ROWS>"), "the rows read do not write back as XML");
    return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
    const auto server = std::make_shared<TAnswerServer>();
    const auto previous = ril::Servintf->SetTransport(server);
    const std::string answer = fuzz::Text(Data, Size);
    const TOutcome plain = Fetch(*server, answer);
    // A comment in front keeps the answer's meaning but takes it out of the plain form, so the
    // general reader reads it. (A byte order mark counts only at the very start: such answers are
    // read by the general reader anyway.)
    if (answer.compare(0, 3, "\xEF\xBB\xBF") != 0) {
        const TOutcome general = Fetch(*server, "<!---->" + answer);
        FUZZ_CHECK(plain.Failed == general.Failed,
                   plain.Failed ? "only the plain reader refused it" : "only the general reader refused it");
        FUZZ_CHECK(plain.Code == general.Code,
                   std::to_string(plain.Code) + " " + std::to_string(general.Code));
        FUZZ_CHECK(plain.Rows == general.Rows, "plain:\n" + plain.Rows + "\ngeneral:\n" + general.Rows);
        FUZZ_CHECK(plain.Headers == general.Headers, plain.Headers + " / " + general.Headers);
    }
    ril::Servintf->SetTransport(previous);
    return 0;
}
