/*
 * Plays the server for tests: it takes a request text, records it and returns an answer the test
 * has prepared. Send parses the request and tries a provider first when it is a DATASTORE fetch,
 * then the rules, and throws EUnexpectedRequest when neither fits. A provider answers with a fixed
 * text or with rows cut from its table. The query methods parse the recorded requests again at
 * each call, so they also cover requests that ended in an error.
 */
#include "testkit/ScriptedServer.h"

#include <algorithm>

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"

namespace testkit {

// Replaces the value in place when the name, compared exactly, is already there, so a name occurs
// once and the headers keep their first order.
ScriptedServer::TTable& ScriptedServer::TTable::SetHeader(const String& Name, const String& Value) {
    for (auto& h : FHeaders)
        if (h.first == Name) {
            h.second = Value;
            return *this;
        }
    FHeaders.emplace_back(Name, Value);
    return *this;
}

ScriptedServer::TTable& ScriptedServer::Provider(const String& Name) {
    TProvider& p = FProviders[Name];
    if (!p.Table) p.Table = std::make_unique<TTable>();
    // Turns a fixed answer or error off again. The table outlives SetProviderAnswer, so rows given
    // earlier are served once more.
    p.HasAnswer = false;
    return *p.Table;
}

void ScriptedServer::SetProviderAnswer(const String& Name, const String& Answer) {
    TProvider& p = FProviders[Name];
    p.HasAnswer = true;
    p.Answer = Answer;
}

void ScriptedServer::SetProviderError(const String& Name, Integer Code, const String& Message) {
    SetProviderAnswer(Name, ErrorAnswer(Code, Message));
}

void ScriptedServer::RemoveProvider(const String& Name) {
    FProviders.erase(Name);
}

void ScriptedServer::On(const String& Element, const String& Action, const String& Answer, Integer Times) {
    // The answer is captured by value, so the rule doesn't depend on the caller's string.
    On(
        Element, Action, [Answer](const xml::TXMLElement&) { return Answer; }, Times);
}

void ScriptedServer::On(const String& Element, const String& Action, TResponder Responder, Integer Times) {
    FRules.push_back(TRule{Element, Action, std::move(Responder), Times});
}

void ScriptedServer::OnError(const String& Element, const String& Action, Integer Code, const String& Message,
                             Integer Times) {
    On(Element, Action, ErrorAnswer(Code, Message), Times);
}

void ScriptedServer::ClearRules() {
    FRules.clear();
}

// The error is an ordinary answer text that Send returns, not an exception. Building it through
// the document leaves the escaping of the message to the XML code.
String ScriptedServer::ErrorAnswer(Integer Code, const String& Message) {
    xml::TXMLDocument doc;
    const xml::TXMLElement e = doc.AppendChild(doc.CreateElement("ERROR"));
    e.SetAttribute("code", rtl::IntToStr(Code));
    e.SetAttribute("message", Message);
    return doc.XML();
}

void ScriptedServer::Unexpected(const String& Request, const String& Why) {
    // Recorded before the throw, so the request stays on the list even if the calling code
    // swallows the exception.
    FUnexpected.push_back(Request);
    throw EUnexpectedRequest("ScriptedServer: unexpected request (" + Why + "): " + Request);
}

std::vector<String> ScriptedServer::RequestsOf(const String& Element, const String& Action) const {
    std::vector<String> result;
    for (const String& text : FRequests) {
        xml::TXMLDocument doc;
        // Send records texts before parsing them, so some may not be XML; they are passed over
        // here.
        if (!doc.LoadXML(text)) continue;
        const xml::TXMLElement root = doc.DocumentElement();
        if (root.TagName() == Element && (Action == "*" || root.GetAttribute("action") == Action))
            result.push_back(text);
    }
    return result;
}

std::vector<ScriptedServer::TFetchRequest> ScriptedServer::Fetches() const {
    std::vector<TFetchRequest> result;
    for (const String& text : FRequests) {
        xml::TXMLDocument doc;
        if (!doc.LoadXML(text)) continue;
        const xml::TXMLElement root = doc.DocumentElement();
        if (root.TagName() != "DATASTORE" || root.GetAttribute("action") != "fetch") continue;
        TFetchRequest f;
        f.Provider = root.GetAttribute("provider");
        // When a parameter name is repeated, the last value wins.
        for (const xml::TXMLElement& p : root.ChildElements("PARAM"))
            f.Params[p.GetAttribute("name")] = p.GetAttribute("value");
        for (const xml::TXMLElement& p : root.ChildElements("FIELD"))
            f.Fields.push_back(p.GetAttribute("name"));
        result.push_back(std::move(f));
    }
    return result;
}

std::vector<String> ScriptedServer::FetchedProviders() const {
    std::vector<String> result;
    for (const TFetchRequest& f : Fetches()) result.push_back(f.Provider);
    return result;
}

Integer ScriptedServer::FetchCount(const String& Provider) const {
    Integer n = 0;
    // Fetches answered with an error or refused as unexpected count too.
    for (const TFetchRequest& f : Fetches()) n += f.Provider == Provider ? 1 : 0;
    return n;
}

String ScriptedServer::ServeTable(const TTable& Table, const xml::TXMLElement& Request) const {
    Integer from = ril::GetIntAttr(Request, "from", 0);
    Integer packet = ril::GetIntAttr(Request, "packet", -1);
    if (from < 0) from = 0;
    std::vector<String> fields;
    for (const xml::TXMLElement& f : Request.ChildElements("FIELD")) fields.push_back(f.GetAttribute("name"));

    xml::TXMLDocument doc;
    const xml::TXMLElement rows = doc.AppendChild(doc.CreateElement("ROWS"));
    // The count is that of the whole table, not of the packet sent.
    if (Table.FRecordCount) rows.SetAttribute("RECORD_COUNT", rtl::IntToStr(Table.RowCount()));
    for (const auto& h : Table.FHeaders) rows.SetAttribute(h.first, h.second);
    const Integer total = Table.RowCount();
    // A negative packet means all the rest. With 4 rows, from 2 and packet 3, last is min(4, 5) =
    // 4 and rows 2 and 3 are sent; a from beyond the end gives a ROWS element without rows.
    const Integer last = packet < 0 ? total : std::min<Integer>(total, from + packet);
    for (Integer r = from; r < last; ++r) {
        const xml::TXMLElement row = rows.AppendElement("ROW");
        for (const auto& item : Table.FRows[static_cast<std::size_t>(r)]) {
            // No FIELD elements means every field. Names match ignoring case, but the answer keeps
            // the table's spelling.
            const bool wanted =
                fields.empty() || std::any_of(fields.begin(), fields.end(),
                                              [&](const String& f) { return rtl::SameText(f, item.first); });
            if (wanted) row.SetAttribute(item.first, item.second);
        }
    }
    return doc.XML();
}

String ScriptedServer::Send(const String& Request) {
    FRequests.push_back(Request);
    xml::TXMLDocument doc;
    if (!doc.LoadXML(Request)) Unexpected(Request, "not XML: " + doc.ParseError().Reason);
    const xml::TXMLElement root = doc.DocumentElement();
    const String element = root.TagName();
    const String action = root.GetAttribute("action");

    if (element == "DATASTORE" && action == "fetch") {
        const auto it = FProviders.find(root.GetAttribute("provider"));
        if (it != FProviders.end()) {
            if (it->second.HasAnswer) return it->second.Answer;
            if (it->second.Table) return ServeTable(*it->second.Table, root);
        }
    }
    // The newest rule is tried first, so a test can override an earlier one for a while. With an
    // unlimited rule A and then B with Times 2, B answers two requests and A the third. Times 0
    // marks a spent rule, a negative one never runs out.
    for (auto rule = FRules.rbegin(); rule != FRules.rend(); ++rule) {
        if (rule->Times == 0 || rule->Element != element) continue;
        if (rule->Action != "*" && rule->Action != action) continue;
        if (rule->Times > 0) --rule->Times;
        // Copied because the responder may itself add or clear rules, which would destroy the
        // stored one while it runs.
        const TResponder responder = rule->Responder;
        return responder(root);
    }
    if (element == "DATASTORE" && action == "fetch")
        Unexpected(Request, "no provider \"" + root.GetAttribute("provider") + "\"");
    Unexpected(Request, "no rule for " + element + (action.empty() ? String() : " " + action));
}

}  // namespace testkit
