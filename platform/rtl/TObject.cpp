// Class names come from the C++ run-time type information, demangled and unqualified.
#include "rtl/TObject.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <string>

namespace Platform {

AnsiString ClassNameOf(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments aside, the class's own name follows the last scope qualifier.
    const std::size_t templateStart = name.find('<');
    const std::size_t scope = name.rfind("::", templateStart);
    if (scope != std::string::npos) {
        name.erase(0, scope + 2);
    }
    return AnsiString(std::move(name));
}

} // namespace Platform
