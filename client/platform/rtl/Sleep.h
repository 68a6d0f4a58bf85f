// Waiting: Sleep suspends the thread for a number of milliseconds through a replaceable function, so
// that a test can record the waits instead of sleeping.
#pragma once

#include <functional>

#include "rtl/Types.h"

namespace rtl {

using TSleepFunction = std::function<void(Integer Milliseconds)>;

// Waits Milliseconds (nothing for 0 or less) through the installed function.
void Sleep(Integer Milliseconds);
// Installs the function Sleep calls and answers the one it replaces; an empty function puts the
// real wait back.
TSleepFunction SetSleepFunction(TSleepFunction Function);

}  // namespace rtl
