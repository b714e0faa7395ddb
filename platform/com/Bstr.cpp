// A BSTR points just past a 32-bit length, as on the system, so its length survives copies
// that see only the pointer.
#include "com/Bstr.h"

#include <cstdlib>
#include <cstring>

namespace {

DWORD* Prefix(BSTR text) {
    return reinterpret_cast<DWORD*>(text) - 1;
}

} // namespace

BSTR SysAllocString(const OLECHAR* text) {
    if (text == nullptr) {
        return nullptr;
    }
    UINT length = 0;
    while (text[length] != 0) {
        ++length;
    }
    return SysAllocStringLen(text, length);
}

BSTR SysAllocStringLen(const OLECHAR* text, UINT length) {
    const std::size_t bytes =
        sizeof(DWORD) + (static_cast<std::size_t>(length) + 1) * sizeof(OLECHAR);
    auto* block = static_cast<DWORD*>(std::malloc(bytes));
    if (block == nullptr) {
        return nullptr;
    }
    *block = length * sizeof(OLECHAR);
    auto* result = reinterpret_cast<BSTR>(block + 1);
    if (text != nullptr) {
        std::memcpy(result, text, length * sizeof(OLECHAR));
    } else {
        std::memset(result, 0, length * sizeof(OLECHAR));
    }
    result[length] = 0;
    return result;
}

void SysFreeString(BSTR text) {
    if (text != nullptr) {
        std::free(Prefix(text));
    }
}

UINT SysStringLen(BSTR text) {
    return text == nullptr ? 0 : *Prefix(text) / sizeof(OLECHAR);
}
