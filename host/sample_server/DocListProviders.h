// The sample's document lists on the server's side: the providers of the lists the host opens.
//
//   EXPNOTICELIST   the notices of changes of the budget list (EXPNOTICELIST_VIEW over the
//                   documents' amounts, host/sample/92_document_lists.sql), by estimate:
//                   ESTIMATE_ID (the notices of that estimate; without a value those of every
//                   estimate) and SHOW_CHILD_ESTIMATE (1: also those of the estimates whose upper
//                   estimate it is; 0 or not sent: not)
#pragma once

#include <vector>

#include "sample_server/SampleProviders.h"

namespace sample {

std::vector<TProviderDef> DocListProviders();

}  // namespace sample
