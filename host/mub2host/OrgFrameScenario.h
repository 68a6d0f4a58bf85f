// The host's scenario step of the payer or receiver block that document forms embed (the
// organisation and treasury-account frame mub2::Tfr_OrgEditUFK), over a started session:
//
//   WriteOrganisationFrame   a payment document's row with the frame bound to it: the organisation
//                            picked, then the account changed across a bank account and treasury
//                            accounts, showing what the frame derives (OFK, UFK, UFK account, BIC,
//                            bank, KPP, the UFK account's reference parameters and state); then a
//                            validation that fails for a missing UFK account and an OKTMO that is
//                            no OKTMO, with their messages and the edit that got the focus.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteOrganisationFrame(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
