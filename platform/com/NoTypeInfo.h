// What an automation object that offers no type information answers.
#pragma once

#include "com/HResult.h"

struct ITypeInfo;

namespace Platform {

// What GetTypeInfoCount and GetTypeInfo answer for an object that offers no type information.
inline HRESULT NoTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}
inline HRESULT NoTypeInfo(ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return E_NOTIMPL;
}

} // namespace Platform
