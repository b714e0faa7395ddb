// Ownership rules of VARIANT: strings and interface references belong to the variant.
#include "com/Variant.h"
#include "com/Dispatch.h"
#include "com/Unknown.h"

void VariantInit(VARIANT* value) {
    if (value != nullptr) {
        *value = VARIANT{};
        value->vt = VT_EMPTY;
    }
}

HRESULT VariantClear(VARIANT* value) {
    if (value == nullptr) {
        return E_INVALIDARG;
    }
    if ((value->vt & VT_BYREF) == 0) {
        switch (value->vt) {
        case VT_BSTR:
            SysFreeString(value->bstrVal);
            break;
        case VT_UNKNOWN:
            if (value->punkVal != nullptr) {
                value->punkVal->Release();
            }
            break;
        case VT_DISPATCH:
            if (value->pdispVal != nullptr) {
                value->pdispVal->Release();
            }
            break;
        default:
            break;
        }
    }
    VariantInit(value);
    return S_OK;
}

HRESULT VariantCopy(VARIANT* target, const VARIANT* source) {
    if (target == nullptr || source == nullptr) {
        return E_INVALIDARG;
    }
    if (target == source) {
        return S_OK;
    }
    VariantClear(target);
    *target = *source;
    if ((source->vt & VT_BYREF) != 0) {
        return S_OK;
    }
    switch (source->vt) {
    case VT_BSTR:
        if (source->bstrVal != nullptr) {
            target->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
            if (target->bstrVal == nullptr) {
                VariantInit(target);
                return E_OUTOFMEMORY;
            }
        }
        break;
    case VT_UNKNOWN:
        if (source->punkVal != nullptr) {
            source->punkVal->AddRef();
        }
        break;
    case VT_DISPATCH:
        if (source->pdispVal != nullptr) {
            source->pdispVal->AddRef();
        }
        break;
    default:
        break;
    }
    return S_OK;
}
