// The title rule, lower-casing through the system so that letters beyond ASCII follow it too.
#include "vcl/ApplicationTitle.h"
#include "kernel/CodePages.h"

namespace Platform {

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
    WideText wide = CodePageToWide(base, CP_UTF8);
    // The first character may be a surrogate pair: it stays as it is, whole.
    const std::size_t first = wide.size() > 1 && IS_HIGH_SURROGATE(wide[0]) ? 2 : 1;
    if (wide.size() > first) {
        CharLowerBuffW(wide.data() + first, static_cast<DWORD>(wide.size() - first));
    }
    return WideToCodePage(wide, CP_UTF8);
}

} // namespace Platform
