// The host's scenario step of the organisation module (mub2::TMUB2StdDM, also sor::StdDM), over a
// started session:
//
//   WriteOrganisations   an organisation's card (its OKATO and OKTMO under their labels); the
//                        accounts of a few organisations with their numbers as stored and as shown
//                        through the masks of their types, their types, close dates (against the
//                        session's working date), kinds and filials; the masks of the account
//                        types; and the only account of each organisation under a few filters.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteOrganisations(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
