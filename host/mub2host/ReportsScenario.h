// The host and the report modules (Report_DM, UniAnalyticalReports_DM): the scenario step that shows
// the common report settings from the server's report configuration, the field captions of a report
// added once, and command files of the unified analytical reports handed to the report processor.
//
//   WriteReports  the two common settings and a further parameter of the configuration (and one it
//                 lacks); a report's field captions added, and not again; then, with the user's
//                 runtime folder pointed at a private folder of the step's own and the host's kernel
//                 (HostObjects.h), a RefreshReport and a SaveTemplate file of the session's budget
//                 and one of another budget: one tick of the timer hands the first two to the
//                 processor it makes, in that order, and deletes them; the other stays.
#pragma once

#include <iosfwd>

#include "mub2host/HostSession.h"

namespace mub2host {

void WriteReports(THostSession& Session, std::ostream& Out);

}  // namespace mub2host
