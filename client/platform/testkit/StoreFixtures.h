// Small stores for tests: filled by hand, fetched from nowhere.
#pragma once

#include <utility>
#include <vector>

#include "rilpack/NDataStore.h"

namespace testkit {

// A store without a provider, owned by Owner and opened, with text fields of size 50 (or 64-bit
// integer fields for the names in Integers) and the given rows, where an empty text is Null. Each
// store gets a name of its own.
ril::TNDataStore* NewStore(vcl::TComponent* Owner, const std::vector<rtl::String>& Fields,
                           const std::vector<std::vector<rtl::String>>& Rows,
                           const std::vector<rtl::String>& Integers = {});

// Replaces the rows of an active store with these, as a fetch would: each row names its fields
// (an empty text is Null); ID is 1, 2, ... and VERSION 1 unless a row gives them.
void ReplaceRows(ril::TNDataStore& Store,
                 const std::vector<std::vector<std::pair<rtl::String, rtl::String>>>& Rows);

}  // namespace testkit
