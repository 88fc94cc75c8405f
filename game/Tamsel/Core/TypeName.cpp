/*
 * Turns a type's runtime information into readable text in two steps: the demangler gives the
 * qualified name, and a scan cuts that down to the class name.
 */
#include "game/Tamsel/Core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Tamsel {

std::string QualifiedTypeName(const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it has to be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    return (status == 0 && demangled) ? std::string(demangled.get()) : std::string(type.name());
}

std::string SimpleTypeName(const std::string& qualified) {
    // Drop template arguments, then keep what follows the last scope separator outside them.
    std::string outer;
    int depth = 0;
    for (char c : qualified) {
        if (c == '<') ++depth;
        // Appending between the two depth changes drops both brackets along with the arguments
        // inside them.
        if (depth == 0) outer += c;
        if (c == '>' && depth > 0) --depth;
    }
    auto pos = outer.rfind("::");
    return pos == std::string::npos ? outer : outer.substr(pos + 2);
}

}  // namespace Tamsel
