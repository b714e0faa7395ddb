// Narrow text on its way to the toolkit, which keeps its text in UTF-8.
#include "rtl/AnsiString.h"
#include "kernel/CodePages.h"

namespace Platform {

std::string AnsiToUtf8(const AnsiString& text) {
    return CodePageToUtf8(text.str(), CP_ACP);
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace Platform
