// The window an OLE control is activated in, and the container's side of the control: the
// client site with the in-place interfaces, the frame, the control site and the ambient
// properties that a control of the system asks its container for.
#include "com/ComObject.h"
#include "com/Dispatch.h"
#include "com/OleControl.h"
#include "rtl/Exceptions.h"
#include "vcl/rules/Himetric.h"
#include "vcl/components/Screen.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/win32/Win32Control.h"

#include <mshtmhst.h>
#include <olectl.h>

#include <algorithm>
#include <iterator>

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

class ControlSite;

// The frame the control is active in: the form's top-level window, which owns the control's
// own dialogs and which EnableModeless is about, without tools or menus. It keeps the site
// alive while the control holds it, and tells it which of the control's sides is active.
class ControlFrame final : public ComObject<IOleInPlaceFrame> {
public:
    explicit ControlFrame(ControlSite& site);
    ~ControlFrame() override;

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override;
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceUIWindow
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object,
                                              LPCOLESTR) override;

    // IOleInPlaceFrame
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

protected:
    void* QueryMore(REFIID riid) override {
        if (riid == IID_IOleWindow || riid == IID_IOleInPlaceUIWindow) {
            return static_cast<IOleInPlaceFrame*>(this);
        }
        return nullptr;
    }

private:
    InterfacePtr<ControlSite> site_;
};

// What the host tells the browser control of itself: that the program is aware of the
// desktop's pixels per inch, so that the control draws the page at the desktop's scale, as the
// engine on Linux does, rather than at 96. Everything else stays the control's own: its 3-D
// border (no DOCHOSTUIFLAG_NO3DBORDER, as the layout asks for none), its context menu and its
// script-error box.
constexpr DWORD HostUiFlags = DOCHOSTUIFLAG_DPI_AWARE;

