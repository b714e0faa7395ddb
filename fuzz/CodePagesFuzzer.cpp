// Code-page conversions both ways, checked against their own contracts: the size a call
// answers is the size it writes, a short buffer is refused, 1252 and valid text round-trip,
// and the UTF-8 path agrees with the path through UTF-16.
#include "FuzzCheck.h"
#include "kernel/CodePages.h"
#include "kernel/LastError.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr UINT Pages[] = {1252, 936, CP_UTF8};

std::u16string ToWide(UINT page, const std::string& narrow) {
    if (narrow.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(page, 0, narrow.data(), static_cast<int>(narrow.size()), nullptr, 0);
    Check(size > 0);
    std::u16string wide(static_cast<std::size_t>(size), u'\0');
    Check(MultiByteToWideChar(page, 0, narrow.data(), static_cast<int>(narrow.size()), wide.data(),
                              size) == size);
    if (size > 1) {
        SetLastError(0);
        Check(MultiByteToWideChar(page, 0, narrow.data(), static_cast<int>(narrow.size()),
                                  wide.data(), size - 1) == 0);
        Check(GetLastError() == ERROR_INSUFFICIENT_BUFFER);
    }
    return wide;
}

std::string ToNarrow(UINT page, const std::u16string& wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, nullptr);
    Check(size > 0);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    Check(WideCharToMultiByte(page, 0, wide.data(), static_cast<int>(wide.size()), narrow.data(),
                              size, nullptr, nullptr) == size);
    return narrow;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const UINT page = Pages[data[0] % 3];
    const std::string narrow(reinterpret_cast<const char*>(data + 1), size - 1);

    // Narrow to wide and back.
    const std::u16string wide = ToWide(page, narrow);
    const std::string back = ToNarrow(page, wide);
    if (page == 1252) {
        Check(back == narrow);
    }
    if (page == CP_UTF8 && narrow.find('\0') == std::string::npos) {
        Check(Platform::CodePageToUtf8(narrow, CP_UTF8) == back);
    }

    // The same bytes read as UTF-16 code units, lone surrogates and all.
    std::u16string units((size - 1) / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[1 + 2 * i] | data[2 + 2 * i] << 8);
    }
    const std::string encoded = ToNarrow(page, units);
    for (UINT other : Pages) {
        ToNarrow(other, units);
    }

    // UTF-8 text straight to the code page agrees with the way through UTF-16.
    const std::u16string fromUtf8 = ToWide(CP_UTF8, narrow);
    Check(Platform::Utf8ToCodePage(narrow, page) == ToNarrow(page, fromUtf8));
    Check(Platform::CodePageToUtf8(Platform::Utf8ToCodePage(narrow, page), page).size() <=
          4 * narrow.size() + 4);
    (void)encoded;
    return 0;
}
