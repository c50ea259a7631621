/*
 * Turns a type's mangled name into its readable qualified form, falling back to the raw name if
 * demangling fails.
 */
#include "trelk/will/ScreenClass.h"

#include <cstdlib>
#include <cxxabi.h>

namespace trelk::will {

std::string ScreenClass::qualifiedName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && demangled) ? demangled : type.name();
    // The demangler allocates this buffer with malloc; the string already holds a copy, and
    // freeing null is harmless.
    std::free(demangled);
    return name;
}

}  // namespace trelk::will
