// WideString: automation's UTF-16 text, held as a BSTR.
#pragma once

#include "com/Bstr.h"
#include "kernel/CodePages.h"
#include "rtl/AnsiString.h"

#include <string_view>
#include <utility>

class WideString {
public:
    WideString() = default;
    // Narrow text is taken as the system's ANSI code page, with no conversion flags.
    WideString(const AnsiString& narrow);
    WideString(const char* narrow) : WideString(AnsiString(narrow)) {}
    WideString(Platform::WideTextView text);
    WideString(const WideString& other);
    WideString(WideString&& other) noexcept : bstr_(std::exchange(other.bstr_, nullptr)) {}
    ~WideString() { SysFreeString(bstr_); }
    WideString& operator=(WideString other) noexcept {
        std::swap(bstr_, other.bstr_);
        return *this;
    }

    int Length() const { return static_cast<int>(SysStringLen(bstr_)); }
    bool IsEmpty() const { return Length() == 0; }
    // Null for the empty string, as a BSTR may be.
    BSTR c_bstr() const { return bstr_; }
    Platform::WideTextView View() const {
        return bstr_ == nullptr ? Platform::WideTextView() : Platform::WideTextView(bstr_, SysStringLen(bstr_));
    }

    // Back to the ANSI code page; characters it lacks become its default character.
    operator AnsiString() const;

    friend bool operator==(const WideString& a, const WideString& b) {
        return a.View() == b.View();
    }

private:
    BSTR bstr_ = nullptr;
};
