// The sample server's answers to the organisation module's requests:
//
//   <ORG action="get_org_code" BUDGET_ID=".." ORG_ID=".."/>
//       The organisation's code in the budget (ORG_BUDGET_CODE): <ORG ORG_CODE=".."/>, or <ORG/>
//       when the organisation has no code there. An organisation the sample does not have is a
//       server error.
//   <REFERENCE action="get_ftype_from_fsr" ref_name="GRANTINVESTMENTTYPE" FSR_ID=".."/>
//       The financing type of the grant-investment type with that ID: <REFERENCE FTYPE=".."/>, or
//       <REFERENCE/> when there is no such type or it has none. Another ref_name is a malformed
//       request.
//   <ORGACCOUNT action="get_bankname_rule" docclass_id=".." acc_id=".." [paydoc_code=".."]/>
//       The bank-name rule of the document class for the account (BANKNAME_RULE): of the rows of
//       the class that hold for the payment-document code (rows without one hold for every code,
//       and the only ones when none is sent) and for the account's type (rows without one hold for
//       every type), the most particular: <ORGACCOUNT BANKNAME_RULE=".."/>, or <ORGACCOUNT/> when
//       no row holds. An account the sample does not have is a server error.
// Ids must be decimal integers; every value is bound to its statement, none is written into one.
#pragma once

namespace sample {

class TSampleServer;

// Registers the handlers above with the server.
void RegisterOrganisationRequests(TSampleServer& Server);

}  // namespace sample
