// Hosting an OLE control: creation, in-place activation in a window of the form, extents and
// teardown.
#include "vcl/components/OleCtrls.h"
#include "com/ComObject.h"
#include "com/HGlobalStream.h"
#include "com/Ole.h"
#include "com/PersistStreamInit.h"
#include "rtl/Exceptions.h"
#include "vcl/rules/Himetric.h"
#include "vcl/components/Screen.h"
#include "vcl/layout/StoredProperties.h"

#include <algorithm>

namespace {

// Receives the object's events and handles none of them.
class EventSink final : public Platform::ComObject<IDispatch> {
public:
    explicit EventSink(REFIID events) : events_(events) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return Platform::NoTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        return Platform::NoTypeInfo(info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return S_OK;
    }

protected:
    // The object asks for its events interface when the sink is advised.
    void* QueryMore(REFIID riid) override {
        return riid == events_ ? static_cast<IDispatch*>(this) : nullptr;
    }

private:
    IID events_;
};

} // namespace

TOleControl::TOleControl(TComponent* AOwner, REFCLSID clsid, REFIID eventsIid)
    : TWinControl(AOwner), clsid_(clsid), eventsIid_(eventsIid),
      siteWindow_(Platform::NewOleSiteWindow()) {
    StoreBounds(0, 0, 100, 50);
    siteWindow_->SetSize(100, 50);
    SetTabStop(true);
    SetControlWindow(*siteWindow_);
    OleCheck(CoCreateInstance(clsid_, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                              IID_IOleObject, reinterpret_cast<void**>(&oleObject_)));
    if (FAILED(oleObject_->GetMiscStatus(DVASPECT_CONTENT, &miscStatus_))) {
        miscStatus_ = 0;
    }
    // Objects that act like labels, or never take the user interface, are no tab stops.
    if ((miscStatus_ & (OLEMISC_ACTSLIKELABEL | OLEMISC_NOUIACTIVATE)) != 0) {
        SetTabStop(false);
    }
    // An object that asks for its site first gets it before anything else is asked of it,
    // the extent that reading the layout passes on among them.
    if ((miscStatus_ & OLEMISC_SETCLIENTSITEFIRST) != 0) {
        SetSite();
    }
}

TOleControl::~TOleControl() {
    DestroyControl();
}

_di_IDispatch TOleControl::GetControlDispatch() const {
    _di_IDispatch dispatch;
    if (!oleObject_ || !oleObject_.Supports(dispatch)) {
        OleError(E_NOINTERFACE);
    }
    return dispatch;
}

void TOleControl::CreateWnd() {
    // An object that asks for its site first has had it since its creation: it may need the
    // site's window or ambient properties while it loads. Any other gets it after its state.
    LoadControlData();
    ConnectEvents();
    SetSite();
    RECT position{0, 0, GetWidth(), GetHeight()};
    OleCheck(oleObject_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, site_, 0, siteWindow_->Handle(),
                                &position));
    if (!oleObject_.Supports(inPlaceObject_)) {
        throw EOleError("OLE control activation failed");
    }
    siteWindow_->SetObject(oleObject_);
    AdoptReportedExtent();
    SetObjectRects();
}

void TOleControl::SetSite() {
    if (siteSet_) {
        return;
    }
    if (!site_) {
        site_ = siteWindow_->ClientSite();
    }
    OleCheck(oleObject_->SetClientSite(site_));
    siteSet_ = true;
}

void TOleControl::LoadControlData() {
    _di_IPersistStreamInit persist;
    if (controlData_.empty() || !oleObject_.Supports(persist)) {
        return;
    }
    // The stream makes its own block, a movable one as it documents, and takes the state;
    // the object reads it from the start.
    _di_IStream stream;
    OleCheck(CreateStreamOnHGlobal(nullptr, TRUE, &stream));
    ULONG written = 0;
    OleCheck(stream->Write(controlData_.data(), static_cast<ULONG>(controlData_.size()), &written));
    if (written != controlData_.size()) {
        OleError(STG_E_MEDIUMFULL);
    }
    OleCheck(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr));
    OleCheck(persist->Load(stream));
}

void TOleControl::ConnectEvents() {
    _di_IConnectionPointContainer container;
    _di_IConnectionPoint point;
    if (!oleObject_.Supports(container) ||
        FAILED(container->FindConnectionPoint(eventsIid_, &point)) || !point) {
        return; // an object without these events just has none to tell
    }
    EventSink* sink = Platform::NewComObject<EventSink>(eventsIid_);
    if (sink == nullptr) {
        OleError(E_OUTOFMEMORY);
    }
    const _di_IUnknown held = _di_IUnknown::Adopt(static_cast<IDispatch*>(sink));
    DWORD cookie = 0;
    if (SUCCEEDED(point->Advise(held, &cookie))) {
        eventPoint_ = point;
        eventCookie_ = cookie;
    }
}

void TOleControl::AdoptReportedExtent() {
    SIZEL extent{};
    if (FAILED(oleObject_->GetExtent(DVASPECT_CONTENT, &extent))) {
        return;
    }
    const int pixelsPerInch = Platform::ScreenPixelsPerInch();
    const int width = Platform::HimetricToPixels(extent.cx, pixelsPerInch);
    const int height = Platform::HimetricToPixels(extent.cy, pixelsPerInch);
    if (width >= 0 && height >= 0) {
        // The object told its size itself; telling it back would be an echo.
        TWinControl::SetBounds(GetLeft(), GetTop(), width, height);
    }
}

void TOleControl::SetObjectRects() {
    if (inPlaceObject_) {
        const RECT position{0, 0, GetWidth(), GetHeight()};
        inPlaceObject_->SetObjectRects(&position, &position);
    }
}

void TOleControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (oleObject_ && (AWidth != GetWidth() || AHeight != GetHeight())) {
        const int pixelsPerInch = Platform::ScreenPixelsPerInch();
        SIZEL extent{Platform::PixelsToHimetric(AWidth, pixelsPerInch),
                     Platform::PixelsToHimetric(AHeight, pixelsPerInch)};
        if (FAILED(oleObject_->SetExtent(DVASPECT_CONTENT, &extent))) {
            AWidth = GetWidth();
            AHeight = GetHeight();
        }
    }
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    SetObjectRects();
}

void TOleControl::DestroyControl() noexcept {
    if (inPlaceObject_) {
        inPlaceObject_->InPlaceDeactivate();
        inPlaceObject_.Clear();
    }
    siteWindow_->SetObject(nullptr);
    if (eventPoint_) {
        eventPoint_->Unadvise(eventCookie_);
        eventPoint_.Clear();
    }
    if (oleObject_) {
        oleObject_->Close(OLECLOSE_NOSAVE);
        oleObject_->SetClientSite(nullptr);
        oleObject_.Clear();
    }
    site_.Clear();
}

const Platform::PropertyTable& TOleControl::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        Platform::PropertyTable properties(&TWinControl::StoredProperties());
        properties.Binary("ControlData", &TOleControl::SetControlData);
        return properties;
    }();
    return table;
}
