/*
 * Answers the recipients below an estimate by reading the distinct organisations of its direct
 * children and writing one element for each.
 */
#include "sample_server/EstimateTreeHandler.h"

#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sample_server/EchoText.h"
#include "sample_server/RequestAttributes.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

String Children(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    // Only one category passes the check, so its text can later serve as the element name.
    const String category = ril::GetStrAttr(Request, "GET_CATEGORY");
    if (category != "RECIPIENT_ID")
        throw ESampleServerError(seMalformedRequest, "Сервер примера не отдаёт категорию «" +
                                                         EchoText(category) + "» дерева бланков расходов");
    // Children without an organisation are left out, as they would give a node without an id.
    TSqlStatement recipients(
        Database,
        "SELECT DISTINCT ORG_ID FROM ESTIMATE WHERE PARENT_ID = ?1 AND ORG_ID IS NOT NULL "
        "ORDER BY ORG_ID");
    recipients.BindInt64(1, IdAttribute(Request, "ESTIMATE_ID"));
    xml::TXMLDocument answer;
    // The root is created before any row is read, so an estimate without children answers an empty
    // element.
    const xml::TXMLElement root = answer.AppendChild(answer.CreateElement("EXPBUDGETTREE"));
    while (recipients.Step()) root.AppendElement(category).SetAttribute("VALUE", recipients.ColumnText(0));
    return answer.XML();
}

}  // namespace

void RegisterEstimateTreeHandler(TSampleServer& Server) {
    Server.RegisterHandler("EXPBUDGETTREE", "get_children", Children);
}

}  // namespace sample
