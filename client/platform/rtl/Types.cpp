/*
 * Gives an object's class name at run time by demangling its RTTI name and cutting off what stands
 * before the class's own name.
 */
#include "rtl/Types.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace rtl {

String TObject::ClassName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so the holder must release it with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    String name = status == 0 && demangled ? String(demangled.get()) : String(mangled);
    // Drop namespaces and any template arguments' namespaces before the class's own name.
    auto templ = name.find('<');
    // "rtl::TStringList" gives scope 3 and returns "TStringList".
    auto scope = name.rfind("::", templ == String::npos ? String::npos : templ);
    return scope == String::npos ? name : name.substr(scope + 2);
}

bool TObject::ClassNameIs(const String& name) const {
    return ClassName() == name;
}

}  // namespace rtl
