// The host's scenario steps of the client module (mub2::ClientDM), over a started session:
//
//   WriteClientModule    the purposeful grants the module loaded for the fiscal year, the default
//                        grant of each budget of the sample (or the error a budget without one
//                        raises), the receivers of each paying organisation of the current budget,
//                        the budget's default currency, the organisation accounts bound to its
//                        accounting accounts with the accounting books' masks, and the account
//                        actions with the rule that fetches them again at every load.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteClientModule(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
