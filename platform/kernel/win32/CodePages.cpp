// Whole-text conversions over the system's MultiByteToWideChar and WideCharToMultiByte.
#include "kernel/CodePages.h"

#include <climits>
#include <stdexcept>

namespace Platform {

namespace {

int CheckedLength(std::size_t size) {
    if (size > static_cast<std::size_t>(INT_MAX)) {
        throw std::length_error("text too long to convert");
    }
    return static_cast<int>(size);
}

} // namespace

WideText CodePageToWide(std::string_view narrow, UINT codePage) {
    if (narrow.empty()) {
        return {};
    }
    const int length = CheckedLength(narrow.size());
    const int units = MultiByteToWideChar(codePage, 0, narrow.data(), length, nullptr, 0);
    WideText wide(static_cast<std::size_t>(units), L'\0');
    if (units > 0) {
        MultiByteToWideChar(codePage, 0, narrow.data(), length, wide.data(), units);
    }
    return wide;
}

std::string WideToCodePage(WideTextView wide, UINT codePage) {
    if (wide.empty()) {
        return {};
    }
    const int length = CheckedLength(wide.size());
    const int bytes =
        WideCharToMultiByte(codePage, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(bytes), '\0');
    if (bytes > 0) {
        WideCharToMultiByte(codePage, 0, wide.data(), length, narrow.data(), bytes, nullptr,
                            nullptr);
    }
    return narrow;
}

std::string Utf8ToCodePage(std::string_view utf8, UINT codePage) {
    return WideToCodePage(CodePageToWide(utf8, CP_UTF8), codePage);
}

std::string CodePageToUtf8(std::string_view narrow, UINT codePage) {
    return WideToCodePage(CodePageToWide(narrow, codePage), CP_UTF8);
}

bool IsWellFormedUtf8(std::string_view text) {
    return text.empty() ||
           MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                               CheckedLength(text.size()), nullptr, 0) > 0;
}

} // namespace Platform
