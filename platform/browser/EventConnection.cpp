// Advise keeps an automation reference to the sink until Unadvise or the control's close.
#include "browser/EventConnection.h"
#include "com/ComEntry.h"
#include "com/Dispatch.h"

namespace Platform {

HRESULT STDMETHODCALLTYPE EventConnection::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) {
        return E_POINTER;
    }
    *iid = events_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventConnection::Advise(IUnknown* sink, DWORD* cookie) {
    if (cookie == nullptr) {
        return E_POINTER;
    }
    *cookie = 0;
    if (sink == nullptr) {
        return E_POINTER;
    }
    InterfacePtr<IUnknown> connected;
    if (FAILED(sink->QueryInterface(events_, reinterpret_cast<void**>(&connected))) &&
        FAILED(sink->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&connected)))) {
        return CONNECT_E_CANNOTCONNECT;
    }
    return ComEntry([&] {
        sinks_.emplace(nextCookie_, std::move(connected));
        *cookie = nextCookie_++;
        return S_OK;
    });
}

HRESULT STDMETHODCALLTYPE EventConnection::Unadvise(DWORD cookie) {
    return sinks_.erase(cookie) == 1 ? S_OK : CONNECT_E_NOCONNECTION;
}

} // namespace Platform
