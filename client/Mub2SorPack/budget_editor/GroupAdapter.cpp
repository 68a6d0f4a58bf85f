/*
 * Supplies the children of tree nodes: the fiscal year and the top-level budget from what the
 * client holds, the rest through a request to the server. GetNodeChildren picks the source by the
 * category at the asked level. AskServer builds the request from the node's path, the filter list
 * and the mode flags, checks the answer, and turns its elements into children through virtual
 * operations that a derived class can replace. Captions of budgets and grants are looked up in
 * data sets of the expense and client modules, which must exist by then.
 */
#include "Mub2SorPack/budget_editor/GroupAdapter.h"

#include <algorithm>

#include "Mub2SorPack/core/BudgetCodeUtils.h"
#include "Mub2SorPack/core/Client_DM.h"
#include "Mub2SorPack/core/Expense_DM.h"
#include "mub_lib_rt/QvXMLUtils.h"
#include "rilpack/NDataSet.h"
#include "rilpack/Servintf.h"
#include "rtl/SysUtils.h"
#include "sorpack/SysDM.h"

namespace mub2 {

namespace {

constexpr const char* cFinYear = "FIN_YEAR";
constexpr const char* cBudgetID = "BUDGET_ID";
constexpr const char* cCodeSuffix = "_CODE";
constexpr const char* sUnreadableAnswer =
    "Ответ сервера на запрос %s action=\"get_children\" (категория %s) не прочитан: %s";

sor::TSysDM& Sys() {
    if (!sor::SysDM) throw rtl::EAssertionFailed("The system module (SysDM) is not created");
    return *sor::SysDM;
}

// The text of ResultField of the data set's row whose ID is Value, the data set opened when closed;
// empty when there is none.
String LookupByID(ril::TNDataSet* DataSet, const String& Value, const char* ResultField) {
    if (!DataSet) return String();
    // The first lookup opens the data set, so callers need not open it beforehand.
    if (!DataSet->Active()) DataSet->Open();
    return rtl::VarToStr(DataSet->Lookup("ID", rtl::Variant(Value), ResultField));
}

// The code type of a code category: its text before the first "_CODE"; empty for another category.
String CodeTypeOf(const String& Category) {
    // Pos counts from 1 and gives 0 for no match. For "KFSR_CODE" it is 5, so the four characters
    // "KFSR" are copied; "KVR_CODE_LIST" gives "KVR" in the same way.
    const Integer pos = rtl::Pos(cCodeSuffix, Category);
    return pos > 0 ? rtl::Copy(Category, 1, pos - 1) : String();
}

bool IsCodeCategory(const String& Category) {
    return rtl::Pos(cCodeSuffix, Category) > 0;
}

}  // namespace

TGroupAdapter::TGroupAdapter(const String& ProcessorName) : FProcessorName(ProcessorName) {}

TGroupAdapter::~TGroupAdapter() = default;

String TGroupAdapter::GetCategoryKey(const String& Category, const String& Value) {
    if (!IsCodeCategory(Category)) return Value;
    return FormatCodeNoDots(GetCodeMask(CodeTypeOf(Category)), Value, U'0', true);
}

String TGroupAdapter::GetCategoryParentKey(const String& Category, const String& Value,
                                           const String& Parent) {
    (void)Category;
    (void)Value;
    return Parent == "0" ? String() : Parent;
}

String TGroupAdapter::GetCategoryCaption(const String& Category, const String& Value) {
    if (Category == cBudgetID) {
        if (!ExpenseDM) throw rtl::EAssertionFailed("The expense module (ExpenseDM) is not created");
        return LookupByID(ExpenseDM->cds_Budget_, Value, "CAPTION");
    }
    if (Category == "PURPOSEFULGRANT_ID" || Category == "PURPOSEFULGRANTD_ID" ||
        Category == "PURPOSEFULGRANTI_ID") {
        if (!ClientDM) throw rtl::EAssertionFailed("The client module (ClientDM) is not created");
        return LookupByID(ClientDM->cds_PurposefulGrant_, Value, "CODE");
    }
    if (IsCodeCategory(Category)) return FormatCode(GetCodeMask(CodeTypeOf(Category)), Value, U'0', true);
    return Category;
}

String TGroupAdapter::GetCategoryCaption(const String& Category, const xml::TXMLElement& Element) {
    // Goes through the overload that takes a value, so a class that replaces that one changes the
    // captions of server answers too.
    return GetCategoryCaption(Category, Element.GetAttribute("VALUE"));
}

void TGroupAdapter::SetXmlParams(const xml::TXMLElement& Element, const String& Category) {
    (void)Element;
    (void)Category;
}

void TGroupAdapter::FreeNodeData(void*& Data) {
    Data = nullptr;
}

qv::TQvNodeChildren TGroupAdapter::GetNodeChildren(qv::TQvCategoryTree* Sender, Integer ChildrenLevel,
                                                   qv::TQvCategoryNode* Node) {
    const String category = Sender->Categories()[ChildrenLevel].Key;
    if (category == cFinYear) {
        const String year = rtl::IntToStr(Sys().FinYear());
        return {{year, String(), "Фин. год (" + year + ")", false}};
    }
    // Node is null at the top of the tree. Below it the path has to go with the question, so the
    // server is asked instead.
    if (category == cBudgetID && !Node) {
        const String budget = rtl::IntToStr(Sys().CurBudgetID());
        return {{budget, String(), GetCategoryCaption(category, budget), false}};
    }
    return AskServer(Sender, category, Node);
}

qv::TQvNodeChildren TGroupAdapter::AskServer(qv::TQvCategoryTree* Sender, const String& Category,
                                             qv::TQvCategoryNode* Node) {
    const xml::TXMLElement request = qv::CreateElement(FProcessorName);
    request.SetAttribute("action", "get_children");
    if (FGetIncomplete) request.SetAttribute("GET_INCOMPLETE", "yes");
    if (FIsProg) request.SetAttribute("PROGMODE", "yes");
    request.SetAttribute("GET_CATEGORY", Category);
    if (Node) {
        const rtl::TStringDynArray path = Sender->GetNodeFullKey(Node);
        // path[i] is the key at tree level i, so a node at the third level sends three attributes.
        // Their names come from the category list, which must be at least as long as the path.
        for (std::size_t i = 0; i < path.size(); ++i)
            request.SetAttribute(Sender->Categories()[static_cast<Integer>(i)].Key, path[i]);
    }
    if (FClientFilter.Count() > 0) {
        const xml::TXMLElement filter = request.AppendElement("FILTER");
        for (Integer i = 0; i < FClientFilter.Count(); ++i) {
            const xml::TXMLElement entry = filter.AppendElement("FILTER");
            entry.SetAttribute("PARAM_NAME", FClientFilter.Names(i));
            entry.SetAttribute("PARAM_VALUE", FClientFilter.ValueFromIndex(i));
        }
    }
    // Called once the path and the filter are in place, so an override sees the request otherwise
    // complete.
    SetXmlParams(request, Category);

    // Sent as it stands and read here, so that an answer that cannot be read is said with the
    // request it answers; the server's error answer passes on as it is.
    const String answerText = ril::Servintf->Send(request.XML());
    xml::TXMLDocument answer;
    // Text that cannot be parsed has to be caught before CheckAnswer, which works on the parsed
    // document.
    if (!answer.LoadXML(answerText))
        throw ril::ENError(
            rtl::Format(sUnreadableAnswer, FProcessorName, Category, answer.ParseError().Reason));
    ril::TServintf::CheckAnswer(answer);

    qv::TQvNodeChildren children;
    for (const xml::TXMLElement& e : answer.DocumentElement().GetElementsByTagName(Category)) {
        String value;
        // TryGetAttribute tells a missing VALUE from an empty one: an empty value still makes a
        // child, while a missing one fails the whole answer, including the children already
        // collected.
        if (!e.TryGetAttribute("VALUE", value))
            throw ril::ENError(rtl::Format(sUnreadableAnswer, FProcessorName, Category,
                                           "элемент " + Category + " без атрибута VALUE"));
        children.push_back({GetCategoryKey(Category, value),
                            GetCategoryParentKey(Category, value, e.GetAttribute("PARENT")),
                            GetCategoryCaption(Category, e), e.HasAttribute("DUMMY")});
    }
    // A category without a caption rule gives its own name as the caption of each child, so the
    // captions are all equal there and the stable sort leaves the children in the server's order.
    std::stable_sort(children.begin(), children.end(),
                     [](const qv::TQvNodeChild& a, const qv::TQvNodeChild& b) {
                         return rtl::AnsiCompareText(a.Caption, b.Caption) < 0;
                     });
    return children;
}

}  // namespace mub2
