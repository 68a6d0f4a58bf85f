// The host's step of the coordinate panel: a document form of the host with a TCoordinateForm for
// the profile EXPENSE_LINE, whose coordinate window (the host object "ExpBudgetLineCoords" the
// profile names) this host makes for the step: a reference edit and a label for each code
// coordinate and for the estimate, and a check box of no coordinate. The step writes how the panel
// bound each control to the form's line, then the same read-only.
//
// The host installs no kernel of its own for the package; the step installs the host's kernel
// (HostObjects.h) for its length, with the coordinate window registered as a window class (and
// puts back what was there).
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteCoordinatePanelStep(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
