// The window an OLE control is activated in, and the container's side of the control: the
// client site with the in-place interfaces, the frame, the control site and the ambient
// properties that a control of the system asks its container for.
#include "com/ComObject.h"
#include "com/Dispatch.h"
#include "com/OleControl.h"
#include "rtl/Exceptions.h"
#include "vcl/Himetric.h"
#include "vcl/Screen.h"
#include "vcl/SignalGuard.h"
#include "vcl/win32/Win32Control.h"

#include <olectl.h>

namespace Platform {

namespace {

constexpr const char* SiteClassName = "OleControlSite";

LRESULT CALLBACK SiteProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

HWND MakeSiteWindow() {
    RegisterWindowClass(SiteClassName, SiteProcedure, COLOR_WINDOW);
    const HWND hwnd =
        CreateWindowExA(WS_EX_CONTROLPARENT, SiteClassName, "",
                        WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP, 0, 0, 0, 0,
                        ParkingWindow(), nullptr, ProgramModule(), nullptr);
    if (hwnd == nullptr) {
        RaiseLastOSError();
    }
    return hwnd;
}

// The container's side of one control. The site keeps its window by handle only; the window
// tells it when it goes.
class ControlSite final
    : public ComObject<IOleClientSite, IOleInPlaceSite, IOleInPlaceFrame, IOleControlSite,
                       IDispatch> {
public:
    explicit ControlSite(HWND window) : window_(window) {}

    void WindowGone() { window_ = nullptr; }
    void SetActiveObject(IOleInPlaceActiveObject* object) { active_ = object; }
    IOleInPlaceActiveObject* ActiveObject() const { return active_; }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        if (moniker != nullptr) {
            *moniker = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        if (container != nullptr) {
            *container = nullptr;
        }
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow, for both the in-place site and the frame
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        if (window == nullptr) {
            return E_POINTER;
        }
        *window = window_;
        return window_ != nullptr ? S_OK : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override {
        return window_ != nullptr ? S_OK : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO frameInfo) override {
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
            frameInfo == nullptr) {
            return E_POINTER;
        }
        *frame = this;
        AddRef();
        *document = nullptr;
        RECT client{};
        if (window_ != nullptr) {
            GetClientRect(window_, &client);
        }
        *position = client;
        *clip = client;
        frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = window_ != nullptr ? GetAncestor(window_, GA_ROOT) : nullptr;
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        active_.Clear();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow and IOleInPlaceFrame: a frame without tools or menus
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object,
                                              LPCOLESTR) override {
        active_ = object;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IOleControlSite
    HRESULT STDMETHODCALLTYPE OnControlInfoChanged() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockInPlaceActive(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE GetExtendedControl(IDispatch** control) override {
        if (control != nullptr) {
            *control = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE TransformCoords(POINTL* himetric, POINTF* container,
                                              DWORD flags) override {
        if (himetric == nullptr || container == nullptr) {
            return E_POINTER;
        }
        // The same pixels per inch as the control's extent is converted with.
        const int perInch = ScreenPixelsPerInch();
        if ((flags & XFORMCOORDS_HIMETRICTOCONTAINER) != 0) {
            container->x = HimetricToContainer(himetric->x, perInch);
            container->y = HimetricToContainer(himetric->y, perInch);
        } else if ((flags & XFORMCOORDS_CONTAINERTOHIMETRIC) != 0) {
            himetric->x = ContainerToHimetric(container->x, perInch);
            himetric->y = ContainerToHimetric(container->y, perInch);
        } else {
            return E_INVALIDARG;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(MSG*, DWORD) override { return S_FALSE; }
    HRESULT STDMETHODCALLTYPE OnFocus(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ShowPropertyFrame() override { return E_NOTIMPL; }

    // IDispatch: the ambient properties. The control runs in user mode, not in a designer;
    // it asks for others, which take their defaults.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        return NoTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        return NoTypeInfo(info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS*,
                                     VARIANT* result, EXCEPINFO*, UINT*) override {
        if ((flags & DISPATCH_PROPERTYGET) == 0 || result == nullptr) {
            return DISP_E_MEMBERNOTFOUND;
        }
        VariantInit(result);
        switch (member) {
        case DISPID_AMBIENT_USERMODE:
        case DISPID_AMBIENT_MESSAGEREFLECT:
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_TRUE;
            return S_OK;
        case DISPID_AMBIENT_SHOWGRABHANDLES:
        case DISPID_AMBIENT_SHOWHATCHING:
        case DISPID_AMBIENT_UIDEAD:
            result->vt = VT_BOOL;
            result->boolVal = VARIANT_FALSE;
            return S_OK;
        default:
            return DISP_E_MEMBERNOTFOUND;
        }
    }

protected:
    void* QueryMore(REFIID riid) override {
        if (riid == IID_IOleWindow) {
            return static_cast<IOleInPlaceSite*>(this);
        }
        if (riid == IID_IOleInPlaceUIWindow) {
            return static_cast<IOleInPlaceFrame*>(this);
        }
        return nullptr;
    }

private:
    HWND window_;
    InterfacePtr<IOleInPlaceActiveObject> active_;
};

class Win32OleSiteWindow final : public Win32Control<OleSiteWindow> {
public:
    Win32OleSiteWindow() { Attach(MakeSiteWindow()); }

    ~Win32OleSiteWindow() override {
        if (site_) {
            site_->WindowGone();
        }
    }

    IOleClientSite* ClientSite() override {
        if (!site_) {
            ControlSite* site = NewComObject<ControlSite>(Handle());
            if (site == nullptr) {
                OleError(E_OUTOFMEMORY);
            }
            site_ = InterfacePtr<ControlSite>::Adopt(site);
        }
        return site_;
    }

    void SetObject(IOleObject* object) override {
        object_ = object;
        active_.Clear();
        if (object_) {
            object_.Supports(active_);
        }
        if (site_ && !object_) {
            site_->SetActiveObject(nullptr);
        }
    }

    bool TakeFocus(FocusEntry) override {
        // The focus goes into the control's own window, which sits in the site.
        // FIXME: the control is never UI-activated, so it can't be told where in its page the
        // focus enters: it enters where the control puts it, for FocusEntry::Last too.
        const HWND inner = GetWindow(Handle(), GW_CHILD);
        SetFocus(inner != nullptr ? inner : Handle());
        return HasFocus();
    }

    // The control's side that takes keyboard messages: the one it made active, or the one it
    // answers for itself.
    IOleInPlaceActiveObject* KeyboardTarget() const {
        if (site_ && site_->ActiveObject() != nullptr) {
            return site_->ActiveObject();
        }
        return active_;
    }

    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_SETFOCUS:
            if (const HWND inner = GetWindow(Window(), GW_CHILD)) {
                SetFocus(inner);
            }
            return 0;
        case WM_SIZE:
            // The control's window fills the site.
            if (const HWND inner = GetWindow(Window(), GW_CHILD)) {
                SetWindowPos(inner, nullptr, 0, 0, LOWORD(lParam), HIWORD(lParam),
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            break;
        case WM_NCDESTROY:
            Release();
            break;
        default:
            break;
        }
        return DefWindowProcA(Window(), message, wParam, lParam);
    }

private:
    InterfacePtr<ControlSite> site_;
    InterfacePtr<IOleObject> object_;
    InterfacePtr<IOleInPlaceActiveObject> active_;
};

LRESULT CALLBACK SiteProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (auto* site = dynamic_cast<Win32OleSiteWindow*>(Win32WindowSide::Of(hwnd))) {
        return site->Receive(message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

bool OfferKeyToOleObject(MSG& message) {
    for (HWND hwnd = message.hwnd; hwnd != nullptr; hwnd = GetParent(hwnd)) {
        if (auto* site = dynamic_cast<Win32OleSiteWindow*>(Win32WindowSide::Of(hwnd))) {
            IOleInPlaceActiveObject* target = site->KeyboardTarget();
            return target != nullptr && target->TranslateAccelerator(&message) == S_OK;
        }
        if ((GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) == 0) {
            break;
        }
    }
    return false;
}

std::unique_ptr<OleSiteWindow> NewOleSiteWindow() {
    return std::make_unique<Win32OleSiteWindow>();
}

} // namespace Platform
