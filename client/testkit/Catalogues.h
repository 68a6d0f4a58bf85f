// Catalogue rows the package's modules fetch, served by a scripted server.
#pragma once

#include <utility>
#include <vector>

#include "testkit/ScriptedServer.h"

namespace testkit {

// Rows of the provider CODETYPE, one per (name, mask), all of budget BudgetID: IDs 1, 2, ... in
// order, VERSION 1, CAPTION "Классификатор " + name, CODE_LABEL the name, not common.
void ServeCodeTypes(ScriptedServer& Server, const std::vector<std::pair<rtl::String, rtl::String>>& NameMasks,
                    const rtl::String& BudgetID);

}  // namespace testkit
