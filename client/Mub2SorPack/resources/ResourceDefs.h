// Shorthands that the package's component resources write their stores with: the field and
// parameter types, and the definition of one field or parameter (name, type, size; size 0: a text
// without a limit, or a field that has no size).
#pragma once

#include "rilpack/NDataStore.h"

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

}  // namespace mub2::res
