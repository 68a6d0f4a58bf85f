// The sample server's answers to the tree of the sample's expense budget editor:
//
//     <EXPLINESTREE action="get_children" GET_INCOMPLETE="yes" GET_CATEGORY="KFSR_CODE" BUDGET_ID="1"
//                   ESTIMATE_ID="2">
//       <FILTER><FILTER PARAM_NAME="KVR_CODE_LIST" PARAM_VALUE="244,247"/></FILTER>
//     </EXPLINESTREE>
//
// answers the values of the category (BUDGET_ID or a field of the line profile EXPENSE_LINE) among
// the budget lines that the path (FIN_YEAR: the budgets of that year; BUDGET_ID and the profile's
// fields: equal to the value) and the filter select, each once, in ascending order:
//
//     <EXPLINESTREE><KFSR_CODE VALUE="0102" PARENT="0100"/>...<KFSR_CODE VALUE="0100" PARENT="0"
//                   DUMMY="1"/></EXPLINESTREE>
//
// With GET_INCOMPLETE="yes" the documents' amounts that are no line yet count as lines too (the
// editor's new lines come from them). A code of a classification catalogue carries its group code
// as PARENT ("0" for a code at the top); a group code that no line has comes after the values as a
// DUMMY node, up to the top. The filter's entries are parameters of the lines provider EXPBUDGETLINES
// and select as its fetch does (BudgetEditorProviders.h); PROGMODE is taken and changes nothing.
// An attribute, element, category or filter parameter the handler does not know, and an identifier
// that is no decimal integer, are answered with an error.
#pragma once

namespace sample {

class TSampleServer;

void RegisterBudgetEditorTreeHandler(TSampleServer& Server);

}  // namespace sample
