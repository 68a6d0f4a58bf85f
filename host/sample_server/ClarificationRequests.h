// The sample server's answer to the clarification notices of autonomous and budget institutions:
//
//   <AUBUCLARIFYNOTICE action="get_cr_data" KESR_CODE=".." BUDGET_ID=".." PAYDOC_CLASS=".."
//                      DOC_CLASS=".." [FOR_AUBUOPERATION_CERTIFICATE="1"]/>
//       The analytic kinds and directions a notice may take for the KES code of the budget:
//       <AUBUCLARIFYNOTICE DEFAULT_CR_ANALKIND=".." DEFAULT_CR_DIRECTION="..">
//           <CR_ANALKIND NAME=".." NUM=".."/> ...  every analytic kind (CR_ANALKIND)
//           <CR_DIRECTION NAME=".." NUM=".."/> ... the directions (CR_DIRECTION); for an operation
//                                                  certificate (FOR_AUBUOPERATION_CERTIFICATE="1")
//                                                  those marked FOR_CERTIFICATE
//       </AUBUCLARIFYNOTICE>
//       both in NUM order; the defaults are the KES code's ANAL_KIND and DIRECTION in the budget (0
//       when it has none). The document classes must be integers; the sample's answers do not depend
//       on them. A missing attribute, a BUDGET_ID or class that is no integer, a certificate flag
//       other than "1", or a KES code the budget does not have is answered with a server error.
#pragma once

namespace sample {

class TSampleServer;

// Registers the handler above with the server.
void RegisterClarificationRequests(TSampleServer& Server);

}  // namespace sample
