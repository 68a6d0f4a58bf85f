// The data providers of the client module's stores (host/sample/80_client.sql), part of the sample
// server's providers (SampleProviders).
#pragma once

#include <vector>

#include "sample_server/SampleProviders.h"

namespace sample {

// A filter on the budgets of a fiscal year, for relations that keep a BUDGET_ID: the parameter
// FINYEAR selects the rows of the budgets of that year.
TProviderParam FinYearFilter();

// The client module's providers, in the module's order (FUNDSOURCE, which the expense module
// serves, is not among them).
std::vector<TProviderDef> ClientProviders();

}  // namespace sample
