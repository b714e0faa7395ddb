// The OLE interfaces between a control and the container that hosts it in a window: the
// methods this platform's containers and controls call, in the system's order.
#pragma once

#include "com/InterfacePtr.h"
#include "com/Unknown.h"

constexpr DWORD DVASPECT_CONTENT = 1;

constexpr LONG OLEIVERB_PRIMARY = 0;
constexpr LONG OLEIVERB_SHOW = -1;
constexpr LONG OLEIVERB_HIDE = -3;
constexpr LONG OLEIVERB_UIACTIVATE = -4;
constexpr LONG OLEIVERB_INPLACEACTIVATE = -5;

constexpr DWORD OLECLOSE_SAVEIFDIRTY = 0;
constexpr DWORD OLECLOSE_NOSAVE = 1;
constexpr DWORD OLECLOSE_PROMPTSAVE = 2;

constexpr DWORD OLEMISC_ACTIVATEWHENVISIBLE = 0x100;
constexpr DWORD OLEMISC_INSIDEOUT = 0x80;
constexpr DWORD OLEMISC_ACTSLIKEBUTTON = 0x1000;
constexpr DWORD OLEMISC_ACTSLIKELABEL = 0x2000;
constexpr DWORD OLEMISC_NOUIACTIVATE = 0x4000;
constexpr DWORD OLEMISC_SETCLIENTSITEFIRST = 0x20000;

struct MSG;
using LPMSG = MSG*;

// The container's side of a hosted object. (GetMoniker and GetContainer are not offered.)
struct IOleClientSite : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SaveObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE ShowObject() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL show) = 0;
    virtual HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() = 0;

protected:
    ~IOleClientSite() = default;
};

// The hosted object itself.
struct IOleObject : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) = 0;
    virtual HRESULT STDMETHODCALLTYPE Close(DWORD saveOption) = 0;
    // Activates the object in `parent`, a window of the container, inside `position`.
    virtual HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG message, IOleClientSite* site,
                                             LONG index, HWND parent, LPCRECT position) = 0;
    // Extents are in HIMETRIC units, hundredths of a millimetre.
    virtual HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD aspect, DWORD* status) = 0;

protected:
    ~IOleObject() = default;
};

struct IOleWindow : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) = 0;
    virtual HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL enterMode) = 0;

protected:
    ~IOleWindow() = default;
};

// An object that can live inside the container's window rather than in a window of its own.
struct IOleInPlaceObject : IOleWindow {
    virtual HRESULT STDMETHODCALLTYPE InPlaceDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE UIDeactivate() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) = 0;
    virtual HRESULT STDMETHODCALLTYPE ReactivateAndUndo() = 0;

protected:
    ~IOleInPlaceObject() = default;
};

struct IConnectionPoint;

// Where a container connects the sinks for an object's events. (EnumConnectionPoints is not
// offered.)
struct IConnectionPointContainer : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid,
                                                          IConnectionPoint** point) = 0;

protected:
    ~IConnectionPointContainer() = default;
};

// (GetConnectionPointContainer and EnumConnections are not offered.)
struct IConnectionPoint : IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetConnectionInterface(IID* iid) = 0;
    virtual HRESULT STDMETHODCALLTYPE Advise(IUnknown* sink, DWORD* cookie) = 0;
    virtual HRESULT STDMETHODCALLTYPE Unadvise(DWORD cookie) = 0;

protected:
    ~IConnectionPoint() = default;
};

DECLARE_INTERFACE_ID(IOleClientSite, "{00000118-0000-0000-C000-000000000046}");
DECLARE_INTERFACE_ID(IOleObject, "{00000112-0000-0000-C000-000000000046}");
DECLARE_INTERFACE_ID(IOleWindow, "{00000114-0000-0000-C000-000000000046}");
DECLARE_INTERFACE_ID(IOleInPlaceObject, "{00000113-0000-0000-C000-000000000046}");
DECLARE_INTERFACE_ID(IConnectionPointContainer, "{B196B284-BAB4-101A-B69C-00AA00341D07}");
DECLARE_INTERFACE_ID(IConnectionPoint, "{B196B286-BAB4-101A-B69C-00AA00341D07}");

using _di_IOleObject = InterfacePtr<IOleObject>;
using _di_IOleInPlaceObject = InterfacePtr<IOleInPlaceObject>;
using _di_IOleClientSite = InterfacePtr<IOleClientSite>;
using _di_IConnectionPointContainer = InterfacePtr<IConnectionPointContainer>;
using _di_IConnectionPoint = InterfacePtr<IConnectionPoint>;
