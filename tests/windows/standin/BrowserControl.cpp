#include "BrowserControl.h"
#include "Document.h"
#include "Recording.h"

#include <exdisp.h>
#include <exdispid.h>
#include <mshtmhst.h>
#include <olectl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <new>

namespace Standin {

namespace {

constexpr wchar_t WindowClassName[] = L"HtmlmemoStandinBrowser";
constexpr wchar_t MessageWindowClassName[] = L"HtmlmemoStandinBrowserMessages";

// Posted to the message window by Navigate; wParam is the navigation's number.
constexpr UINT NavigationEnds = WM_APP + 1;

// Member ids of the browser's automation interface.
constexpr DISPID NavigateId = 104;
constexpr DISPID DocumentId = 203;

// 300 by 150 pixels at 96 pixels per inch.
constexpr SIZEL DefaultExtent{7938, 3969};

constexpr DWORD MiscStatus = OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT |
                             OLEMISC_ACTIVATEWHENVISIBLE | OLEMISC_RECOMPOSEONRESIZE |
                             OLEMISC_CANTLINKINSIDE;

bool classRegistered = false;
bool messageClassRegistered = false;

std::string RectText(const RECT& rect) {
    char text[80];
    std::snprintf(text, sizeof text, "%ld %ld %ld %ld", static_cast<long>(rect.left),
                  static_cast<long>(rect.top), static_cast<long>(rect.right),
                  static_cast<long>(rect.bottom));
    return text;
}

std::string HexText(unsigned long long value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx", value);
    return text;
}

// What the system's control asks of its host once it has a site: the host's UI flags, whether
// the host shows a context menu of its own, and whether it takes commands such as the
// script-error box (IOleCommandTarget).
void AskHost(IOleClientSite* site) {
    IDocHostUIHandler* host = nullptr;
    if (FAILED(site->QueryInterface(__uuidof(IDocHostUIHandler), reinterpret_cast<void**>(&host))) ||
        host == nullptr) {
        LogLine("HostInfo none");
    } else {
        DOCHOSTUIINFO info{};
        info.cbSize = sizeof info;
        const HRESULT answered = host->GetHostInfo(&info);
        LogLine("HostInfo " + HexText(static_cast<unsigned long>(answered)) + " " +
                HexText(info.dwFlags) + " " + std::to_string(info.dwDoubleClick));
        POINT where{0, 0};
        const HRESULT menu = host->ShowContextMenu(CONTEXT_MENU_DEFAULT, &where, nullptr, nullptr);
        LogLine("ShowContextMenu " + HexText(static_cast<unsigned long>(menu)));
        host->Release();
    }
    IOleCommandTarget* commands = nullptr;
    if (SUCCEEDED(site->QueryInterface(IID_IOleCommandTarget, reinterpret_cast<void**>(&commands))) &&
        commands != nullptr) {
        LogLine("CommandTarget offered");
        commands->Release();
    } else {
        LogLine("CommandTarget none");
    }
}

// A window handle as the tests' inspection tool writes it.
std::string HandleText(HWND window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

const VARIANT& Dereferenced(const VARIANT& argument) {
    if (argument.vt == (VT_VARIANT | VT_BYREF) && argument.pvarVal != nullptr) {
        return *argument.pvarVal;
    }
    return argument;
}

// The layout of the control's stored state as this program stores it: the control's own block
// with its extent and settings, then an empty shell link. The bytes at the given offsets, as
// little-endian numbers of the given size, or, for a GUID, as its 16 bytes.
struct StateField {
    size_t offset;
    size_t size;
    unsigned long value; // for the numbers
    const char* name;
};
constexpr StateField StateNumbers[] = {
    {0, 4, 76, "first block's length"},
    {36, 4, 76, "setting at 36"},
    {48, 4, 1, "setting at 48"},
    {68, 4, 8, "setting at 68"},
    {72, 4, 0, "setting at 72"},
    {76, 4, 76, "shell link HeaderSize"},
    {96, 4, 0x80, "shell link LinkFlags"},
    {100, 4, 0, "shell link FileAttributes"},
    {128, 4, 0, "shell link FileSize"},
    {132, 4, 0, "shell link IconIndex"},
    {136, 4, 1, "shell link ShowCommand"},
    {140, 2, 0, "shell link HotKey"},
    {152, 4, 0, "shell link terminal block"},
};
// The ranges that hold zeros: the settings at 12 and 40, the link's three times and its
// reserved fields.
constexpr std::pair<size_t, size_t> StateZeros[] = {{12, 36}, {40, 48}, {104, 128}, {142, 152}};
constexpr unsigned char LargeIconsView[16] = {0xE0, 0xD0, 0x57, 0x00, 0x73, 0x35, 0xCF, 0x11,
                                              0xAE, 0x69, 0x08, 0x00, 0x2B, 0x2E, 0x12, 0x62};
constexpr unsigned char ShellLinkClass[16] = {0x01, 0x14, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00,
                                              0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46};
constexpr size_t StateSize = 156;

unsigned long NumberAt(const std::string& bytes, size_t offset, size_t size) {
    unsigned long value = 0;
    for (size_t i = size; i-- > 0;) {
        value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    }
    return value;
}

// What differs in the state from the form above, or nothing; the extent it holds.
std::string StateDifference(const std::string& bytes, SIZEL& extent) {
    if (bytes.size() != StateSize) {
        return "length " + std::to_string(bytes.size());
    }
    for (const StateField& field : StateNumbers) {
        if (NumberAt(bytes, field.offset, field.size) != field.value) {
            return field.name;
        }
    }
    for (const auto& [begin, end] : StateZeros) {
        for (size_t i = begin; i < end; ++i) {
            if (bytes[i] != 0) {
                return "byte " + std::to_string(i);
            }
        }
    }
    if (bytes.compare(52, 16, reinterpret_cast<const char*>(LargeIconsView), 16) != 0) {
        return "view identifier";
    }
    if (bytes.compare(80, 16, reinterpret_cast<const char*>(ShellLinkClass), 16) != 0) {
        return "shell link LinkCLSID";
    }
    extent.cx = static_cast<LONG>(NumberAt(bytes, 4, 4));
    extent.cy = static_cast<LONG>(NumberAt(bytes, 8, 4));
    return {};
}

// The timer that blinks the caret of the page's focused field.
constexpr UINT_PTR CaretTimer = 1;

// Registers one of the stand-in's window classes, whose windows belong to a control.
bool RegisterControlClass(const wchar_t* name, WNDPROC procedure, UINT style, HCURSOR cursor) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ModuleInstance();
    windowClass.hCursor = cursor;
    windowClass.lpszClassName = name;
    return RegisterClassExW(&windowClass) != 0;
}

// The control a window of the stand-in belongs to, which it is told at its creation.
BrowserControl* ControlOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    return reinterpret_cast<BrowserControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

template <typename T>
void Drop(T*& pointer) {
    if (pointer != nullptr) {
        T* held = pointer;
        pointer = nullptr;
        held->Release();
    }
}

} // namespace

BrowserControl::BrowserControl()
    : extent_(DefaultExtent), events_(static_cast<IConnectionPointContainer&>(*this)),
      keepTabs_(NumberSetting(L"HTMLMEMO_STANDIN_KEEP_TABS")) {
    ModuleAddRef();
    LogLine("Created");
}

BrowserControl::~BrowserControl() {
    if (findBox_ != nullptr && IsWindow(findBox_)) {
        DestroyWindow(findBox_);
    }
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    DestroyMessageWindow();
    Drop(frame_);
    Drop(inPlaceSite_);
    Drop(site_);
    ReleaseDocument();
    LogLine("Destroyed");
    ModuleRelease();
}

bool BrowserControl::RegisterWindowClass() {
    if (!messageClassRegistered) {
        messageClassRegistered =
            RegisterControlClass(MessageWindowClassName, MessageWindowProcedure, 0, nullptr);
    }
    if (!classRegistered) {
        classRegistered = RegisterControlClass(
            WindowClassName, WindowProcedure, CS_HREDRAW | CS_VREDRAW,
            LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW)));
    }
    return classRegistered && messageClassRegistered;
}

