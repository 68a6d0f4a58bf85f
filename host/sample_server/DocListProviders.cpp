#include "sample_server/DocListProviders.h"

namespace sample {

std::vector<TProviderDef> DocListProviders() {
    return {
        {"EXPNOTICELIST",
         "EXPNOTICELIST_VIEW",
         {{"ESTIMATE_ID", prFilter,
           "\"ESTIMATE_ID\" = :ESTIMATE_ID OR (:SHOW_CHILD_ESTIMATE = 1 AND \"ESTIMATE_ID\" IN "
           "(SELECT \"ID\" FROM \"ESTIMATE\" WHERE \"PARENT_ID\" = :ESTIMATE_ID))"},
          // Read by the condition of ESTIMATE_ID; taken with any of its two values.
          {"SHOW_CHILD_ESTIMATE", prFilter, ":SHOW_CHILD_ESTIMATE IN (0, 1)"}},
         "\"ESTIMATE_ID\", \"ID\""},
    };
}

}  // namespace sample
