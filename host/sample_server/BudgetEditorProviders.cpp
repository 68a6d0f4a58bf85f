#include "sample_server/BudgetEditorProviders.h"

namespace sample {

namespace {

std::vector<TProviderParam> LineParams(bool Documents) {
    std::vector<TProviderParam> params = {
        {"BUDGET_ID", prList, {}},
        {"FIN_YEAR", prFilter,
         "\"BUDGET_ID\" IN (SELECT \"ID\" FROM \"BUDGET\" WHERE \"FINYEAR\" = :FIN_YEAR)"},
        {"BUDGET_ID_LIST", prList, {}},
        {"NOT_NULL", prFlag, {}},
        {"GROUP_FIELDS", prUnsupported, {}},
        {"PURPOSEFULGRANT_CODE_LIST", prUnsupported, {}},
        // The type of financial provision: a filter's field, no field of the line key.
        {"FSR_ID_LIST", prList, {}},
    };
    if (Documents) params.push_back({"PROGMODE", prFlag, {}});
    for (const String& field : ExpenseLineFields()) params.push_back({field + "_LIST", prList, {}});
    return params;
}

// The drill-down's documents of a line: by the line's ID (the documents of the line's key), by the
// key fields of a line without ID, or by the filter's lists and the tree's keys for all lines.
std::vector<TProviderParam> LineDocumentParams() {
    std::vector<TProviderParam> params = {
        {"BUDGETLINE_ID", prFilter,
         "\"LINE_KEY\" IN (SELECT \"LINE_KEY\" FROM \"EXPBUDGETLINEKEY_VIEW\" WHERE \"ID\" = "
         ":BUDGETLINE_ID)"},
        {"BUDGET_ID", prList, {}},
        {"FIN_YEAR", prFilter,
         "\"BUDGET_ID\" IN (SELECT \"ID\" FROM \"BUDGET\" WHERE \"FINYEAR\" = :FIN_YEAR)"},
        {"BUDGET_ID_LIST", prList, {}},
        {"DOCUMENTCLASS_ID_LIST", prList, {}},
        // A change field (DQ1_AMT) has the documents of its amount (Q1_AMT).
        {"FIELDNAME", prFilter, "\"FIELD_NAME\" IN (:FIELDNAME, SUBSTR(:FIELDNAME, 2))"},
    };
    for (const String& field : ExpenseLineFields()) {
        params.push_back({field, prFilter, {}});
        params.push_back({field + "_LIST", prList, {}});
    }
    return params;
}

}  // namespace

const std::vector<String>& ExpenseLineFields() {
    static const std::vector<String> fields = {
        "ESTIMATE_ID", "RECIPIENT_ID", "KFSR_CODE", "KCSR_CODE", "KVR_CODE",          "KESR_CODE",
        "KADMR_CODE",  "KDF_CODE",     "KDE_CODE",  "KDR_CODE",  "PURPOSEFULGRANT_ID"};
    return fields;
}

std::vector<TProviderDef> BudgetEditorProviders() {
    const String lines = cExpBudgetLinesProvider;
    return {
        {lines, "EXPBUDGETLINES_VIEW", LineParams(false), "\"ID\""},
        {lines + "DOCS", "EXPBUDGETLINEDOCS_VIEW", LineParams(true), "\"ID\""},
        {lines + "DOCSPROG", "EXPBUDGETLINEDOCS_VIEW", LineParams(true), "\"ID\""},
        {cExpBudgetLineDocList, "EXPBUDGETLINEDOCLIST_VIEW", LineDocumentParams(), "\"ID\""},
    };
}

}  // namespace sample
