// Settings of the base package's masked code edits.
#pragma once

#include "rtl/Types.h"

namespace sor {

// The characters a masked code edit accepts anywhere in a code. The package writes it each time its
// budget-mask dictionary is rebuilt.
extern rtl::String MaskAllowedChar;

}  // namespace sor