void BrowserControl::UnregisterWindowClass() {
    if (classRegistered) {
        UnregisterClassW(WindowClassName, ModuleInstance());
        classRegistered = false;
    }
    if (messageClassRegistered) {
        UnregisterClassW(MessageWindowClassName, ModuleInstance());
        messageClassRegistered = false;
    }
}

LRESULT CALLBACK BrowserControl::MessageWindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                        LPARAM lParam) {
    BrowserControl* self = ControlOf(window, message, lParam);
    if (message == NavigationEnds && self != nullptr) {
        self->CompleteNavigation(wParam);
        return 0;
    }
    if (message == WM_NCDESTROY) {
        if (self != nullptr && self->messageWindow_ == window) {
            self->messageWindow_ = nullptr;
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void BrowserControl::DestroyMessageWindow() {
    // A navigation still pending ends with the window: its message goes with it.
    navigationPending_ = false;
    if (messageWindow_ != nullptr) {
        DestroyWindow(messageWindow_);
        messageWindow_ = nullptr;
    }
}

LRESULT CALLBACK BrowserControl::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
    BrowserControl* self = ControlOf(window, message, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // painted whole in WM_PAINT
    case WM_CHAR: {
        // A character typed into the page, as the window, a Unicode one, receives it: one
        // the ANSI code page lacks comes as "?" when the host takes or dispatches the message
        // with the ANSI functions.
        char line[32];
        std::snprintf(line, sizeof line, "Char U+%04X", static_cast<unsigned>(wParam));
        LogLine(line);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT client;
        GetClientRect(window, &client);
        HBRUSH fill = CreateSolidBrush(RGB(255, 246, 213));
        FillRect(dc, &client, fill);
        DeleteObject(fill);
        HBRUSH border = CreateSolidBrush(RGB(200, 120, 0));
        FrameRect(dc, &client, border);
        DeleteObject(border);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(120, 60, 0));
        std::string text = "stand-in browser";
        if (self != nullptr && !self->url_.empty()) {
            text += "\n" + self->url_;
        }
        RECT area = client;
        InflateRect(&area, -8, -8);
        DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &area,
                  DT_CENTER | DT_NOPREFIX | DT_WORDBREAK);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        // The caret of the page's focused field blinks while the control has its user
        // interface, whether or not its frame is active, as the real control's does: the
        // host's loop goes on dispatching messages while another program is active.
        if (wParam == CaretTimer && self != nullptr && !self->blinkNote_.empty()) {
            LogLine("Caret blinks while " + self->blinkNote_);
            self->blinkNote_.clear();
        }
        return 0;
    case WM_NCDESTROY:
        if (self != nullptr && self->window_ == window) {
            self->window_ = nullptr;
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// ---- IUnknown -----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE BrowserControl::QueryInterface(REFIID riid, void** object) {
    if (object == nullptr) {
        return E_POINTER;
    }
    *object = nullptr;
    if (riid == IID_IUnknown || riid == IID_IOleObject) {
        *object = static_cast<IOleObject*>(this);
    } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceObject) {
        *object = static_cast<IOleInPlaceObject*>(this);
    } else if (riid == IID_IOleInPlaceActiveObject) {
        *object = static_cast<IOleInPlaceActiveObject*>(this);
    } else if (riid == IID_IPersistStreamInit || riid == IID_IPersist) {
        *object = static_cast<IPersistStreamInit*>(this);
    } else if (riid == IID_IConnectionPointContainer) {
        *object = static_cast<IConnectionPointContainer*>(this);
    } else if (riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
    } else {
        // No vtable automation interface (IWebBrowser2): containers call Navigate and
        // Document through IDispatch.
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

ULONG STDMETHODCALLTYPE BrowserControl::AddRef() {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
}

ULONG STDMETHODCALLTYPE BrowserControl::Release() {
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) {
        delete this;
    }
    return static_cast<ULONG>(left);
}

// ---- IOleObject ---------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE BrowserControl::SetClientSite(IOleClientSite* site) {
    LogLine(site != nullptr ? "SetClientSite" : "SetClientSite null");
    if (site != nullptr) {
        site->AddRef();
        AskHost(site);
    }
    Drop(site_);
    site_ = site;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetClientSite(IOleClientSite** site) {
    if (site == nullptr) {
        return E_POINTER;
    }
    *site = site_;
    if (site_ != nullptr) {
        site_->AddRef();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::SetHostNames(LPCOLESTR, LPCOLESTR) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::Close(DWORD option) {
    LogLine("Close " + std::to_string(option));
    InPlaceDeactivate();
    DestroyMessageWindow();
    ReleaseDocument();
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::SetMoniker(DWORD, IMoniker*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
    if (moniker != nullptr) {
        *moniker = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::InitFromData(IDataObject*, BOOL, DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetClipboardData(DWORD, IDataObject** data) {
    if (data != nullptr) {
        *data = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::DoVerb(LONG verb, LPMSG message, IOleClientSite* site,
                                                 LONG, HWND parent, LPCRECT position) {
    LogLine("DoVerb " + std::to_string(verb));
    // It asks for its site first, and its state before it shows.
    if (site_ == nullptr || !initialised_) {
        LogLine(site_ == nullptr ? "DoVerb before the site" : "DoVerb before the state");
        return E_UNEXPECTED;
    }
    switch (verb) {
    case OLEIVERB_PRIMARY:
    case OLEIVERB_SHOW:
    case OLEIVERB_INPLACEACTIVATE:
        // In place only: the user interface waits until it is asked for.
        return Activate(site, parent, position);
    case OLEIVERB_UIACTIVATE: {
        const HRESULT active = Activate(site, parent, position);
        return FAILED(active) ? active : ActivateUserInterface(message);
    }
    case OLEIVERB_HIDE:
        if (window_ != nullptr) {
            ShowWindow(window_, SW_HIDE);
        }
        return S_OK;
    default:
        return E_NOTIMPL;
    }
}

HRESULT BrowserControl::Activate(IOleClientSite* site, HWND parent, LPCRECT position) {
    if (window_ != nullptr) {
        ShowWindow(window_, SW_SHOW);
        return position != nullptr ? SetObjectRects(position, position) : S_OK;
    }
    IOleClientSite* asked = site != nullptr ? site : site_;
    if (asked == nullptr) {
        LogLine("Activate without a site");
        return E_UNEXPECTED;
    }
    IOleInPlaceSite* inPlaceSite = nullptr;
    if (FAILED(
            asked->QueryInterface(IID_IOleInPlaceSite, reinterpret_cast<void**>(&inPlaceSite))) ||
        inPlaceSite == nullptr) {
        LogLine("Activate without IOleInPlaceSite");
        return E_NOINTERFACE;
    }
    if (inPlaceSite->CanInPlaceActivate() != S_OK) {
        LogLine("Activate refused");
        inPlaceSite->Release();
        return E_FAIL;
    }
    HRESULT result = inPlaceSite->OnInPlaceActivate();
    if (FAILED(result)) {
        inPlaceSite->Release();
        return result;
    }
    HWND siteWindow = nullptr;
    result = inPlaceSite->GetWindow(&siteWindow);
    if (SUCCEEDED(result) && siteWindow == nullptr) {
        result = E_UNEXPECTED;
    }
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* document = nullptr;
    RECT sitePosition{};
    RECT siteClip{};
    OLEINPLACEFRAMEINFO frameInfo{};
    frameInfo.cb = sizeof frameInfo;
    if (SUCCEEDED(result)) {
        result =
            inPlaceSite->GetWindowContext(&frame, &document, &sitePosition, &siteClip, &frameInfo);
    }
    if (SUCCEEDED(result)) {
        // The window that owns the control's own dialogs and that EnableModeless disables.
        HWND frameWindow = nullptr;
        if (frame == nullptr || FAILED(frame->GetWindow(&frameWindow))) {
            frameWindow = nullptr;
        }
        LogLine("FrameWindow " + HandleText(frameWindow) + " " + HandleText(frameInfo.hwndFrame));
        Drop(frame);
        Drop(document);
    }
    if (FAILED(result)) {
        char line[64];
        std::snprintf(line, sizeof line, "Activate failed 0x%08lx",
                      static_cast<unsigned long>(result));
        LogLine(line);
        inPlaceSite->OnInPlaceDeactivate();
        inPlaceSite->Release();
        return result;
    }
    if (parent != nullptr && parent != siteWindow) {
        LogLine("DoVerb parent differs from the site's window");
    }
    const RECT rect = position != nullptr ? *position : sitePosition;
    if (!RegisterWindowClass()) {
        inPlaceSite->OnInPlaceDeactivate();
        inPlaceSite->Release();
        return HRESULT_FROM_WIN32(GetLastError());
    }
    window_ = CreateWindowExW(0, WindowClassName, L"stand-in browser",
                              WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect.left,
                              rect.top, rect.right - rect.left, rect.bottom - rect.top, siteWindow,
                              nullptr, ModuleInstance(), this);
    if (window_ == nullptr) {
        const HRESULT error = HRESULT_FROM_WIN32(GetLastError());
        LogLine("Activate without a window");
        inPlaceSite->OnInPlaceDeactivate();
        inPlaceSite->Release();
        return FAILED(error) ? error : E_FAIL;
    }
    inPlaceSite_ = inPlaceSite;
    LogLine("Activated " + RectText(rect));
    return S_OK;
}

HRESULT BrowserControl::ActivateUserInterface(const MSG* message) {
    // The Tab key that brought the focus says where it enters: with Shift, at the page's last
    // part; anything else, at its first.
    const bool tab = message != nullptr && message->message == WM_KEYDOWN &&
                     message->wParam == VK_TAB;
    const bool last = tab && (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    LogLine(std::string("UIActivate ") + (last ? "last" : "first") + (tab ? " tab" : ""));
    // The page's parts the Tab key moves through are counted from here on.
    tabsKept_ = 0;
    backTabsKept_ = 0;
    if (frame_ == nullptr) {
        HRESULT result = inPlaceSite_->OnUIActivate();
        if (FAILED(result)) {
            return result;
        }
        IOleInPlaceUIWindow* document = nullptr;
        RECT position{};
        RECT clip{};
        OLEINPLACEFRAMEINFO frameInfo{};
        frameInfo.cb = sizeof frameInfo;
        result = inPlaceSite_->GetWindowContext(&frame_, &document, &position, &clip, &frameInfo);
        Drop(document);
        if (FAILED(result) || frame_ == nullptr) {
            LogLine("UIActivate without a frame");
            inPlaceSite_->OnUIDeactivate(FALSE);
            return FAILED(result) ? result : E_UNEXPECTED;
        }
        frame_->SetActiveObject(static_cast<IOleInPlaceActiveObject*>(this), L"stand-in browser");
        LogLine("SetActiveObject");
    }
    SetFocus(window_);
    SetTimer(window_, CaretTimer, GetCaretBlinkTime(), nullptr);
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::EnumVerbs(IEnumOLEVERB** verbs) {
    if (verbs != nullptr) {
        *verbs = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::Update() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::IsUpToDate() {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetUserClassID(CLSID* clsid) {
    return GetClassID(clsid);
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetUserType(DWORD, LPOLESTR* name) {
    if (name != nullptr) {
        *name = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::SetExtent(DWORD aspect, SIZEL* size) {
    if (size == nullptr) {
        return E_POINTER;
    }
    if (aspect != DVASPECT_CONTENT) {
        return E_INVALIDARG;
    }
    if (site_ == nullptr) {
        LogLine("SetExtent before the site");
        return E_UNEXPECTED;
    }
    extent_ = *size;
    LogLine("SetExtent " + std::to_string(size->cx) + " " + std::to_string(size->cy));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetExtent(DWORD aspect, SIZEL* size) {
    if (size == nullptr) {
        return E_POINTER;
    }
    if (aspect != DVASPECT_CONTENT) {
        return E_INVALIDARG;
    }
    *size = extent_;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::Advise(IAdviseSink*, DWORD* connection) {
    if (connection != nullptr) {
        *connection = 0;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::Unadvise(DWORD) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::EnumAdvise(IEnumSTATDATA** advises) {
    if (advises != nullptr) {
        *advises = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetMiscStatus(DWORD, DWORD* status) {
    if (status == nullptr) {
        return E_POINTER;
    }
    *status = MiscStatus;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::SetColorScheme(LOGPALETTE*) {
    return E_NOTIMPL;
}

// ---- IOleWindow, IOleInPlaceObject, IOleInPlaceActiveObject -------------------------------

HRESULT STDMETHODCALLTYPE BrowserControl::GetWindow(HWND* window) {
    if (window == nullptr) {
        return E_POINTER;
    }
    *window = window_;
    return window_ != nullptr ? S_OK : E_FAIL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::ContextSensitiveHelp(BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::InPlaceDeactivate() {
    if (window_ == nullptr && inPlaceSite_ == nullptr) {
        return S_OK;
    }
    // The user interface goes first, as OLE has it.
    UIDeactivate();
    LogLine("InPlaceDeactivate");
    if (window_ != nullptr) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (inPlaceSite_ != nullptr) {
        IOleInPlaceSite* site = inPlaceSite_;
        inPlaceSite_ = nullptr;
        site->OnInPlaceDeactivate();
        site->Release();
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::UIDeactivate() {
    if (frame_ == nullptr) {
        return S_OK;
    }
    LogLine("UIDeactivate");
    if (window_ != nullptr) {
        KillTimer(window_, CaretTimer);
    }
    frame_->SetActiveObject(nullptr, nullptr);
    Drop(frame_);
    if (inPlaceSite_ != nullptr) {
        inPlaceSite_->OnUIDeactivate(FALSE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::SetObjectRects(LPCRECT position, LPCRECT) {
    if (position == nullptr) {
        return E_POINTER;
    }
    LogLine("SetObjectRects " + RectText(*position));
    if (window_ != nullptr) {
        MoveWindow(window_, position->left, position->top, position->right - position->left,
                   position->bottom - position->top, TRUE);
    }
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::ReactivateAndUndo() {
    return E_NOTIMPL;
}

// Keys the container offers the control before it handles them itself. The stand-in uses
// none but Tab and Shift+Tab, and those only as HTMLMEMO_STANDIN_KEEP_TABS asks: while it has
// the user interface, a page of that many parts keeps that many presses of each, moving
// through its parts, and the next goes on to the container, which moves the focus out.
HRESULT STDMETHODCALLTYPE BrowserControl::TranslateAccelerator(LPMSG message) {
    if (message == nullptr || message->message != WM_KEYDOWN) {
        return S_FALSE;
    }
    if (message->wParam == 'F' && (GetKeyState(VK_CONTROL) & 0x8000) != 0 && frame_ != nullptr) {
        LogLine("Key " + std::to_string(message->wParam) + " kept");
        OpenFindBox();
        return S_OK;
    }
    if (message->wParam == VK_TAB && frame_ != nullptr) {
        long& kept = (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? backTabsKept_ : tabsKept_;
        if (kept < keepTabs_) {
            ++kept;
            LogLine("Key " + std::to_string(message->wParam) + " kept");
            return S_OK;
        }
    }
    LogLine("Key " + std::to_string(message->wParam));
    return S_FALSE;
}

void BrowserControl::OpenFindBox() {
    if (findBox_ != nullptr && IsWindow(findBox_)) {
        SetFocus(findBox_);
        return;
    }
    HWND frame = nullptr;
    if (frame_ == nullptr || FAILED(frame_->GetWindow(&frame))) {
        frame = nullptr;
    }
    // A window of the control's own, owned by the frame, as the real control's Find dialog.
    findBox_ = CreateWindowExW(0, L"EDIT", L"Find",
                               WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 100, 100, 240, 60,
                               frame, nullptr, ModuleInstance(), nullptr);
    if (findBox_ == nullptr) {
        LogLine("Find box without a window");
        return;
    }
    SetFocus(findBox_);
    blinkNote_ = "the Find box has the focus";
    LogLine("Find box opened");
}

HRESULT STDMETHODCALLTYPE BrowserControl::OnFrameWindowActivate(BOOL active) {
    if (active == FALSE) {
        blinkNote_ = "the frame is inactive";
    }
    LogLine(std::string("FrameWindowActivate ") + (active ? "1" : "0"));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::OnDocWindowActivate(BOOL active) {
    LogLine(std::string("DocWindowActivate ") + (active ? "1" : "0"));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::ResizeBorder(LPCRECT, IOleInPlaceUIWindow*, BOOL) {
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::EnableModeless(BOOL) {
    return S_OK;
}

// ---- IPersistStreamInit -------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE BrowserControl::GetClassID(CLSID* clsid) {
    if (clsid == nullptr) {
        return E_POINTER;
    }
    *clsid = CLSID_WebBrowser;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::IsDirty() {
    return S_FALSE;
}

HRESULT STDMETHODCALLTYPE BrowserControl::Load(IStream* stream) {
    if (stream == nullptr) {
        return E_POINTER;
    }
    if (site_ == nullptr) {
        LogLine("ControlData Load before the site");
        return E_UNEXPECTED;
    }
    if (initialised_) {
        LogLine("ControlData Load once more");
        return E_UNEXPECTED;
    }
    // A stream over global memory is documented over a movable block.
    HGLOBAL block = nullptr;
    if (SUCCEEDED(GetHGlobalFromStream(stream, &block)) && block != nullptr) {
        if (GlobalLock(block) == static_cast<void*>(block)) {
            LogLine("ControlData on a fixed block");
        }
        GlobalUnlock(block);
    }
    std::string bytes;
    const HRESULT read = ReadAll(stream, bytes);
    if (FAILED(read)) {
        LogLine("ControlData Load unreadable");
        return read;
    }
    // The control takes its size from its state.
    SIZEL extent{};
    const std::string difference = StateDifference(bytes, extent);
    if (!difference.empty()) {
        LogLine("ControlData Load " + std::to_string(bytes.size()) + " differs: " + difference);
        return E_FAIL;
    }
    extent_ = extent;
    initialised_ = true;
    LogLine("ControlData Load " + std::to_string(bytes.size()) + " extent " +
            std::to_string(extent.cx) + " " + std::to_string(extent.cy));
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::Save(IStream*, BOOL) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetSizeMax(ULARGE_INTEGER*) {
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::InitNew() {
    if (initialised_) {
        LogLine("ControlData InitNew once more");
        return E_UNEXPECTED;
    }
    initialised_ = true;
    LogLine("ControlData InitNew");
    return S_OK;
}

// ---- IConnectionPointContainer ------------------------------------------------------------

HRESULT STDMETHODCALLTYPE BrowserControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
    if (points != nullptr) {
        *points = nullptr;
    }
    return E_NOTIMPL;
}

HRESULT STDMETHODCALLTYPE BrowserControl::FindConnectionPoint(REFIID riid,
                                                              IConnectionPoint** point) {
    if (point == nullptr) {
        return E_POINTER;
    }
    *point = nullptr;
    if (riid != EventPoint::EventsInterface()) {
        return CONNECT_E_NOCONNECTION;
    }
    events_.AddRef();
    *point = &events_;
    return S_OK;
}

// ---- IDispatch ----------------------------------------------------------------------------

HRESULT STDMETHODCALLTYPE BrowserControl::GetTypeInfoCount(UINT* count) {
    if (count == nullptr) {
        return E_POINTER;
    }
    *count = 0;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
    if (info != nullptr) {
        *info = nullptr;
    }
    return DISP_E_BADINDEX;
}

HRESULT STDMETHODCALLTYPE BrowserControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID,
                                                        DISPID* ids) {
    if (names == nullptr || ids == nullptr || count == 0) {
        return E_INVALIDARG;
    }
    HRESULT result = S_OK;
    for (UINT i = 0; i < count; ++i) {
        ids[i] = DISPID_UNKNOWN;
        // Only the first name is a member; further ones would name its arguments.
        if (i == 0 && names[0] != nullptr && _wcsicmp(names[0], L"Navigate") == 0) {
            ids[0] = NavigateId;
        } else if (i == 0 && names[0] != nullptr && _wcsicmp(names[0], L"Document") == 0) {
            ids[0] = DocumentId;
        } else {
            result = DISP_E_UNKNOWNNAME;
        }
    }
    return result;
}

HRESULT STDMETHODCALLTYPE BrowserControl::Invoke(DISPID member, REFIID, LCID, WORD flags,
                                                 DISPPARAMS* parameters, VARIANT* result,
                                                 EXCEPINFO*, UINT* argumentError) {
    if (parameters == nullptr) {
        return E_INVALIDARG;
    }
    switch (member) {
    case NavigateId:
        if ((flags & DISPATCH_METHOD) == 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        return Navigate(parameters, argumentError);
    case DocumentId:
        if ((flags & DISPATCH_PROPERTYGET) == 0) {
            return DISP_E_MEMBERNOTFOUND;
        }
        return GetDocument(parameters, result);
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

HRESULT BrowserControl::Navigate(DISPPARAMS* parameters, UINT* argumentError) {
    // Navigate(URL, Flags, TargetFrameName, PostData, Headers), arguments last first; only
    // the URL matters here.
    if (parameters->cNamedArgs != 0) {
        return DISP_E_NONAMEDARGS;
    }
    if (parameters->cArgs < 1 || parameters->cArgs > 5 || parameters->rgvarg == nullptr) {
        return DISP_E_BADPARAMCOUNT;
    }
    const UINT urlIndex = parameters->cArgs - 1;
    const VARIANT& url = Dereferenced(parameters->rgvarg[urlIndex]);
    BSTR text = nullptr;
    if (url.vt == VT_BSTR) {
        text = url.bstrVal;
    } else if (url.vt == (VT_BSTR | VT_BYREF) && url.pbstrVal != nullptr) {
        text = *url.pbstrVal;
    } else {
        if (argumentError != nullptr) {
            *argumentError = urlIndex;
        }
        return DISP_E_TYPEMISMATCH;
    }
    const std::string address = Utf8(text, static_cast<int>(SysStringLen(text)));
    LogLine("Navigate " + address);
    // A navigation only begins here: it ends later, from the message loop, in a new empty
    // document. Until then the document is the one from before, or none.
    if (messageWindow_ == nullptr) {
        if (!RegisterWindowClass()) {
            return HRESULT_FROM_WIN32(GetLastError());
        }
        messageWindow_ = CreateWindowExW(0, MessageWindowClassName, L"", 0, 0, 0, 0, 0,
                                         HWND_MESSAGE, nullptr, ModuleInstance(), this);
        if (messageWindow_ == nullptr) {
            const HRESULT error = HRESULT_FROM_WIN32(GetLastError());
            return FAILED(error) ? error : E_FAIL;
        }
    }
    if (!PostMessageW(messageWindow_, NavigationEnds, navigation_ + 1, 0)) {
        const HRESULT error = HRESULT_FROM_WIN32(GetLastError());
        return FAILED(error) ? error : E_FAIL;
    }
    // A newer navigation takes the place of one still pending.
    ++navigation_;
    navigationPending_ = true;
    url_ = address;
    if (window_ != nullptr) {
        InvalidateRect(window_, nullptr, TRUE);
    }
    return S_OK;
}

void BrowserControl::CompleteNavigation(WPARAM navigation) {
    if (!navigationPending_ || navigation != navigation_) {
        return;
    }
    auto* document = new (std::nothrow) Document();
    if (document == nullptr) {
        LogLine("NavigateComplete out of memory");
        return;
    }
    navigationPending_ = false;
    ReleaseDocument();
    document_ = document;
    LogLine("NavigateComplete " + url_);
    FireNavigationEvents(url_);
}

void BrowserControl::FireNavigationEvents(const std::string& url) {
    // The sinks may release the control while they are told.
    AddRef();
    const int length = MultiByteToWideChar(CP_UTF8, 0, url.data(), static_cast<int>(url.size()),
                                           nullptr, 0);
    BSTR address = SysAllocStringLen(nullptr, static_cast<UINT>(length));
    if (address != nullptr) {
        MultiByteToWideChar(CP_UTF8, 0, url.data(), static_cast<int>(url.size()), address, length);
        // NavigateComplete2(pDisp, URL) and DocumentComplete(pDisp, URL), arguments last
        // first: the URL as a VARIANT by reference, the browser that navigated.
        VARIANT urlValue;
        VariantInit(&urlValue);
        urlValue.vt = VT_BSTR;
        urlValue.bstrVal = address;
        VARIANT arguments[2];
        VariantInit(&arguments[0]);
        arguments[0].vt = VT_VARIANT | VT_BYREF;
        arguments[0].pvarVal = &urlValue;
        VariantInit(&arguments[1]);
        arguments[1].vt = VT_DISPATCH;
        arguments[1].pdispVal = static_cast<IDispatch*>(this);
        DISPPARAMS parameters{arguments, nullptr, 2, 0};
        events_.Fire(DISPID_NAVIGATECOMPLETE2, parameters);
        events_.Fire(DISPID_DOCUMENTCOMPLETE, parameters);
        SysFreeString(address);
    }
    Release();
}

HRESULT BrowserControl::GetDocument(DISPPARAMS* parameters, VARIANT* result) {
    if (parameters->cArgs != 0) {
        return DISP_E_BADPARAMCOUNT;
    }
    if (result == nullptr) {
        return E_POINTER;
    }
    // Before any navigation there is no document: the answer is a null dispatch pointer.
    VariantInit(result);
    result->vt = VT_DISPATCH;
    result->pdispVal = nullptr;
    if (document_ != nullptr) {
        document_->AddRef();
        result->pdispVal = static_cast<IDispatch*>(document_);
    }
    LogLine(document_ != nullptr ? "Document" : "Document none");
    return S_OK;
}

void BrowserControl::ReleaseDocument() {
    if (document_ != nullptr) {
        Document* held = document_;
        document_ = nullptr;
        held->Release();
    }
}

} // namespace Standin
