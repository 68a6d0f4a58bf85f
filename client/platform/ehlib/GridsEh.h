// Settings of the grid library that hold for every grid of the process.
#pragma once

#include "rtl/Types.h"

namespace ehlib {

// How long, in milliseconds, typed characters of an in-place search in a grid add up to one search
// text before a new search starts.
extern rtl::Integer DBGridEhInplaceSearchTimeout;

}  // namespace ehlib
