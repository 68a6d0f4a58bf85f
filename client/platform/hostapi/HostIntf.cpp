#include "hostapi/HostIntf.h"

#include "rtl/SysUtils.h"

namespace hostapi {

ILocalKernelPtr LocalKernel;

bool SameObject(const IClientObject* A, const IClientObject* B) {
    // The most derived object stands for the object whatever interface points at it.
    const void* a = A ? dynamic_cast<const void*>(A) : nullptr;
    const void* b = B ? dynamic_cast<const void*>(B) : nullptr;
    return a == b;
}

rtl::TStringDynArray SplitObjectPath(const String& Path) {
    rtl::TStringDynArray names = rtl::SplitString(rtl::StartsStr("\\", Path) ? Path.substr(1) : Path, '\\');
    for (const String& name : names)
        if (name.empty()) return {};
    return names;
}

rtl::TStringDynArray SplitKeyFields(const String& KeyFields) {
    return rtl::SplitString(KeyFields, ';');
}

}  // namespace hostapi
