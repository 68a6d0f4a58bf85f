#include "sorpack/MaskUtils.h"

namespace sor {

rtl::String MaskAllowedChar;

}  // namespace sor
