// The title rule, lower-casing through GLib so that letters beyond ASCII follow it too.
#include "vcl/ApplicationTitle.h"
#include "glibptr/GLibPtr.h"

namespace Platform {

std::string ApplicationTitleFromFileName(std::string_view fileName) {
    const std::string_view base = fileName.substr(0, fileName.find('.'));
    if (base.empty()) {
        return {};
    }
    const std::string text(base);
    if (!g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr)) {
        // Not UTF-8: lower-case what is ASCII and keep the other bytes.
        std::string lowered = text;
        for (std::size_t i = 1; i < lowered.size(); ++i) {
            if (lowered[i] >= 'A' && lowered[i] <= 'Z') {
                lowered[i] = static_cast<char>(lowered[i] - 'A' + 'a');
            }
        }
        return lowered;
    }
    const char* second = g_utf8_next_char(text.data());
    const auto firstLength = static_cast<std::size_t>(second - text.data());
    const GCharPtr rest(g_utf8_strdown(second, static_cast<gssize>(text.size() - firstLength)));
    return text.substr(0, firstLength) + rest.get();
}

} // namespace Platform
