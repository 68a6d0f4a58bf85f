/*
 * Answers whether limits or assignments have been brought to a budget-line key and whether the
 * session's budget has been voted. The line checks share one query builder, which turns the
 * request's attributes into conditions and then binds their values in the same order. The vote
 * check reads no key from the request and takes its budget from the server's session. A refused
 * request leaves by an exception, so a handler that returns has a complete answer.
 */
#include "sample_server/BudgetLineCheckHandlers.h"

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

// The columns a check may restrict, as the request names them; ids are bound as integers.
struct TKeyColumn {
    const char* Name;
    bool Id;
};
// A name listed here is both accepted from a request and written into the SQL, so it must be a
// column of BUDGETLINE_BROUGHT.
const TKeyColumn cKeyColumns[] = {
    {"BUDGET_ID", true},          {"ESTIMATE_ID", true}, {"RECIPIENT_ID", true}, {"KFSR_CODE", false},
    {"KCSR_CODE", false},         {"KVR_CODE", false},   {"KESR_CODE", false},   {"KADMR_CODE", false},
    {"KDF_CODE", false},          {"KDE_CODE", false},   {"KDR_CODE", false},    {"FSR_ID", true},
    {"PURPOSEFULGRANT_ID", true},
};

[[noreturn]] void Refuse(const xml::TXMLElement& Request, Integer Code, const String& Why) {
    throw ESampleServerError(Code, "Запрос " + Request.TagName() + " " + ril::GetStrAttr(Request, "action") +
                                       " к серверу примера: " + Why);
}

// The character test refuses other notations before the conversion. It does not look at the order
// of the characters, so "1-2" passes it and is left to TryStrToInt64.
Int64 DecimalId(const xml::TXMLElement& Request, const String& Name, const String& Text) {
    Int64 value = 0;
    const bool decimal = !Text.empty() && Text.find_first_not_of("-0123456789") == String::npos;
    if (!decimal || !rtl::TryStrToInt64(Text, value))
        Refuse(Request, seBadParameter,
               "атрибут " + Name + " должен быть целым числом, а не «" + EchoText(Text) + "»");
    return value;
}

// Whether a row of the kind ('LIM' or 'ASS') was brought to a key the request's key falls under.
// The statement's text is built only from the column list above; the request's values are bound.
bool Brought(const xml::TXMLElement& Request, TSampleDatabase& Database, const char* Kind) {
    String sql = "SELECT 1 FROM BUDGETLINE_BROUGHT WHERE KIND = ?1";
    struct TBinding {
        bool Id;
        Int64 IdValue;
        String Text;
    };
    // Entry i belongs to parameter ?(i + 2), because ?1 is the kind.
    std::vector<TBinding> bindings;
    bool estimate = false;
    for (const xml::TXMLAttribute& attribute : Request.Attributes()) {
        // The action selects the handler and is no key column; without this skip every request
        // that carries it would be refused below.
        if (attribute.Name == "action") continue;
        const TKeyColumn* column = nullptr;
        for (const TKeyColumn& c : cKeyColumns)
            if (attribute.Name == c.Name) column = &c;
        if (!column)
            Refuse(Request, seBadParameter,
                   "атрибут " + EchoText(attribute.Name) + " не входит в ключ бюджетной строки");
        estimate = estimate || attribute.Name == "ESTIMATE_ID";
        // Computed before the push, so the first key attribute gets ?2. ESTIMATE_ID="2"
        // KFSR_CODE="0102" gives a condition on ESTIMATE_ID with ?2 and one on KFSR_CODE with ?3.
        const String index = rtl::IntToStr(static_cast<Integer>(bindings.size()) + 2);
        sql += " AND (" + QuoteIdent(column->Name) + " IS NULL OR " + QuoteIdent(column->Name) + " = ?" +
               index + ")";
        bindings.push_back({column->Id, column->Id ? DecimalId(Request, attribute.Name, attribute.Value) : 0,
                            attribute.Value});
    }
    // Tested after the loop, since the attributes may come in any order.
    if (!estimate) Refuse(Request, seMalformedRequest, "нет атрибута ESTIMATE_ID");
    TSqlStatement rows(Database, sql + " LIMIT 1");
    rows.BindText(1, Kind);
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const Integer index = static_cast<Integer>(i) + 2;
        if (bindings[i].Id)
            rows.BindInt64(index, bindings[i].IdValue);
        else
            rows.BindText(index, bindings[i].Text);
    }
    return rows.Step();
}

String Answer(const String& Element, const String& Attribute, const String& Value) {
    xml::TXMLDocument answer;
    answer.AppendChild(answer.CreateElement(Element)).SetAttribute(Attribute, Value);
    return answer.XML();
}

}  // namespace

void RegisterBudgetLineCheckHandlers(TSampleServer& Server) {
    Server.RegisterHandler(
        "BUDGETLINE", "check_bring_lim_ass", [](const xml::TXMLElement& Request, TSampleDatabase& Database) {
            // Limits alone give 1, assignments alone 2, both 3 and neither 0.
            const Integer flags =
                (Brought(Request, Database, "LIM") ? 1 : 0) | (Brought(Request, Database, "ASS") ? 2 : 0);
            return Answer("BUDGETLINE", "result", rtl::IntToStr(flags));
        });
    Server.RegisterHandler("BUDGETLINE", "check_can_disable_lim",
                           [](const xml::TXMLElement& Request, TSampleDatabase& Database) {
                               return Answer("BUDGETLINE", "result",
                                             Brought(Request, Database, "LIM") ? "0" : "1");
                           });
    // The handler keeps a reference to Server, which must stay valid for as long as the handler
    // can be called.
    Server.RegisterHandler("BUDGLOG", "check_budget_voted",
                           [&Server](const xml::TXMLElement& Request, TSampleDatabase& Database) {
                               const Int64 budget = Server.SessionBudgetID();
                               if (budget == 0)
                                   Refuse(Request, seMalformedRequest, "сессия не выбрала бюджет");
                               TSqlStatement vote(Database,
                                                  "SELECT VOTED FROM BUDGET_VOTE WHERE BUDGET_ID = ?1");
                               vote.BindInt64(1, budget);
                               // A budget without a row counts as not voted, and the && keeps the
                               // column from being read when there is no row.
                               const bool voted = vote.Step() && vote.ColumnInt64(0) == 1;
                               return Answer("BUDGLOG", "voted", voted ? "yes" : "no");
                           });
}

}  // namespace sample
