// The host's scenario steps of the client module (mub2::ClientDM), over a started session:
//
//   WriteClientModule    the purposeful grants the module loaded for the fiscal year, the default
//                        grant of each budget of the sample (or the error a budget without one
//                        raises), the receivers of each paying organisation of the current budget,
//                        the budget's default currency, the organisation accounts bound to its
//                        accounting accounts with the accounting books' masks, and the account
//                        actions with the rule that fetches them again at every load;
//   WriteGrantsPricesAndRequirements
//                        the grant of each income code and of expense code pairs (the latter asked
//                        of the server), grants matched against lists of expense codes, the
//                        document classes whose grant is filled in automatically and the filling of
//                        a document's grant, goods prices asked of the server (and a column the
//                        server refuses), the tax-code and KPP requirements of a document's
//                        organisation under the sample's system parameters, and a few further
//                        references (kinds of financial support, source directions).
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteClientModule(THostSession& Session, std::ostream& Out);
void WriteGrantsPricesAndRequirements(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
