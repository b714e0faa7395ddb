// Text helpers that let one test source build for Linux and for Windows, where the wide
// character type and the way the ANSI code page is chosen differ.
#pragma once

#include "kernel/CodePages.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <string_view>

namespace TestText {

// The wide text of a u"" literal: WCHAR is char16_t on Linux and wchar_t on Windows, UTF-16
// on both, so the units carry over one for one.
inline Platform::WideText Wide(std::u16string_view units) {
    return Platform::WideText(units.begin(), units.end());
}

// Makes `codePage` the ANSI code page (CP_ACP) while the scope lasts, where that can be done.
// On Linux the layer takes it from the C library's locale, which a test may switch. On Windows
// it is the process's own, fixed when the process starts (under Wine, by LANG): a scope that
// asks for another one is not active, and its test skips (see ANSI_CODE_PAGE_OR_SKIP).
class AnsiCodePageScope {
public:
    explicit AnsiCodePageScope(UINT codePage) : codePage_(codePage) {
#ifndef _WIN32
        saved_ = std::setlocale(LC_ALL, nullptr);
        const char* name = LocaleFor(codePage);
        if (name == nullptr || std::setlocale(LC_ALL, name) == nullptr) {
            ADD_FAILURE() << "no locale installed for code page " << codePage
                          << (name != nullptr ? std::string(" (") + name + ")" : std::string());
        }
#endif
    }
    ~AnsiCodePageScope() {
#ifndef _WIN32
        std::setlocale(LC_ALL, saved_.c_str());
#endif
    }
    AnsiCodePageScope(const AnsiCodePageScope&) = delete;
    AnsiCodePageScope& operator=(const AnsiCodePageScope&) = delete;

    bool Active() const {
        return GetACP() == codePage_;
    }
    std::string Why() const {
        return "the ANSI code page is " + std::to_string(GetACP()) + ", not " +
               std::to_string(codePage_);
    }

private:
#ifndef _WIN32
    static const char* LocaleFor(UINT codePage) {
        switch (codePage) {
        case 936:
            return "zh_CN.GBK";
        case 1252:
            return "en_US.ISO-8859-1";
        case CP_UTF8:
            return "en_US.UTF-8";
        default:
            return nullptr;
        }
    }
    std::string saved_;
#endif
    UINT codePage_;
};

} // namespace TestText

// Enters the code page for the rest of the test, or skips the test where it can't be entered.
#define ANSI_CODE_PAGE_OR_SKIP(scope, codePage)                                                    \
    TestText::AnsiCodePageScope scope(codePage);                                                   \
    if (!scope.Active())                                                                           \
    GTEST_SKIP() << scope.Why()
