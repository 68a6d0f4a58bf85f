// The income module's providers on the server's side (host/sample/90_income_source.sql), part of
// the sample server's providers:
//   INCSPLITPERIOD   the periods of splitting incomes between budgets, of a budget (BUDGET_ID)
//   INCSPLITPATTERN  the split patterns of every budget (no parameter)
//   DEBACCSETUP      the accounts of KES codes for debits, of a budget (BUDGET_ID)
#pragma once

#include <vector>

#include "sample_server/SampleProviders.h"

namespace sample {

std::vector<TProviderDef> IncomeProviders();

}  // namespace sample
