// The host's command "providers": the data providers of the embedded sample server, each with its
// table or view, the parameters it takes (and what each does) and its fields, as a person needs
// them to write a request by hand (mub2host request).
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteProviders(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
