// GroupAdapter: TGroupAdapter, the category adapter of the budget-line editor's tree.
//
// The tree asks it for the children of a node one category at a time (qv::ICategoryDataAdapter).
// It answers from what the client knows:
//  - "FIN_YEAR" (at any level): one child, the system module's current fiscal year, captioned
//    "Фин. год (<year>)";
//  - "BUDGET_ID" at the top level: one child, the current budget, captioned with its CAPTION in
//    ExpenseDM.cds_Budget_ (below the top, under a fiscal year, budgets come from the server);
// and asks the server for every other level:
//
//   <PROCESSOR action="get_children" GET_INCOMPLETE="yes" PROGMODE="yes" GET_CATEGORY="KFSR_CODE"
//              BUDGET_ID="7" ...>
//     <FILTER><FILTER PARAM_NAME="KVR_CODE_LIST" PARAM_VALUE="244"/>...</FILTER>
//   </PROCESSOR>
//
// with GET_INCOMPLETE only when FGetIncomplete, PROGMODE only when FIsProg, one attribute per tree
// level from the top down to the node whose children are asked for (named after the level's
// category, holding the node's full key there), the FILTER element only when the filter list is not
// empty (one FILTER child per entry, in list order), then whatever SetXmlParams adds. Every value
// is escaped by the XML layer.
//
// The answer: every element named after the category anywhere below the answer's root, in document
// order, is a child: its key from VALUE (GetCategoryKey), its parent key from PARENT
// (GetCategoryParentKey, "0" meaning none), a dummy when it has a DUMMY attribute (whatever its
// value, the empty one too), its caption from GetCategoryCaption. The children are sorted by caption
// ascending, ignoring case, in the Russian order of captions (AnsiCompareText); equal captions keep
// the order of the answer. An answer without such elements gives no children.
//
// Failures: the server's error answer passes on as the ril::ENError it raises; an answer that is no
// XML, or a child element without VALUE, raises ril::ENError naming the request and the reason. In
// either case no child is given, and the tree keeps what it had.
//
// The adapter is reference counted (the tree holds it through the interface); the editor that
// made it keeps a counted reference too and fills its filter list, ClientFilter, which is also the
// filter of the editor's line stores.
#pragma once

#include "mub_lib_rt/QvCategoryTree.h"
#include "rtl/Classes.h"
#include "xml/XMLDoc.h"

namespace mub2 {

using rtl::Integer;
using rtl::String;

class TGroupAdapter : public qv::ICategoryDataAdapter {
public:
    explicit TGroupAdapter(const String& ProcessorName);
    ~TGroupAdapter() override;

    // The name=value filter list sent with every request.
    rtl::TStringList& ClientFilter() { return FClientFilter; }
    const rtl::TStringList& ClientFilter() const { return FClientFilter; }
    const String& ProcessorName() const { return FProcessorName; }

    // ---- Virtual operations ----
    // A category containing "_CODE": the value without dots, padded on the left with "0" to the
    // positions of the mask of the code type named by the category's text before its first "_CODE"
    // (a type that is not registered has no mask: the value without dots). Otherwise the value.
    virtual String GetCategoryKey(const String& Category, const String& Value);
    // Parent, except that "0" is none (the empty text).
    virtual String GetCategoryParentKey(const String& Category, const String& Value, const String& Parent);
    // "BUDGET_ID": the budget's CAPTION; "PURPOSEFULGRANT_ID", "PURPOSEFULGRANTD_ID",
    // "PURPOSEFULGRANTI_ID": the grant's CODE in ClientDM.cds_PurposefulGrant_; a category
    // containing "_CODE": the value formatted by its code type's mask, padded on the left with "0",
    // with group dots as DisplayDotInCodes says; any other category: the category's name. A lookup
    // that finds no row gives the empty text.
    virtual String GetCategoryCaption(const String& Category, const String& Value);
    // The caption of the element's VALUE.
    virtual String GetCategoryCaption(const String& Category, const xml::TXMLElement& Element);
    // Called with the request's root element just before it is sent; the base adds nothing.
    virtual void SetXmlParams(const xml::TXMLElement& Element, const String& Category);

    // qv::ICategoryDataAdapter
    qv::TQvNodeChildren GetNodeChildren(qv::TQvCategoryTree* Sender, Integer ChildrenLevel,
                                        qv::TQvCategoryNode* Node) override;
    void FreeNodeData(void*& Data) override;

    // Requests carry GET_INCOMPLETE="yes" / PROGMODE="yes"; the editor sets them.
    bool FGetIncomplete = false;
    bool FIsProg = false;

protected:
    String FProcessorName;

private:
    qv::TQvNodeChildren AskServer(qv::TQvCategoryTree* Sender, const String& Category,
                                  qv::TQvCategoryNode* Node);

    rtl::TStringList FClientFilter;
};

}  // namespace mub2
