// The engine's lines on standard error.
#include "browser/webkit/StandardError.h"

#include <cstdio>

namespace Platform {

void WriteLine(const std::string& line) {
    const std::string whole = line + "\n";
    std::fwrite(whole.data(), 1, whole.size(), stderr);
}

} // namespace Platform
