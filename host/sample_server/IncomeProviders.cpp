/*
 * Defines the income providers; ID ends each sort order, so rows with equal dates or codes still
 * keep a fixed order.
 */
#include "sample_server/IncomeProviders.h"

namespace sample {

std::vector<TProviderDef> IncomeProviders() {
    const TProviderParam budget = {"BUDGET_ID", prFilter, {}};
    return {
        {"INCSPLITPERIOD", "INCSPLITPERIOD", {budget}, "\"START_DATE\", \"ID\""},
        {"INCSPLITPATTERN", "INCSPLITPATTERN", {}, "\"ID\""},
        {"DEBACCSETUP", "DEBACCSETUP", {budget}, "\"KES_CODE\", \"ID\""},
    };
}

}  // namespace sample
