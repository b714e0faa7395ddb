#include "EventPoint.h"
#include "Recording.h"

#include <exdisp.h>
#include <olectl.h>

#include <string>

namespace Standin {

EventPoint::EventPoint(IConnectionPointContainer& container) : container_(container) {}

EventPoint::~EventPoint() {
    // A container that never unadvised has left its sinks here; they go with the control.
    for (const Connection& connection : connections_) {
        connection.sink->Release();
    }
}

const IID& EventPoint::EventsInterface() {
    return DIID_DWebBrowserEvents2;
}

HRESULT STDMETHODCALLTYPE EventPoint::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (riid != IID_IUnknown && riid != IID_IConnectionPoint) {
        return E_NOINTERFACE;
    }
    *object = static_cast<IConnectionPoint*>(this);
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE EventPoint::AddRef() {
    return container_.AddRef();
}

ULONG STDMETHODCALLTYPE EventPoint::Release() {
    return container_.Release();
}

HRESULT STDMETHODCALLTYPE EventPoint::GetConnectionInterface(IID* iid) {
    if (iid == nullptr) {
        return E_POINTER;
    }
    *iid = EventsInterface();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventPoint::GetConnectionPointContainer(
    IConnectionPointContainer** container) {
    if (container == nullptr) {
        return E_POINTER;
    }
    container_.AddRef();
    *container = &container_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventPoint::Advise(IUnknown* sink, DWORD* cookie) {
    if (cookie != nullptr) {
        *cookie = 0;
    }
    if (sink == nullptr || cookie == nullptr) {
        return E_POINTER;
    }
    // The sink is asked for the events' interface, as a connection point asks it; the events
    // are then called through that, which is a dispatch interface.
    IDispatch* events = nullptr;
    if (FAILED(sink->QueryInterface(EventsInterface(), reinterpret_cast<void**>(&events))) ||
        events == nullptr) {
        LogLine("Advise refused: the sink has no DWebBrowserEvents2");
        return CONNECT_E_CANNOTCONNECT;
    }
    // Cookies are never 0 and never given twice.
    connections_.push_back({++lastCookie_, events});
    *cookie = lastCookie_;
    LogLine("Advise " + std::to_string(lastCookie_));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE EventPoint::Unadvise(DWORD cookie) {
    for (auto at = connections_.begin(); at != connections_.end(); ++at) {
        if (at->cookie == cookie) {
            IDispatch* sink = at->sink;
            connections_.erase(at);
            LogLine("Unadvise " + std::to_string(cookie));
            sink->Release();
            return S_OK;
        }
    }
    LogLine("Unadvise unknown " + std::to_string(cookie));
    return CONNECT_E_NOCONNECTION;
}

HRESULT STDMETHODCALLTYPE EventPoint::EnumConnections(IEnumConnections** connections) {
    if (connections != nullptr) {
        *connections = nullptr;
    }
    return E_NOTIMPL;
}

void EventPoint::Fire(DISPID event, DISPPARAMS& parameters) {
    // A sink may unadvise, or advise another, while it is told: the ones advised now are told,
    // each held while it is.
    std::vector<Connection> told = connections_;
    for (const Connection& connection : told) {
        connection.sink->AddRef();
    }
    for (const Connection& connection : told) {
        connection.sink->Invoke(event, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &parameters,
                                nullptr, nullptr, nullptr);
        connection.sink->Release();
    }
}

} // namespace Standin
