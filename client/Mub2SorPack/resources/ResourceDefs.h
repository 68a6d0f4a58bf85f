// What the package's component resources write their stores with: shorthands of the field and
// parameter types, the definition of one field (name, type, size; size 0: a text without a limit,
// or a field that has no size) and of one parameter, and the cached store of a data module.
#pragma once

#include <initializer_list>

#include "rilpack/NDataStore.h"

namespace vcl {
class TBuilder;
}

namespace mub2::res {

inline constexpr ril::TNDataType L = ril::ndtLargeInt;
inline constexpr ril::TNDataType S = ril::ndtString;
inline constexpr ril::TNDataType D = ril::ndtDateTime;
inline constexpr ril::TNDataType C = ril::ndtCurrency;

struct TDef {
    const char* Name;
    ril::TNDataType DataType;
    rtl::Integer Size = 0;
};

// A parameter of a store; Utilized: sent with the fetch.
struct TParamDef {
    const char* Name;
    ril::TNDataType DataType;
    bool Utilized = true;
};

// Adds the fields to the store, in order.
void AddFieldDefs(ril::TNDataStore& Store, std::initializer_list<TDef> Fields);

// A cached store of the module Self, named Name and published in Field: the provider, all rows in
// one fetch, header RECORD_COUNT, index on ID, ID and VERSION always fetched (sor::SetupCachedStore),
// then its parameters, its further fields and its further indexes (";"-lists of fields).
ril::TNDataStore& CachedStore(vcl::TBuilder& b, vcl::TComponent& Self, const char* Name,
                              ril::TNDataStore** Field, const char* Provider,
                              std::initializer_list<TParamDef> Params, std::initializer_list<TDef> Fields,
                              std::initializer_list<const char*> Indexes = {});

}  // namespace mub2::res
