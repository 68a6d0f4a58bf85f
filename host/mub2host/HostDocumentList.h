// The host's list of the documents behind budget lines: the host object of the class
// cLineDocListClass that the expense budget editor's drill-down opens (HostObjects.h).
//
// Its parameter text is the drill-down's name=value list; when it is made, and again when it is
// notified with event code 4 and a new list, it fetches the documents of the sample server's
// provider EXPBUDGETLINEDOCLIST with the parameters of the list that the provider takes
// (BUDGETLINE_ID, the line profile's fields and their lists, BUDGET_ID, FIN_YEAR, BUDGET_ID_LIST,
// DOCUMENTCLASS_ID_LIST, FIELDNAME). Server errors pass on.
#pragma once

#include <iosfwd>
#include <vector>

#include "mub2host/HostObjects.h"

namespace mub2host {

// The host class of the document list that the expense budget editor's drill-down opens.
inline constexpr const char* cLineDocListClass = "ExpBudgetLineDocList";

// One document behind a line, in one amount field.
struct THostLineDocument {
    String Caption;
    String Number;
    String Date;
    String Field;
    String Amount;
};

class THostDocumentList : public THostObject {
public:
    THostDocumentList(String ClassName, String Name, String Params);

    const std::vector<THostLineDocument>& Documents() const { return FDocuments; }
    // The list as a user sees it: the parameters it was given, then the documents.
    void Write(std::ostream& Out) const;

protected:
    void ParamsChanged(const String& Params) override;

private:
    void Fetch();
    std::vector<THostLineDocument> FDocuments;
};

}  // namespace mub2host
