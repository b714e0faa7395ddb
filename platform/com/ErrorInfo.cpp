// The thread's error information, as OLE keeps it: one object per thread, taken by the first
// caller that asks.
#include "com/ErrorInfo.h"

namespace {

thread_local IErrorInfo* threadErrorInfo = nullptr;

} // namespace

HRESULT GetErrorInfo(DWORD reserved, IErrorInfo** info) {
    if (reserved != 0 || info == nullptr) {
        return E_INVALIDARG;
    }
    *info = threadErrorInfo;
    threadErrorInfo = nullptr;
    return *info != nullptr ? S_OK : S_FALSE;
}

HRESULT SetErrorInfo(DWORD reserved, IErrorInfo* info) {
    if (reserved != 0) {
        return E_INVALIDARG;
    }
    if (info != nullptr) {
        info->AddRef();
    }
    IErrorInfo* old = threadErrorInfo;
    threadErrorInfo = info;
    if (old != nullptr) {
        old->Release();
    }
    return S_OK;
}
