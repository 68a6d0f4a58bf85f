// The sample's expense budget editor on the server's side: the providers of its line stores and the
// names it is known by (host/sample/85_budget_editor.sql), part of the sample server's providers.
//
//   EXPBUDGETLINES          the budget lines (EXPBUDGETLINES_VIEW)
//   EXPBUDGETLINESDOCS      the documents' amounts not yet in the lines (EXPBUDGETLINEDOCS_VIEW)
//   EXPBUDGETLINESDOCSPROG  the same for the editor of forecasts
//   EXPBUDGETLINEDOCLIST    the documents behind the lines, one row per document and amount field
//                           (FIELD_NAME, AMOUNT), for the editor's drill-down (86_line_documents.sql):
//                           BUDGETLINE_ID (the documents of that line's key), the line profile's
//                           fields (equal), their _LIST parameters, BUDGET_ID (a list),
//                           FIN_YEAR, BUDGET_ID_LIST, DOCUMENTCLASS_ID_LIST and FIELDNAME (the amount
//                           field; a change field DQ1_AMT has the documents of Q1_AMT)
//
// Each takes what the editor's stores send: BUDGET_ID (the session's budget, or the budgets of the
// selected tree nodes as a list), FIN_YEAR (the budgets of a fiscal year), BUDGET_ID_LIST, the list
// parameter of every coordinate of the line profile EXPENSE_LINE (KFSR_CODE_LIST, ...), NOT_NULL
// (lines without amounts are kept: the sample has none), PROGMODE (documents' providers; a flag),
// GROUP_FIELDS (grouping on the server is not served: taken only without a value) and
// PURPOSEFULGRANT_CODE_LIST (taken only without a value).
#pragma once

#include <vector>

#include "sample_server/SampleProviders.h"

namespace sample {

// The lines provider of the editor and the server object that answers its tree's get_children.
inline constexpr const char* cExpBudgetLinesProvider = "EXPBUDGETLINES";
inline constexpr const char* cExpBudgetLinesTree = "EXPLINESTREE";
// The provider of the documents behind the lines.
inline constexpr const char* cExpBudgetLineDocList = "EXPBUDGETLINEDOCLIST";
// The element names of the editor's save task (TASK): the change document of plans and its lines,
// the change document of forecasts and its lines.
inline constexpr const char* cExpBudgetPlanDoc = "BUDGETPLANCHANGE";
inline constexpr const char* cExpBudgetPlanLine = "BUDGETPLANCHANGELINE";
inline constexpr const char* cExpBudgetProgDoc = "BUDGETPROGCHANGE";
inline constexpr const char* cExpBudgetProgLine = "BUDGETPROGCHANGELINE";
// The fields of the line profile EXPENSE_LINE, in profile order.
const std::vector<String>& ExpenseLineFields();

std::vector<TProviderDef> BudgetEditorProviders();

}  // namespace sample
