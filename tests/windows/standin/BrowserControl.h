// The stand-in browser control: an in-place OLE control with a window of its own, the two
// automation members a container uses, Navigate and Document, and a connection point for its
// events.
#pragma once

#include "EventPoint.h"

#include <windows.h>

#include <ocidl.h>
#include <oleidl.h>

#include <string>

namespace Standin {

class Document;

class BrowserControl final : public IOleObject,
                             public IOleInPlaceObject,
                             public IOleInPlaceActiveObject,
                             public IPersistStreamInit,
                             public IConnectionPointContainer,
                             public IDispatch {
public:
    BrowserControl();
    BrowserControl(const BrowserControl&) = delete;
    BrowserControl& operator=(const BrowserControl&) = delete;

    // The window classes of the control's window and of its hidden window for its own
    // messages, registered once per process.
    static bool RegisterWindowClass();
    static void UnregisterWindowClass();

    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override;
    ULONG STDMETHODCALLTYPE Release() override;

    // IOleObject
    HRESULT STDMETHODCALLTYPE SetClientSite(IOleClientSite* site) override;
    HRESULT STDMETHODCALLTYPE GetClientSite(IOleClientSite** site) override;
    HRESULT STDMETHODCALLTYPE SetHostNames(LPCOLESTR, LPCOLESTR) override;
    HRESULT STDMETHODCALLTYPE Close(DWORD option) override;
    HRESULT STDMETHODCALLTYPE SetMoniker(DWORD, IMoniker*) override;
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
    HRESULT STDMETHODCALLTYPE InitFromData(IDataObject*, BOOL, DWORD) override;
    HRESULT STDMETHODCALLTYPE GetClipboardData(DWORD, IDataObject** data) override;
    HRESULT STDMETHODCALLTYPE DoVerb(LONG verb, LPMSG, IOleClientSite* site, LONG, HWND parent,
                                     LPCRECT position) override;
    HRESULT STDMETHODCALLTYPE EnumVerbs(IEnumOLEVERB** verbs) override;
    HRESULT STDMETHODCALLTYPE Update() override;
    HRESULT STDMETHODCALLTYPE IsUpToDate() override;
    HRESULT STDMETHODCALLTYPE GetUserClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE GetUserType(DWORD, LPOLESTR* name) override;
    HRESULT STDMETHODCALLTYPE SetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE GetExtent(DWORD aspect, SIZEL* size) override;
    HRESULT STDMETHODCALLTYPE Advise(IAdviseSink*, DWORD* connection) override;
    HRESULT STDMETHODCALLTYPE Unadvise(DWORD) override;
    HRESULT STDMETHODCALLTYPE EnumAdvise(IEnumSTATDATA** advises) override;
    HRESULT STDMETHODCALLTYPE GetMiscStatus(DWORD, DWORD* status) override;
    HRESULT STDMETHODCALLTYPE SetColorScheme(LOGPALETTE*) override;

    // IOleWindow, shared by IOleInPlaceObject and IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override;

    // IOleInPlaceObject
    HRESULT STDMETHODCALLTYPE InPlaceDeactivate() override;
    HRESULT STDMETHODCALLTYPE UIDeactivate() override;
    HRESULT STDMETHODCALLTYPE SetObjectRects(LPCRECT position, LPCRECT clip) override;
    HRESULT STDMETHODCALLTYPE ReactivateAndUndo() override;

    // IOleInPlaceActiveObject
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG) override;
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override;
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override;
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override;
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override;

    // IPersist, IPersistStreamInit: the control's stored data, which it takes and ignores.
    HRESULT STDMETHODCALLTYPE GetClassID(CLSID* clsid) override;
    HRESULT STDMETHODCALLTYPE IsDirty() override;
    HRESULT STDMETHODCALLTYPE Load(IStream* stream) override;
    HRESULT STDMETHODCALLTYPE Save(IStream*, BOOL) override;
    HRESULT STDMETHODCALLTYPE GetSizeMax(ULARGE_INTEGER* size) override;
    HRESULT STDMETHODCALLTYPE InitNew() override;

    // IConnectionPointContainer: the events' one point.
    HRESULT STDMETHODCALLTYPE EnumConnectionPoints(IEnumConnectionPoints** points) override;
    HRESULT STDMETHODCALLTYPE FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

    // IDispatch: Navigate and Document.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override;
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                            DISPID* ids) override;
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags,
                                     DISPPARAMS* parameters, VARIANT* result, EXCEPINFO*,
                                     UINT* argumentError) override;

private:
    ~BrowserControl();

    HRESULT Activate(IOleClientSite* site, HWND parent, LPCRECT position);
    // Takes the user interface, as OLEIVERB_UIACTIVATE asks: the site's OnUIActivate, the
    // frame's active object, the focus at the page's first or last part.
    HRESULT ActivateUserInterface(const MSG* message);
    // Opens the Find box over the frame, as Ctrl+F in the page does, with the focus in it.
    void OpenFindBox();
    HRESULT Navigate(DISPPARAMS* parameters, UINT* argumentError);
    // The pending navigation's end, when the message Navigate posted arrives: a new empty
    // document, and the events that tell it. An older navigation's message finds a newer one
    // pending and ends nothing.
    void CompleteNavigation(WPARAM navigation);
    void FireNavigationEvents(const std::string& url);
    HRESULT GetDocument(DISPPARAMS* parameters, VARIANT* result);
    void ReleaseDocument();
    void DestroyMessageWindow();

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam);
    static LRESULT CALLBACK MessageWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                   LPARAM lParam);

    LONG references_ = 1;
    IOleClientSite* site_ = nullptr;
    IOleInPlaceSite* inPlaceSite_ = nullptr;
    // The frame while the control has the user interface.
    IOleInPlaceFrame* frame_ = nullptr;
    HWND window_ = nullptr;
    SIZEL extent_;
    Document* document_ = nullptr;
    // The address shown: the last one navigated to.
    std::string url_;
    EventPoint events_;
    // A message-only window that receives the navigations' ends, made at the first Navigate.
    HWND messageWindow_ = nullptr;
    // The number of the last navigation begun, and whether it is still to end.
    WPARAM navigation_ = 0;
    bool navigationPending_ = false;
    // How many Tab and Shift+Tab presses the page keeps after the focus enters it
    // (HTMLMEMO_STANDIN_KEEP_TABS), and how many of each it has kept since.
    long keepTabs_ = 0;
    long tabsKept_ = 0;
    long backTabsKept_ = 0;
    // What the next blink of the caret is to note: the frame told inactive, the Find box
    // taking the focus; nothing when there is nothing to note.
    std::string blinkNote_;
    // The control's own modeless Find box, a window of the frame's, while it is open.
    HWND findBox_ = nullptr;
    // Whether the control has its state, loaded or new: it takes no verb before.
    bool initialised_ = false;
};

} // namespace Standin
