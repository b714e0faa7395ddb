// Conversions between WideString and the ANSI code page.
#include "rtl/WideString.h"
#include "kernel/CodePages.h"

#include <new>
#include <vector>

namespace {

BSTR AllocOrThrow(const OLECHAR* text, UINT length) {
    BSTR result = SysAllocStringLen(text, length);
    if (result == nullptr) {
        throw std::bad_alloc();
    }
    return result;
}

} // namespace

WideString::WideString(const AnsiString& narrow) {
    if (narrow.IsEmpty()) {
        return;
    }
    const int units = MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), narrow.Length(), nullptr, 0);
    bstr_ = AllocOrThrow(nullptr, static_cast<UINT>(units));
    MultiByteToWideChar(CP_ACP, 0, narrow.c_str(), narrow.Length(), bstr_, units);
}

WideString::WideString(Platform::WideTextView text) {
    if (!text.empty()) {
        bstr_ = AllocOrThrow(text.data(), static_cast<UINT>(text.size()));
    }
}

WideString::WideString(const WideString& other) {
    if (other.bstr_ != nullptr) {
        bstr_ = AllocOrThrow(other.bstr_, SysStringLen(other.bstr_));
    }
}

WideString::operator AnsiString() const {
    if (IsEmpty()) {
        return {};
    }
    return AnsiString(Platform::WideToCodePage(
        Platform::WideTextView(bstr_, static_cast<std::size_t>(Length())), CP_ACP));
}
