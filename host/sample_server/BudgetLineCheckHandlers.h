// The sample server's budget-line checks (tables BUDGETLINE_BROUGHT and BUDGET_VOTE):
//
//   <BUDGETLINE action="check_bring_lim_ass" [BUDGET_ID=".."] ESTIMATE_ID=".." [key attributes]/>
//       <BUDGETLINE result="N"/>: bit 0 when limits of budget commitments, bit 1 when budget
//       assignments have been brought to a key that the request's key falls under;
//   <BUDGETLINE action="check_can_disable_lim" ESTIMATE_ID=".." [key attributes]/>
//       <BUDGETLINE result="1"/> when no limits have been brought to such a key, result="0" otherwise;
//   <BUDGLOG action="check_budget_voted"/>
//       <BUDGLOG voted="yes"/> when the session's budget (TSampleServer::SessionBudgetID) has been
//       voted, voted="no" otherwise.
//
// Key attributes: RECIPIENT_ID, KFSR_CODE, KCSR_CODE, KVR_CODE, KESR_CODE, KADMR_CODE, KDF_CODE,
// KDE_CODE, KDR_CODE, FSR_ID, PURPOSEFULGRANT_ID. A brought row matches when each attribute the
// request carries equals the row's column, or the column is empty (the row covers every value
// there). Ids (BUDGET_ID, ESTIMATE_ID, RECIPIENT_ID, FSR_ID, PURPOSEFULGRANT_ID) must be decimal
// integers; a request without ESTIMATE_ID, with an attribute that is no key attribute, or a
// check_budget_voted of a session without a budget is answered with a server error.
#pragma once

namespace sample {

class TSampleServer;

void RegisterBudgetLineCheckHandlers(TSampleServer& Server);

}  // namespace sample