// The container's side of one control. The site keeps its window by handle only; the window
// tells it when it goes.
class ControlSite final : public ComObject<IOleClientSite, IOleInPlaceSite, IOleControlSite,
                                           IDispatch, IDocHostUIHandler> {
public:
    explicit ControlSite(HWND window) : window_(window) {}

    void WindowGone() { window_ = nullptr; }
    bool UiActive() const { return uiActive_; }
    void SetActiveObject(IOleInPlaceActiveObject* object) { active_ = object; }
    IOleInPlaceActiveObject* ActiveObject() const { return active_; }
    // The top-level window the site's window sits in: the form's.
    HWND FrameWindow() const {
        return window_ != nullptr ? GetAncestor(window_, GA_ROOT) : nullptr;
    }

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

    // IOleWindow: the site's own window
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
    // The control takes the user interface: it has the focus, and keeps it until the site
    // sees the focus go elsewhere (UpdateUiActivation).
    HRESULT STDMETHODCALLTYPE OnUIActivate() override {
        uiActive_ = true;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip,
                                               LPOLEINPLACEFRAMEINFO frameInfo) override {
        if (frame == nullptr || document == nullptr || position == nullptr || clip == nullptr ||
            frameInfo == nullptr) {
            return E_POINTER;
        }
        *frame = nullptr;
        *document = nullptr;
        ControlFrame* made = NewComObject<ControlFrame>(*this);
        if (made == nullptr) {
            return E_OUTOFMEMORY;
        }
        *frame = made;
        RECT client{};
        if (window_ != nullptr) {
            GetClientRect(window_, &client);
        }
        *position = client;
        *clip = client;
        frameInfo->cb = sizeof(OLEINPLACEFRAMEINFO);
        frameInfo->fMDIApp = FALSE;
        frameInfo->hwndFrame = FrameWindow();
        frameInfo->haccel = nullptr;
        frameInfo->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override {
        uiActive_ = false;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        active_.Clear();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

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

    // IDocHostUIHandler: the host's flags, and the control's own answers for the rest.
    HRESULT STDMETHODCALLTYPE ShowContextMenu(DWORD, POINT*, IUnknown*, IDispatch*) override {
        return S_FALSE; // the control shows its own menu
    }
    HRESULT STDMETHODCALLTYPE GetHostInfo(DOCHOSTUIINFO* info) override {
        if (info == nullptr) {
            return E_POINTER;
        }
        info->dwFlags = HostUiFlags;
        info->dwDoubleClick = DOCHOSTUIDBLCLK_DEFAULT;
        info->pchHostCss = nullptr;
        info->pchHostNS = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ShowUI(DWORD, IOleInPlaceActiveObject*, IOleCommandTarget*,
                                     IOleInPlaceFrame*, IOleInPlaceUIWindow*) override {
        return S_FALSE; // the control shows its own
    }
    HRESULT STDMETHODCALLTYPE HideUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE UpdateUI() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnDocWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnFrameWindowActivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, const GUID*, DWORD) override {
        return S_FALSE; // the control handles its own keys
    }
    HRESULT STDMETHODCALLTYPE GetOptionKeyPath(LPOLESTR* key, DWORD) override {
        if (key != nullptr) {
            *key = nullptr;
        }
        return S_FALSE; // the user's own settings
    }
    HRESULT STDMETHODCALLTYPE GetDropTarget(IDropTarget*, IDropTarget** target) override {
        if (target != nullptr) {
            *target = nullptr;
        }
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetExternal(IDispatch** external) override {
        if (external != nullptr) {
            *external = nullptr;
        }
        return S_FALSE; // pages get no window.external of the program's
    }
    HRESULT STDMETHODCALLTYPE TranslateUrl(DWORD, LPWSTR, LPWSTR* translated) override {
        if (translated != nullptr) {
            *translated = nullptr;
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE FilterDataObject(IDataObject*, IDataObject** filtered) override {
        if (filtered != nullptr) {
            *filtered = nullptr;
        }
        return S_FALSE;
    }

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
        return nullptr;
    }

private:
    HWND window_;
    InterfacePtr<IOleInPlaceActiveObject> active_;
    bool uiActive_ = false;
};

ControlFrame::ControlFrame(ControlSite& site) : site_(&site) {}

ControlFrame::~ControlFrame() = default;

HRESULT STDMETHODCALLTYPE ControlFrame::GetWindow(HWND* window) {
    if (window == nullptr) {
        return E_POINTER;
    }
    *window = site_->FrameWindow();
    return *window != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE ControlFrame::SetActiveObject(IOleInPlaceActiveObject* object,
                                                        LPCOLESTR) {
    site_->SetActiveObject(object);
    return S_OK;
}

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

    bool TakeFocus(FocusEntry entry) override {
        // The control takes the focus by taking its user interface, told where in its page to
        // enter as the system's controls are told it: by the Tab key that moves the focus,
        // which it reads with the Shift key's state (FocusEntryFor).
        if (object_ && site_ && !site_->UiActive()) {
            MSG key{};
            key.hwnd = Handle();
            key.message = WM_KEYDOWN;
            key.wParam = VK_TAB;
            key.lParam = static_cast<LPARAM>(1 | MapVirtualKeyA(VK_TAB, MAPVK_VK_TO_VSC) << 16);
            BYTE saved[256] = {};
            GetKeyboardState(saved);
            BYTE state[256];
            std::copy(std::begin(saved), std::end(saved), std::begin(state));
            state[VK_SHIFT] = entry == FocusEntry::Last ? 0x80 : 0;
            SetKeyboardState(state);
            RECT position{};
            GetClientRect(Handle(), &position);
            const HRESULT activated = object_->DoVerb(OLEIVERB_UIACTIVATE, &key, site_, 0,
                                                      Handle(), &position);
            SetKeyboardState(saved);
            if (SUCCEEDED(activated) && HasFocus()) {
                return true;
            }
        }
        // A control that takes no user interface takes the focus into its own window, which
        // sits in the site.
        const HWND inner = GetWindow(Handle(), GW_CHILD);
        SetFocus(inner != nullptr ? inner : Handle());
        return HasFocus();
    }

    // Gives the user interface back once the focus has moved to another of the program's
    // windows. While another program is active the thread has no focus, and a window of the
    // control's own, as its Find box, is not the program's: the control keeps its user
    // interface, with its page's focused element and caret, for the user's return.
    void UpdateUiActivation() {
        if (site_ && site_->UiActive() && FocusInAnotherComponent()) {
            InterfacePtr<IOleInPlaceObject> inPlace;
            if (object_ && object_.Supports(inPlace)) {
                inPlace->UIDeactivate();
            }
        }
    }

    // Tells the control that has the user interface that its frame, which is also its
    // document window, has been activated or deactivated.
    void FrameActivated(bool active) {
        if (site_ && site_->ActiveObject() != nullptr) {
            InterfacePtr<IOleInPlaceActiveObject> object(site_->ActiveObject());
            object->OnFrameWindowActivate(active ? TRUE : FALSE);
            object->OnDocWindowActivate(active ? TRUE : FALSE);
        }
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
    bool FocusInAnotherComponent() const {
        const HWND focus = GetFocus();
        if (focus == nullptr || HasFocus()) {
            return false;
        }
        const HWND desktop = GetDesktopWindow();
        for (HWND hwnd = focus; hwnd != nullptr && hwnd != desktop;
             hwnd = GetAncestor(hwnd, GA_PARENT)) {
            if (Win32WindowSide::Of(hwnd) != nullptr) {
                return true;
            }
        }
        return false;
    }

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

void UpdateUiActivation() {
    // The sites in the thread's forms: the focus that left one is in another window now.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND top, LPARAM) -> BOOL {
            EnumChildWindows(
                top,
                [](HWND hwnd, LPARAM) -> BOOL {
                    if (auto* site = dynamic_cast<Win32OleSiteWindow*>(Win32WindowSide::Of(hwnd))) {
                        site->UpdateUiActivation();
                    }
                    return TRUE;
                },
                0);
            return TRUE;
        },
        0);
}

void TellOleObjectsOfActivation(HWND form, bool active) {
    EnumChildWindows(
        form,
        [](HWND hwnd, LPARAM active) -> BOOL {
            if (auto* site = dynamic_cast<Win32OleSiteWindow*>(Win32WindowSide::Of(hwnd))) {
                site->FrameActivated(active != 0);
            }
            return TRUE;
        },
        active ? 1 : 0);
}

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
