// The connection point through which a container connects its sink for the browser's events.
#pragma once

#include "com/ComObject.h"
#include "com/InterfacePtr.h"
#include "com/OleControl.h"

#include <map>

namespace Platform {

constexpr HRESULT CONNECT_E_CANNOTCONNECT = MakeHResult(0x80040202);

// Sinks must be automation objects; this control fires no events yet, so connecting is all
// there is to it.
class EventConnection final : public ComObject<IConnectionPoint> {
public:
    explicit EventConnection(const IID& events) : events_(events) {}

    HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) override;
    HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) override;

    // Lets go of every sink, as closing the control does.
    void DisconnectAll() { sinks_.clear(); }
    std::size_t Connections() const { return sinks_.size(); }

private:
    IID events_;
    std::map<DWORD, InterfacePtr<IUnknown>> sinks_;
    DWORD nextCookie_ = 1;
};

} // namespace Platform
