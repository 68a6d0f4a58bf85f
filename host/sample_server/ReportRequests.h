// The sample server's report configuration and the providers of the analysis and spreadsheet
// modules (host/sample/92_reports.sql): DIMENSION, FUNC, FUNCTIONCONTROL and SSFUNCTION, all rows.
//
//
//   <REPSYSCONFIG action="get_param_value" FORM_NAME=".." PARAM_NAME=".."/>
//       The value of the report form's parameter: <REPSYSCONFIG><PARAM_VALUE VALUE=".."/></REPSYSCONFIG>,
//       or <REPSYSCONFIG/> when the form has no such parameter. A missing FORM_NAME or PARAM_NAME is
//       answered with a server error.
#pragma once

#include <vector>

#include "sample_server/SampleProviders.h"

namespace sample {

class TSampleServer;

// Registers the handler above with the server.
void RegisterReportRequests(TSampleServer& Server);
// The providers of the analysis and spreadsheet modules.
std::vector<TProviderDef> ReportProviders();

}  // namespace sample
