// The sample server's answers about the estimate tree:
//
//     <EXPBUDGETTREE action="get_children" GET_CATEGORY="RECIPIENT_ID" ESTIMATE_ID="3"/>
//
// answers the budget recipients of the estimate, the organisations of the estimates directly below
// it, each once, in ascending id order:
//
//     <EXPBUDGETTREE><RECIPIENT_ID VALUE="3"/></EXPBUDGETTREE>
//
// An estimate without estimates below it (or one the sample does not have) has none. ESTIMATE_ID
// must be a decimal integer; another category than RECIPIENT_ID is answered with an error.
#pragma once

namespace sample {

class TSampleServer;

void RegisterEstimateTreeHandler(TSampleServer& Server);

}  // namespace sample
