// The sample server's answers to the client module's requests:
//
//   <REFERENCE ref_name="PURPOSEFULGRANT" action="get_purposefulgrant" KCSR_CODE=".." KVR_CODE=".."/>
//       The purposeful grant that the pair of expense codes is bound to (PURPOSEFULGRANT_EXPKBK):
//       <REFERENCE PURPOSEFULGRANT_ID=".."/> when exactly one grant is bound to the pair, <REFERENCE/>
//       when none or several are (the client then takes the default grant of its budget). The sample
//       server keeps no session, so the pair is looked up in every budget. A ref_name other than
//       PURPOSEFULGRANT, or a missing code attribute, is a malformed request.
//   <GOODS action="read_price" FIELD_NAME=".." FIELD_VALUE=".." [GOODS_PRICE=".."]/>
//   <GOODS action="read_budget_price" ...>
//       The reference price of the first goods item (in ID order) whose column FIELD_NAME equals
//       FIELD_VALUE: <GOODS CHECK_PRICE=".."/> (its PRICE) or <GOODS CHECK_BUDGET_PRICE=".."/> (its
//       BUDGET_PRICE), an amount with ".". FIELD_NAME must be a column of the goods table (ID,
//       CODE, CAPTION, UNIT_ID, PRICE, BUDGET_PRICE, compared exactly); each column has a statement
//       of its own, and no text of the request is written into a statement. GOODS_PRICE, the price
//       the client offers, must be an amount and changes nothing in the answer: the sample's
//       reference prices do not depend on it. An unknown column, a value that does not fit the
//       column's type, or no such goods item is answered with a server error.
#pragma once

namespace sample {

class TSampleServer;

// Registers the handlers above with the server.
void RegisterClientRequests(TSampleServer& Server);

}  // namespace sample
