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

namespace {

// The parts of Text between the separators; as many as separators plus one.
rtl::TStringDynArray SplitAt(const String& Text, char Separator) {
    rtl::TStringDynArray parts;
    for (std::size_t start = 0;;) {
        std::size_t sep = Text.find(Separator, start);
        parts.push_back(Text.substr(start, sep == String::npos ? String::npos : sep - start));
        if (sep == String::npos) return parts;
        start = sep + 1;
    }
}

}  // namespace

rtl::TStringDynArray SplitObjectPath(const String& Path) {
    rtl::TStringDynArray names = SplitAt(rtl::StartsStr("\\", Path) ? Path.substr(1) : Path, '\\');
    for (const String& name : names)
        if (name.empty()) return {};
    return names;
}

rtl::TStringDynArray SplitKeyFields(const String& KeyFields) {
    return SplitAt(KeyFields, ';');
}

}  // namespace hostapi
