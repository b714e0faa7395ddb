// The title rule over the name the backend's system gives the executable.
#include "vcl/rules/ApplicationTitle.h"
#include "kernel/CodePages.h"
#include "vcl/components/Toolkit.h"

#include <algorithm>

namespace Platform {

namespace {

// The length in bytes of the first character of well-formed UTF-8 text.
std::size_t FirstCharacterLength(std::string_view utf8) {
    const auto lead = static_cast<unsigned char>(utf8.front());
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, utf8.size());
}

} // namespace

std::string ApplicationTitleFromFileName(std::string_view fileName) {
    const std::string_view base = fileName.substr(0, fileName.find('.'));
    if (base.empty()) {
        return {};
    }
    if (!IsWellFormedUtf8(base)) {
        // Not UTF-8: lower-case what is ASCII and keep the other bytes.
        std::string lowered(base);
        for (std::size_t i = 1; i < lowered.size(); ++i) {
            if (lowered[i] >= 'A' && lowered[i] <= 'Z') {
                lowered[i] = static_cast<char>(lowered[i] - 'A' + 'a');
            }
        }
        return lowered;
    }
    // The first character stays as it is, whole, however many bytes it takes.
    const std::size_t first = FirstCharacterLength(base);
    return std::string(base.substr(0, first)) + LowerCaseUtf8(base.substr(first));
}

std::string ApplicationTitleInAnsi(std::string_view utf8Title) {
    return Utf8ToCodePage(CodePageToUtf8(Utf8ToCodePage(utf8Title, CP_OEMCP), CP_OEMCP), CP_ACP);
}

} // namespace Platform
