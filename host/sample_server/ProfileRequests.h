// The sample server's setting profiles: named sets of a form's settings, which the client keeps as
// one XML document in a system parameter per user (the budget-line editor's ".profiles" parameters).
//
//   <PUBLIC action="save_profiles"><PROFILES NAME="<key>" SYSUSER_ID="..">
//       <PARAM_VALUE><![CDATA[<PROFILES>...</PROFILES>]]></PARAM_VALUE></PROFILES></PUBLIC>
//     stores the value under the key for the session's user (TSampleServer::SessionUserID), in
//     USER_SYSPARAMS; the SYSPARAMS provider gives it to that user's fetches beside the parameters
//     of every user. SYSUSER_ID is not read: the user is the one the server knows, never one a
//     request names. Answers <PUBLIC/>.
// Refused (server errors): no session user; no PROFILES element, or one without NAME; a key that
// does not end in ".profiles" (the request stores setting profiles, never other parameters); a
// value that is no XML document whose root is PROFILES. A value may be empty (no profiles).
#pragma once

namespace sample {

class TSampleServer;

void RegisterProfileRequests(TSampleServer& Server);

}  // namespace sample
