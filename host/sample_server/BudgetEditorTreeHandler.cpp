/*
 * Answers which values of one category lie below a node of the budget line tree. Children turns
 * the request's attributes into path conditions and its FILTER entries into provider conditions,
 * joins both into one query and lists the distinct values found. Categories with a code catalogue
 * also get the group code of each value, and groups that no line uses are added as extra nodes, so
 * the flat answer holds what is needed to build the hierarchy.
 */
#include "sample_server/BudgetEditorTreeHandler.h"

#include <algorithm>
#include <map>
#include <set>

#include "rilpack/NDataStore.h"
#include "rilpack/Utils.h"
#include "rtl/SysUtils.h"
#include "sample_server/BudgetEditorProviders.h"
#include "sample_server/EchoText.h"
#include "sample_server/SampleServer.h"

namespace sample {

namespace {

// The classification catalogue of a code category.
const std::map<String, String>& CodeCatalogues() {
    // A category without an entry here, such as BUDGET_ID or ESTIMATE_ID, has no groups and is
    // answered as a plain list of values.
    static const std::map<String, String> catalogues = {
        {"KFSR_CODE", "KFSR"},  {"KCSR_CODE", "KCSR"}, {"KVR_CODE", "KVR"}, {"KESR_CODE", "KES"},
        {"KADMR_CODE", "KADM"}, {"KDF_CODE", "KDF"},   {"KDE_CODE", "KDE"}, {"KDR_CODE", "KDR"}};
    return catalogues;
}

// Also decides which names from the request may become column names in the query text.
bool IsCategory(const String& Name) {
    const auto& fields = ExpenseLineFields();
    return Name == "BUDGET_ID" || std::find(fields.begin(), fields.end(), Name) != fields.end();
}

[[noreturn]] void Malformed(const String& Message) {
    throw ESampleServerError(seMalformedRequest, Message);
}

void CheckInteger(const String& Name, const String& Value) {
    Int64 v = 0;
    const bool decimal = !Value.empty() && Value.find_first_not_of("-0123456789") == String::npos;
    if (!decimal || !rtl::TryStrToInt64(Value, v))
        throw ESampleServerError(seBadParameter, "Атрибут " + Name + " запроса " + cExpBudgetLinesTree +
                                                     " должен быть целым числом, а не «" + EchoText(Value) +
                                                     "»");
}

// The group code of a code in the catalogue; empty when it has none.
String ParentCode(TSampleDatabase& Database, const String& Catalogue, const String& Code,
                  const String& Budget) {
    // With an empty budget the budget condition drops out, and of several budgets that have the
    // code the one with the lowest BUDGET_ID gives the group.
    TSqlStatement parent(Database, "SELECT \"PARENT_CODE\" FROM " + QuoteIdent(Catalogue) +
                                       " WHERE \"CODE\" = :CODE AND (:BUDGET = '' OR \"BUDGET_ID\" = :BUDGET)"
                                       " ORDER BY \"BUDGET_ID\" LIMIT 1");
    parent.BindText("CODE", Code);
    parent.BindText("BUDGET", Budget);
    return parent.Step() ? parent.ColumnText(0) : String();
}

String Children(const xml::TXMLElement& Request, TSampleDatabase& Database) {
    const TProviderDef* lines = FindSampleProvider(cExpBudgetLinesProvider);
    if (!lines) throw ESampleServerError(seInternal, "Сервер примера не знает провайдера строк редактора");
    const String category = ril::GetStrAttr(Request, "GET_CATEGORY");
    if (!IsCategory(category))
        Malformed("Сервер примера не отдаёт категорию «" + EchoText(category) + "» дерева строк бюджета");

    // The path: one condition per attribute of a tree level.
    std::vector<std::pair<String, String>> path;  // condition, value
    bool incomplete = false;
    String budget;
    for (const xml::TXMLAttribute& a : Request.Attributes()) {
        if (a.Name == "action" || a.Name == "GET_CATEGORY" || a.Name == "PROGMODE") continue;
        if (a.Name == "GET_INCOMPLETE") {
            incomplete = a.Value == "yes";
        } else if (a.Name == "FIN_YEAR") {
            CheckInteger(a.Name, a.Value);
            // The %d is filled in with the condition's position once the path is complete, so the
            // third condition uses :PATH_2. The PATH_ names keep these parameters apart even when
            // the path and the filter restrict the same field.
            path.emplace_back("\"BUDGET_ID\" IN (SELECT \"ID\" FROM \"BUDGET\" WHERE \"FINYEAR\" = :PATH_%d)",
                              a.Value);
        } else if (IsCategory(a.Name)) {
            // BUDGET_ID must be an integer, while KFSR_CODE is taken as text. The length test
            // comes first because the subtraction is unsigned and would wrap around for a shorter
            // name.
            if (a.Name.size() > 3 && a.Name.compare(a.Name.size() - 3, 3, "_ID") == 0)
                CheckInteger(a.Name, a.Value);
            // Remembered so that group codes are later looked up in the same budget's catalogue.
            if (a.Name == "BUDGET_ID") budget = a.Value;
            path.emplace_back(QuoteIdent(a.Name) + " = :PATH_%d", a.Value);
        } else {
            Malformed("Неизвестный атрибут " + EchoText(a.Name) + " запроса " + cExpBudgetLinesTree +
                      " get_children");
        }
    }
    // The filter, read as the lines provider reads its parameters.
    TParamConditions filter(*lines);
    for (const xml::TXMLElement& group : Request.ChildElements()) {
        if (group.TagName() != "FILTER")
            Malformed("Неизвестный элемент " + EchoText(group.TagName()) + " запроса " + cExpBudgetLinesTree);
        for (const xml::TXMLElement& entry : group.ChildElements()) {
            const String name = ril::GetStrAttr(entry, "PARAM_NAME");
            // An entry with another tag leaves def null and is refused like an unknown parameter.
            const TProviderParam* def =
                entry.TagName() == "FILTER" ? FindProviderParam(*lines, name) : nullptr;
            if (!def)
                throw ESampleServerError(
                    seBadParameter,
                    "Сервер примера не отбирает строки бюджета по параметру «" + EchoText(name) + "»");
            filter.Add(*def, ril::ndtString, ril::GetStrAttr(entry, "PARAM_VALUE"));
        }
    }

    String where = filter.Where();
    // Each condition stands in its own parentheses, and the first one opens the WHERE clause if
    // the filter has not. The positions used here must agree with those in the binding loop below.
    for (std::size_t i = 0; i < path.size(); ++i)
        where += (where.empty() ? " WHERE (" : " AND (") +
                 rtl::StringReplace(path[i].first, "%d", rtl::IntToStr(static_cast<Integer>(i))) + ")";
    // Unless GET_INCOMPLETE is "yes", only keys with FROM_DOCS 0 are listed.
    if (!incomplete) where += String(where.empty() ? " WHERE" : " AND") + " \"FROM_DOCS\" = 0";
    TSqlStatement values(Database, "SELECT DISTINCT " + QuoteIdent(category) +
                                       " FROM \"EXPBUDGETLINEKEYS_VIEW\"" + where + " ORDER BY 1");
    filter.Bind(values);
    for (std::size_t i = 0; i < path.size(); ++i)
        values.BindText("PATH_" + rtl::IntToStr(static_cast<Integer>(i)), path[i].second);

    std::vector<String> found;
    // Lines with no value in this category give no node.
    while (values.Step())
        if (!values.ColumnIsNull(0)) found.push_back(values.ColumnText(0));

    xml::TXMLDocument answer;
    const xml::TXMLElement root = answer.AppendChild(answer.CreateElement(cExpBudgetLinesTree));
    const auto catalogue = CodeCatalogues().find(category);
    if (catalogue == CodeCatalogues().end()) {
        for (const String& value : found) root.AppendElement(category).SetAttribute("VALUE", value);
        return answer.XML();
    }
    // Codes with their group codes; the groups no line has, up to the top, as dummies.
    std::set<String> shown(found.begin(), found.end());
    std::vector<std::pair<String, bool>> nodes;  // value, dummy
    for (const String& value : found) nodes.emplace_back(value, false);
    // The list grows while it is walked, which an index survives and an iterator may not; the
    // value is copied for the same reason. If 0104 is found and its group 0100 is not, 0100 joins
    // the end as a dummy and its own group is looked up in a later pass.
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const String value = nodes[i].first;
        const String parent = ParentCode(Database, catalogue->second, value, budget);
        const xml::TXMLElement node = root.AppendElement(category);
        node.SetAttribute("VALUE", value);
        // "0" marks a node at the top level.
        node.SetAttribute("PARENT", parent.empty() ? String("0") : parent);
        if (nodes[i].second) node.SetAttribute("DUMMY", "1");
        // The insert succeeds only once per code, so a group shared by several codes appears once,
        // and the loop ends even if groups refer to each other in a circle.
        if (!parent.empty() && shown.insert(parent).second) nodes.emplace_back(parent, true);
    }
    return answer.XML();
}

}  // namespace

void RegisterBudgetEditorTreeHandler(TSampleServer& Server) {
    Server.RegisterHandler(cExpBudgetLinesTree, "get_children", Children);
}

}  // namespace sample
