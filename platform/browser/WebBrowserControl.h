// The HTML browser control: an OLE control with the browser's automation interface, whose
// inside is a BrowserEngine.
#pragma once

#include "browser/BrowserEngine.h"
#include "browser/ControlState.h"
#include "browser/EventConnection.h"
#include "browser/HtmlDocument.h"
#include "browser/WebBrowserIds.h"
#include "com/ComObject.h"
#include "com/OleControl.h"
#include "com/PersistStreamInit.h"

#include <memory>

namespace Platform {

class WebBrowserControl final : public ComObject<IWebBrowser2, IOleObject, IOleInPlaceObject,
                                                 IPersistStreamInit, IConnectionPointContainer> {
public:
    explicit WebBrowserControl(std::unique_ptr<BrowserEngine> engine);
    ~WebBrowserControl() override;

    // IDispatch, for the members of IWebBrowser2 that this control offers: Navigate and
    // Document.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID riid, LCID locale, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argumentError) override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG message, IOleClientSite* site, LONG index,
                                     HWND parent, LPCRECT position) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) override;

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) override;
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;

    // IPersistStreamInit: the control's stored state.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(LPSTREAM stream) override;
    HRESULT STDMETHODCALLTYPE Save(LPSTREAM stream, BOOL clearDirty) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;

    // IConnectionPointContainer
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    // For tests of the platform: the engine behind a control, or null for other objects.
    static BrowserEngine* EngineOf(IUnknown* control);

protected:
    void* QueryMore(REFIID riid) override;

private:
    HRESULT Navigate(DISPPARAMS* parameters, UINT* argumentError);
    HRESULT GetDocument(DISPPARAMS* parameters, VARIANT* result);

    std::shared_ptr<BrowserEngine> engine_;
    InterfacePtr<IOleClientSite> site_;
    InterfacePtr<EventConnection> events_;
    InterfacePtr<HtmlDocument> document_;
    ControlState state_;
    bool active_ = false;
};

} // namespace Platform
