/*
 * Defines the process-wide timeout of in-place grid searches, initially 1500 milliseconds.
 */
#include "ehlib/GridsEh.h"

namespace ehlib {

rtl::Integer DBGridEhInplaceSearchTimeout = 1500;

}  // namespace ehlib
