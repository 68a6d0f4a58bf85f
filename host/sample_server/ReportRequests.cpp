/*
 * Looks up one report parameter for a request and lists the report modules' providers. The two are
 * independent: the lookup is registered as a handler, the list is plain data returned to the
 * caller.
 */
#include "sample_server/ReportRequests.h"

#include "sample_server/RequestAttributes.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

String GetParamValue(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const String form = RequiredAttr(Request, "FORM_NAME");
    const String param = RequiredAttr(Request, "PARAM_NAME");
    TSqlStatement value(
        Database, "SELECT \"VALUE\" FROM \"REPSYSCONFIG\" WHERE \"FORM_NAME\" = ?1 AND \"PARAM_NAME\" = ?2");
    value.BindText(1, form);
    value.BindText(2, param);
    xml::TXMLDocument answer;
    const xml::TXMLElement root = answer.AppendChild(answer.CreateElement("REPSYSCONFIG"));
    // Without a row the root stays empty. A row whose value is NULL still gives PARAM_VALUE, with
    // an empty VALUE.
    if (value.Step()) root.AppendElement("PARAM_VALUE").SetAttribute("VALUE", value.ColumnText(0));
    return answer.XML();
}

}  // namespace

void RegisterReportRequests(TSampleServer& Server) {
    Server.RegisterHandler("REPSYSCONFIG", "get_param_value", GetParamValue);
}

// ID follows NAME in the sort order to settle the order of equal names.
std::vector<TProviderDef> ReportProviders() {
    return {
        {"DIMENSION", "DIMENSION", {}, "\"NAME\", \"ID\""},
        {"FUNC", "FUNC", {}, "\"ID\""},
        {"FUNCTIONCONTROL", "FUNCTIONCONTROL", {}, "\"NAME\", \"ID\""},
        {"SSFUNCTION", "SSFUNCTION", {}, "\"NAME\", \"ID\""},
    };
}

}  // namespace sample
