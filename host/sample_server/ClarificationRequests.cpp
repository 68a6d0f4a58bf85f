/*
 * Answers which analytic kinds and directions a clarification notice may take, with the defaults
 * of one KES code. The request is checked first, then the code is looked up for the defaults, and
 * only then is the answer built from two further queries that share one row-to-element helper.
 */
#include "sample_server/ClarificationRequests.h"

#include "rtl/SysUtils.h"
#include "sample_server/RequestAttributes.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

// Appends an element Tag (NAME, NUM) for each row of the statement (NUM, NAME).
void AppendItems(const xml::TXMLElement& Root, const char* Tag, TSqlStatement& Rows) {
    // Columns are read by position, so a statement passed here must select NUM first and NAME
    // second. The loop runs the statement to its end; no rows append nothing.
    while (Rows.Step()) {
        const xml::TXMLElement item = Root.AppendElement(Tag);
        item.SetAttribute("NAME", Rows.ColumnText(1));
        item.SetAttribute("NUM", rtl::IntToStr(Rows.ColumnInt64(0)));
    }
}

String GetCrData(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const String kes = RequiredAttr(Request, "KESR_CODE");
    const Int64 budget = IdAttribute(Request, "BUDGET_ID");
    // Called only for their checks: the values are dropped, but a class that is missing or no
    // integer still refuses the request.
    IdAttribute(Request, "PAYDOC_CLASS");
    IdAttribute(Request, "DOC_CLASS");
    // Stays empty when the attribute is absent. A flag that is present must be "1", so further
    // down empty means that the notice is not for a certificate.
    String certificate;
    if (Request.TryGetAttribute("FOR_AUBUOPERATION_CERTIFICATE", certificate) && certificate != "1")
        Malformed("Атрибут FOR_AUBUOPERATION_CERTIFICATE запроса get_cr_data может быть только «1», а не «" +
                  certificate + "»");

    // COALESCE covers a code whose column is NULL, while a code without a row is an error.
    TSqlStatement code(Database,
                       "SELECT COALESCE(\"ANAL_KIND\", 0), COALESCE(\"DIRECTION\", 0) FROM \"KES\" "
                       "WHERE \"BUDGET_ID\" = ?1 AND \"CODE\" = ?2");
    code.BindInt64(1, budget);
    code.BindText(2, kes);
    if (!code.Step())
        throw ESampleServerError(seBadData,
                                 "Код КОСГУ «" + kes + "» не найден в бюджете " + rtl::IntToStr(budget));

    xml::TXMLDocument answer;
    const xml::TXMLElement root = answer.AppendChild(answer.CreateElement("AUBUCLARIFYNOTICE"));
    root.SetAttribute("DEFAULT_CR_ANALKIND", rtl::IntToStr(code.ColumnInt64(0)));
    root.SetAttribute("DEFAULT_CR_DIRECTION", rtl::IntToStr(code.ColumnInt64(1)));
    TSqlStatement kinds(Database, "SELECT \"NUM\", \"NAME\" FROM \"CR_ANALKIND\" ORDER BY \"NUM\"");
    AppendItems(root, "CR_ANALKIND", kinds);
    TSqlStatement directions(Database, certificate.empty()
                                           ? "SELECT \"NUM\", \"NAME\" FROM \"CR_DIRECTION\" ORDER BY \"NUM\""
                                           : "SELECT \"NUM\", \"NAME\" FROM \"CR_DIRECTION\" "
                                             "WHERE \"FOR_CERTIFICATE\" = 1 ORDER BY \"NUM\"");
    AppendItems(root, "CR_DIRECTION", directions);
    return answer.XML();
}

}  // namespace

void RegisterClarificationRequests(TSampleServer& Server) {
    Server.RegisterHandler("AUBUCLARIFYNOTICE", "get_cr_data", GetCrData);
}

}  // namespace sample
