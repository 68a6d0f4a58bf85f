/*
 * Turns a name=value parameter text into a fetch request to the server, keeps the returned rows as
 * strings and prints them with a total. The rows are fetched on construction and again after a
 * parameter change; printing sends no request and works from the rows already held. Both the
 * request and the printed parameter table parse the same text, but the request leaves out the
 * names the provider does not take, while the table shows them too.
 */
#include "mub2host/HostDocumentList.h"

#include <algorithm>
#include <ostream>

#include "mub2host/Console.h"
#include "rilpack/Servintf.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "sample_server/BudgetEditorProviders.h"
#include "xml/XMLDoc.h"

namespace mub2host {

namespace {

// The parameters of the drill-down list that the documents' provider takes, with their wire types.
bool DocumentParamType(const String& Name, Integer& Type) {
    // The tests run in order, so a name caught here keeps type 2 even if the line fields list it
    // as well. When the function returns false, Type is left as it was.
    if (Name == "BUDGETLINE_ID" || Name == "FIN_YEAR" || Name == "ESTIMATE_ID" || Name == "RECIPIENT_ID" ||
        Name == "PURPOSEFULGRANT_ID") {
        Type = 2;
        return true;
    }
    // The length test keeps size() - 5 from wrapping on short names and refuses a bare "_LIST".
    // BUDGET_ID_LIST has 14 characters, so the comparison starts at position 9 and matches.
    if (Name == "BUDGET_ID" || Name == "FIELDNAME" ||
        (Name.size() > 5 && Name.compare(Name.size() - 5, 5, "_LIST") == 0)) {
        Type = 0;
        return true;
    }
    const std::vector<String>& fields = sample::ExpenseLineFields();
    if (std::find(fields.begin(), fields.end(), Name) != fields.end()) {
        Type = 0;
        return true;
    }
    return false;
}

}  // namespace

// An exception from the fetch leaves the constructor, so no list object comes into being without
// its first answer.
THostDocumentList::THostDocumentList(String ClassName, String Name, String Params)
    : THostObject(std::move(ClassName), std::move(Name), std::move(Params)) {
    Fetch();
}

void THostDocumentList::ParamsChanged(const String& Params) {
    // The base call comes first because Fetch takes the list from Params(), not from an argument.
    THostObject::ParamsChanged(Params);
    Fetch();
}

void THostDocumentList::Fetch() {
    if (!ril::Servintf) throw rtl::EAssertionFailed("The server interface (Servintf) is not installed");
    rtl::TStringList params;
    params.SetCommaText(Params());
    xml::TXMLDocument request;
    const xml::TXMLElement fetch = request.CreateElement("DATASTORE");
    request.SetDocumentElement(fetch);
    fetch.SetAttribute("action", "fetch");
    fetch.SetAttribute("provider", sample::cExpBudgetLineDocList);
    fetch.SetAttribute("from", "0");
    fetch.SetAttribute("packet", "-1");
    std::vector<String> sent;
    for (Integer i = 0; i < params.Count(); ++i) {
        const String name = params.Names(i);
        Integer type = 0;
        // The first entry of a name counts, as a name=value list reads it.
        if (!DocumentParamType(name, type) || std::find(sent.begin(), sent.end(), name) != sent.end())
            continue;
        // Only accepted names are remembered. FIN_YEAR=2024,FIN_YEAR=2025 gives one PARAM with
        // type 2 and value 2024.
        sent.push_back(name);
        const xml::TXMLElement param = fetch.AppendElement("PARAM");
        param.SetAttribute("name", name);
        param.SetAttribute("type", rtl::IntToStr(type));
        param.SetAttribute("value", params.ValueFromIndex(i));
    }
    for (const char* field : {"CAPTION", "DOC_NUMBER", "DOC_DATE", "FIELD_NAME", "AMOUNT"})
        fetch.AppendElement("FIELD").SetAttribute("name", field);
    // The former rows are cleared only once the answer is in, so an exception from the server call
    // leaves them in place.
    const xml::TXMLDocument answer = ril::Servintf->ExecXMLDocument(fetch.XML());
    FDocuments.clear();
    for (const xml::TXMLElement& row : answer.DocumentElement().ChildElements("ROW"))
        FDocuments.push_back({row.GetAttribute("CAPTION"), row.GetAttribute("DOC_NUMBER"),
                              row.GetAttribute("DOC_DATE"), row.GetAttribute("FIELD_NAME"),
                              row.GetAttribute("AMOUNT")});
}

void THostDocumentList::Write(std::ostream& Out) const {
    rtl::TStringList params;
    params.SetCommaText(Params());
    TConsoleTable given({{"Параметр", caLeft}, {"Значение", caLeft, 60}});
    for (Integer i = 0; i < params.Count(); ++i) given.AddRow({params.Names(i), params.ValueFromIndex(i)});
    given.Write(Out);
    TConsoleTable documents({{"Документ", caLeft, 45},
                             {"Номер", caLeft},
                             {"Дата", caLeft},
                             {"Поле", caLeft},
                             {"Сумма", caRight}});
    rtl::Currency total;
    for (const THostLineDocument& d : Documents()) {
        // An amount that does not read as a number counts as zero, both in its row and in the
        // total, instead of stopping the output.
        const rtl::Currency amount = rtl::StrToCurrDef(d.Amount, rtl::Currency());
        total += amount;
        documents.AddRow({d.Caption, d.Number, d.Date, d.Field, FormatAmount(amount)});
    }
    documents.Write(Out);
    // The count is the number of rows, including those whose amount was taken as zero.
    WriteParagraph(Out, "Документов: " + rtl::IntToStr(static_cast<Integer>(Documents().size())) +
                            "; всего: " + FormatAmount(total) + ".");
}

}  // namespace mub2host
