// The connection point for the browser control's events (DWebBrowserEvents2): it holds the
// sinks a container advises and tells them the events the control fires.
#pragma once

#include <windows.h>

#include <ocidl.h>

#include <vector>

namespace Standin {

class EventPoint final : public IConnectionPoint {
public:
    // The point lives inside its container, the control, and counts its references as the
    // container's: a container hands out its points, and they keep it alive.
    explicit EventPoint(IConnectionPointContainer& container);
    EventPoint(const EventPoint&) = delete;
    EventPoint& operator=(const EventPoint&) = delete;
    ~EventPoint();

    // The interface whose events the point tells.
    static const IID& EventsInterface();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IConnectionPoint
    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE GetConnectionPointContainer(
        IConnectionPointContainer** container) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;
    HRESULT STDMETHODCALLTYPE EnumConnections(IEnumConnections** connections) override;

    // Tells every sink advised now of the event, through its IDispatch::Invoke.
    void Fire(DISPID event, DISPPARAMS& parameters);

private:
    struct Connection {
        DWORD cookie;
        IDispatch* sink;
    };

    IConnectionPointContainer& container_;
    std::vector<Connection> connections_;
    DWORD lastCookie_ = 0;
};

} // namespace Standin
