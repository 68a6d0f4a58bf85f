// A scripted application server for tests: an IServerTransport that answers from rules the test
// sets up and writes down every request it gets.
//
// Rules. A request is matched by its root element's name and its "action" attribute:
//  - store fetches (<DATASTORE action="fetch" provider="..">, see rilpack/Servintf.h) are answered
//    first by the provider's entry: its table (rows served by "from" and "packet", only the fields
//    the request lists, RECORD_COUNT the table's row count), its fixed answer text, or its error;
//  - other requests (and fetches of providers without an entry) by the rules added with On /
//    OnError, the latest first; a rule answered its Times answers (-1 without limit) stops
//    answering. Action "*" matches any action, "" a request without one.
// A request that no rule answers (text that is no XML included) is an unexpected request: the
// server records it in Unexpected() and raises EUnexpectedRequest naming it. The request is also
// recorded in Requests(). The package may catch that exception on its way (a store wraps it into
// its fetch error), so a test that wants to be sure checks that Unexpected() is empty at its end.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "rilpack/Servintf.h"

namespace testkit {

using rtl::Integer;
using rtl::String;

class EUnexpectedRequest : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

class ScriptedServer : public ril::IServerTransport {
public:
    // Computes an answer text from the parsed request.
    using TResponder = std::function<String(const xml::TXMLElement& Request)>;

    // A provider's rows: each row a list of field name and value text, in field order.
    class TTable {
    public:
        using TRow = std::vector<std::pair<String, String>>;
        TTable& AddRow(TRow Row) {
            FRows.push_back(std::move(Row));
            return *this;
        }
        void Clear() { FRows.clear(); }
        Integer RowCount() const { return static_cast<Integer>(FRows.size()); }
        // Extra attributes of the answer's ROWS element (besides RECORD_COUNT), e.g. FORWARD.
        TTable& SetHeader(const String& Name, const String& Value);
        // Unless switched off, the answer carries RECORD_COUNT.
        TTable& SetRecordCountHeader(bool Value) {
            FRecordCount = Value;
            return *this;
        }

    private:
        friend class ScriptedServer;
        std::vector<TRow> FRows;
        std::vector<std::pair<String, String>> FHeaders;
        bool FRecordCount = true;
    };

    // The provider's table (made empty on first use).
    TTable& Provider(const String& Name);
    // The provider's fetches are answered with this text, whatever they ask.
    void SetProviderAnswer(const String& Name, const String& Answer);
    // The provider's fetches are answered with an error answer.
    void SetProviderError(const String& Name, Integer Code, const String& Message);
    // Forgets the provider's entry.
    void RemoveProvider(const String& Name);

    void On(const String& Element, const String& Action, const String& Answer, Integer Times = -1);
    void On(const String& Element, const String& Action, TResponder Responder, Integer Times = -1);
    // Answers <ERROR code=".." message=".."/>.
    void OnError(const String& Element, const String& Action, Integer Code, const String& Message,
                 Integer Times = -1);
    void ClearRules();

    String Send(const String& Request) override;

    // Every request, as its text, in order.
    const std::vector<String>& Requests() const { return FRequests; }
    String LastRequest() const { return FRequests.empty() ? String() : FRequests.back(); }
    // Requests whose root element (and action, unless "*") match.
    std::vector<String> RequestsOf(const String& Element, const String& Action = "*") const;

    // A store fetch as the server received it.
    struct TFetchRequest {
        String Provider;
        std::map<String, String> Params;  // PARAM name -> value
        std::vector<String> Fields;       // FIELD names in order
    };
    // The store fetches received, in order.
    std::vector<TFetchRequest> Fetches() const;
    // Their providers, in order.
    std::vector<String> FetchedProviders() const;
    // How many fetches of the provider were received.
    Integer FetchCount(const String& Provider) const;
    void ClearRequests() { FRequests.clear(); }
    // The unexpected requests, as their text.
    const std::vector<String>& Unexpected() const { return FUnexpected; }

    // The error answer text.
    static String ErrorAnswer(Integer Code, const String& Message);

private:
    struct TRule {
        String Element;
        String Action;
        TResponder Responder;
        Integer Times;
    };
    struct TProvider {
        std::unique_ptr<TTable> Table;
        bool HasAnswer = false;
        String Answer;
    };
    String ServeTable(const TTable& Table, const xml::TXMLElement& Request) const;
    [[noreturn]] void Unexpected(const String& Request, const String& Why);

    std::vector<TRule> FRules;
    std::map<String, TProvider> FProviders;
    std::vector<String> FRequests;
    std::vector<String> FUnexpected;
};

}  // namespace testkit
