// Making and reading document addresses. A scheme is compared as the engine hands addresses
// back: in the lower case it was made in.
#include "browser/DocumentAddress.h"

#include "rtl/ProgramName.h"

#include <limits>

namespace Platform {

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// What follows the scheme in every document address: an empty authority, then the path.
constexpr std::string_view PathStart = ":///";

} // namespace

std::string DocumentSchemeFor(std::string_view programName) {
    // A scheme is a letter, then letters, digits, "+", "-" and ".".
    std::string name;
    for (const char c : programName) {
        if (IsAsciiLetter(c) || IsAsciiDigit(c) || c == '+' || c == '-' || c == '.') {
            name += AsciiLower(c);
        }
    }
    if (name.empty() || !IsAsciiLetter(name[0])) {
        name.insert(0, "program");
    }
    return name + "-document";
}

const std::string& DocumentScheme() {
    static const std::string scheme = DocumentSchemeFor(ExecutableFileName());
    return scheme;
}

std::string DocumentAddress(std::string_view scheme, unsigned load) {
    std::string address(scheme);
    address += PathStart;
    address += std::to_string(load);
    return address;
}

std::optional<unsigned> DocumentLoadOf(std::string_view address, std::string_view scheme) {
    if (address.substr(0, scheme.size()) != scheme ||
        address.substr(scheme.size(), PathStart.size()) != PathStart) {
        return std::nullopt;
    }
    const std::string_view path = address.substr(scheme.size() + PathStart.size());
    unsigned long long load = 0;
    std::size_t at = 0;
    for (; at < path.size() && IsAsciiDigit(path[at]); ++at) {
        load = load * 10 + static_cast<unsigned>(path[at] - '0');
        if (load > std::numeric_limits<unsigned>::max()) {
            return 0u;
        }
    }
    if (at == 0 || (at < path.size() && path[at] != '?' && path[at] != '#')) {
        return 0u;
    }
    return static_cast<unsigned>(load);
}

} // namespace Platform
