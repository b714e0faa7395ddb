// Drives the stand-in browser control the way the program's container and its button click
// do, and checks what the stand-in wrote: the bytes each document load received and the order
// of the calls; and what it answers: its events' connection point, its navigations that end
// from the message loop, and the Tab presses it keeps. Expects the stand-in registered as the
// browser control's class and the environment the stand-in reads: HTMLMEMO_STANDIN_OUTPUT,
// HTMLMEMO_STANDIN_LOG, HTMLMEMO_STANDIN_FAIL_LOADS=1 (the first load is to fail), and
// HTMLMEMO_STANDIN_KEEP_TABS if the Tab presses are to be kept (none are without it).
//
// usage: standin_check
// Exit status 0 when every check passed.
#include <windows.h>

#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>
#include <olectl.h>
#include <ole2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Check and CheckResult add to this count, and RunChecks turns it into the exit status: a failed
// check is noted and the run goes on, unless a later step lacks what it needs.
int failures = 0;

void Check(bool passed, const char* what) {
    std::printf("%s: %s\n", passed ? "ok  " : "FAIL", what);
    if (!passed) {
        ++failures;
    }
}

void CheckResult(HRESULT result, HRESULT expected, const char* what) {
    if (result != expected) {
        std::printf("FAIL: %s: 0x%08lx, not 0x%08lx\n", what, static_cast<unsigned long>(result),
                    static_cast<unsigned long>(expected));
        ++failures;
    } else {
        std::printf("ok  : %s\n", what);
    }
}

// Answers the variable's value, or an empty string when it is not set. The buffer takes 519
// characters and the closing zero. For a longer value Windows answers the size it needs, 521 for
// 520 characters, which the test against the buffer's size turns into an empty string too.
std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(value, length) : std::wstring();
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
    // Cleared first, so a file that cannot be opened leaves no bytes of an earlier read behind.
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char chunk[4096];
    DWORD read = 0;
    // At the end of the file ReadFile succeeds with 0 bytes read, which ends the loop; an empty
    // file therefore answers true with no bytes.
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0) {
        bytes.append(chunk, read);
    }
    CloseHandle(file);
    return true;
}

void WriteFileBytes(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// The frame the control is told of while it has the user interface: it only keeps the active
// object. It lives on the stack, so its references count nothing.
class Frame final : public IOleInPlaceFrame {
public:
    explicit Frame(HWND window) : window_(window) {}

    // A bare pointer without a reference of its own. The checks only compare it with null, to see
    // that UI activation set it and UIDeactivate cleared it.
    IOleInPlaceActiveObject* active = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (riid == IID_IUnknown || riid == IID_IOleWindow || riid == IID_IOleInPlaceUIWindow ||
            riid == IID_IOleInPlaceFrame) {
            *object = static_cast<IOleInPlaceFrame*>(this);
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    // Not 0, which would tell the caller that the object is gone.
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    HRESULT STDMETHODCALLTYPE RequestBorderSpace(LPCBORDERWIDTHS) override {
        return INPLACE_E_NOTOOLSPACE;
    }
    HRESULT STDMETHODCALLTYPE SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE SetActiveObject(IOleInPlaceActiveObject* object,
                                              LPCOLESTR) override {
        active = object;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RemoveMenus(HMENU) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetStatusText(LPCOLESTR) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE EnableModeless(BOOL) override { return S_OK; }
    // S_FALSE says that the frame has no use for the key.
    HRESULT STDMETHODCALLTYPE TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

private:
    HWND window_;
};

// An events sink, as the program advises one: it answers for the browser's events and counts
// its references, and the events it is told, with their address and browser.
class Sink final : public IDispatch {
public:
    // With hasEvents false the sink refuses DWebBrowserEvents2, which is how the checks reach the
    // refusal in EventPoint::Advise.
    explicit Sink(bool hasEvents) : hasEvents_(hasEvents) {}

    // Starts at 1 for the sink's place on the stack, and reaching 0 deletes nothing. Advise keeps
    // the pointer QueryInterface counted, so the count is 2 while advised and 1 again after
    // Unadvise.
    LONG references = 1;
    std::vector<DISPID> events;
    std::wstring lastUrl;
    // Kept for comparison with the control's own IDispatch pointer; it holds no reference, so it
    // must not be called through.
    IDispatch* lastBrowser = nullptr;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        if (riid == IID_IUnknown || riid == IID_IDispatch ||
            (hasEvents_ && riid == DIID_DWebBrowserEvents2)) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references); }
    ULONG STDMETHODCALLTYPE Release() override { return static_cast<ULONG>(--references); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** info) override {
        *info = nullptr;
        return DISP_E_BADINDEX;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    // NavigateComplete2 and DocumentComplete: (pDisp, URL), arguments last first.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID event, REFIID, LCID, WORD, DISPPARAMS* parameters,
                                     VARIANT*, EXCEPINFO*, UINT*) override {
        // Noted before the arguments are looked at, so an event with arguments of another form is
        // still counted but leaves lastUrl as it was.
        events.push_back(event);
        if (parameters != nullptr && parameters->cArgs == 2 && parameters->rgvarg != nullptr) {
            const VARIANT& url = parameters->rgvarg[0];
            const VARIANT& browser = parameters->rgvarg[1];
            // The address comes as a VARIANT that points to a second VARIANT, and the string is in
            // that second one.
            if (url.vt == (VT_VARIANT | VT_BYREF) && url.pvarVal != nullptr &&
                url.pvarVal->vt == VT_BSTR) {
                lastUrl.assign(url.pvarVal->bstrVal, SysStringLen(url.pvarVal->bstrVal));
            }
            lastBrowser = browser.vt == VT_DISPATCH ? browser.pdispVal : nullptr;
        }
        return S_OK;
    }

private:
    bool hasEvents_;
};

// The client site: just enough of a container for in-place activation in one window, and for
// the user interface in it. It lives on the stack, so its references count nothing.
class Site final : public IOleClientSite, public IOleInPlaceSite {
public:
    // The frame gets the same window as the site: one top-level window plays both parts.
    explicit Site(HWND window) : window_(window), frame_(window) {}

    Frame& frame() { return frame_; }

    // Each of these counts the calls of one site method. RunChecks expects the first, second and
    // fourth to be 1 after the activation, and deactivateCalls to be 1 after Close.
    int canActivateCalls = 0;
    int activateCalls = 0;
    int deactivateCalls = 0;
    int windowContextCalls = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
        // IUnknown goes through IOleClientSite, as the two bases each bring an IUnknown of their
        // own and the site must show one identity.
        if (riid == IID_IUnknown || riid == IID_IOleClientSite) {
            *object = static_cast<IOleClientSite*>(this);
        } else if (riid == IID_IOleWindow || riid == IID_IOleInPlaceSite) {
            *object = static_cast<IOleInPlaceSite*>(this);
        } else {
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IOleClientSite
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetMoniker(DWORD, DWORD, IMoniker** moniker) override {
        *moniker = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetContainer(IOleContainer** container) override {
        *container = nullptr;
        return E_NOINTERFACE;
    }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    HRESULT STDMETHODCALLTYPE GetWindow(HWND* window) override {
        *window = window_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    HRESULT STDMETHODCALLTYPE CanInPlaceActivate() override {
        ++canActivateCalls;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnInPlaceActivate() override {
        ++activateCalls;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE OnUIActivate() override { return S_OK; }
    // Gives the control the frame it is to tell of its active object. The null document window
    // means that the frame's window is the document's as well. Position and clip are the whole
    // client area, while DoVerb is called with a smaller rectangle, so the check of the placed
    // window can tell which of the two the control used.
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        ++windowContextCalls;
        *frame = &frame_;
        *document = nullptr;
        GetClientRect(window_, position);
        GetClientRect(window_, clip);
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
        // No accelerator table, so the count of its entries has to be 0.
        info->haccel = nullptr;
        info->cAccelEntries = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Scroll(SIZE) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE OnUIDeactivate(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnInPlaceDeactivate() override {
        ++deactivateCalls;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DiscardUndoState() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE DeactivateAndUndo() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnPosRectChange(LPCRECT) override { return S_OK; }

private:
    HWND window_;
    Frame frame_;
};

// Calls a member through IDispatch::Invoke; arguments are given last first.
HRESULT Call(IDispatch* dispatch, DISPID member, WORD flags, std::vector<VARIANT>& arguments,
             VARIANT* result) {
    // An empty vector's data() need not be null, so null is passed outright. There are no named
    // arguments, which is enough for a method call and a property read.
    DISPPARAMS parameters{arguments.empty() ? nullptr : arguments.data(), nullptr,
                          static_cast<UINT>(arguments.size()), 0};
    EXCEPINFO exception{};
    UINT argumentError = 0;
    return dispatch->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, flags, &parameters, result,
                            &exception, &argumentError);
}

// Navigate(URL, Flags, TargetFrameName, PostData, Headers) with all but the URL missing, as
// the program calls it.
HRESULT Navigate(IDispatch* control, const wchar_t* url) {
    // Automation's way to leave out an optional argument: an error VARIANT with
    // DISP_E_PARAMNOTFOUND, which differs from passing an empty value.
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    std::vector<VARIANT> arguments(5, missing);
    // Last first, five arguments put Headers at 0, PostData at 1, TargetFrameName at 2, Flags at 3
    // and the URL at 4.
    arguments[4].vt = VT_BSTR;
    arguments[4].bstrVal = SysAllocString(url);
    VARIANT result;
    VariantInit(&result);
    const HRESULT called = Call(control, 104, DISPATCH_METHOD, arguments, &result);
    // The caller of Invoke keeps ownership of its arguments, and the vector does not clear its
    // VARIANTs. The URL is the one that owns memory, so it is freed here once the call is over.
    SysFreeString(arguments[4].bstrVal);
    VariantClear(&result);
    return called;
}

// The Document property; its VARIANT is the caller's to clear.
HRESULT GetDocument(IDispatch* control, VARIANT& result) {
    std::vector<VARIANT> none;
    // VariantInit overwrites without releasing, so the caller must have cleared what the VARIANT
    // held. RunChecks clears it after each use for that reason, or a document's reference would be
    // lost.
    VariantInit(&result);
    return Call(control, 203, DISPATCH_PROPERTYGET, none, &result);
}

// A stream as the button click makes it: the text in a fixed block one byte longer, whose
// last byte stays zero. Answers the bytes the stream holds: the whole block.
IStream* ClickStream(const std::string& text, std::string& held) {
    // With GMEM_FIXED the handle is the address itself, so the text is copied to it without a
    // lock. GMEM_ZEROINIT supplies the closing zero byte that the copy leaves alone.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, text.size() + 1);
    if (block == nullptr) {
        return nullptr;
    }
    if (!text.empty()) {
        std::memcpy(block, text.data(), text.size());
    }
    // Taken by the block's real size, not the text's, because a stream on a memory block is as
    // long as the block. LoadAndCompare checks separately that this is one byte more than the
    // text.
    held.assign(static_cast<const char*>(static_cast<void*>(block)), GlobalSize(block));
    IStream* stream = nullptr;
    // TRUE hands the block to the stream, which frees it at its last release. When no stream was
    // made the block is still this function's, and so it is freed below.
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    return stream;
}

// The control's state as this program's layout stores it, written out field by field.
std::string StoredState() {
    // The fields up to the shell link take 76 bytes, the link's header another 76 and its terminal
    // block 4, which makes 156. RunChecks depends on this layout: it cuts the state to 155 bytes
    // and changes the one at 48, and the log lines it expects name those numbers. A field added or
    // resized here moves them all.
    std::string state;
    // Writes the lowest byte first, whatever the type's size in memory: 7938 is 0x1F02 and becomes
    // 02 1F 00 00. The shift binds before the mask, so each turn takes one byte.
    const auto number = [&state](unsigned long value, int size) {
        for (int i = 0; i < size; ++i) {
            state.push_back(static_cast<char>(value >> (8 * i) & 0xFF));
        }
    };
    const auto guid = [&state](const GUID& id) {
        // A GUID has no padding, so its 16 bytes in memory are its stored form on Windows.
        state.append(reinterpret_cast<const char*>(&id), sizeof id);
    };
    number(76, 4);
    // The width and, after it, the height. GetExtent is expected to answer these two numbers once
    // the state is loaded.
    number(7938, 4);
    number(9128, 4);
    state.append(24, '\0');
    number(76, 4);
    state.append(8, '\0');
    // This number starts at offset 48: 12 bytes of numbers, 24 zeros, 4 for the next number and 8
    // zeros come before it.
    number(1, 4);
    guid({0x0057D0E0, 0x3573, 0x11CF, {0xAE, 0x69, 0x08, 0x00, 0x2B, 0x2E, 0x12, 0x62}});
    number(8, 4);
    number(0, 4);
    // An empty shell link: its header, then its terminal block.
    number(76, 4);
    guid({0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}});
    number(0x80, 4);                // LinkFlags: IsUnicode
    state.append(4 + 24 + 4 + 4, '\0'); // attributes, three times, size, icon index
    number(1, 4);                   // ShowCommand
    state.append(2 + 2 + 4 + 4, '\0'); // hot key, reserved
    number(0, 4);
    return state;
}

// Loads the state, exactly its bytes, as the control's state.
HRESULT LoadState(IPersistStreamInit* persist, const std::string& state) {
    IStream* stream = nullptr;
    // Given no block, the stream allocates its own and grows as it is written, so its length is
    // that of the state, without the extra byte ClickStream has.
    HRESULT result = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (FAILED(result)) {
        return result;
    }
    result = stream->Write(state.data(), static_cast<ULONG>(state.size()), nullptr);
    const LARGE_INTEGER start{};
    if (SUCCEEDED(result)) {
        // Writing left the position at the end, and a load reads from where the stream stands, so
        // without this it would find nothing.
        result = stream->Seek(start, STREAM_SEEK_SET, nullptr);
    }
    if (SUCCEEDED(result)) {
        // The answer of Load is passed on as it is, since the callers expect E_UNEXPECTED or
        // E_FAIL from some of these loads.
        result = persist->Load(stream);
    }
    stream->Release();
    return result;
}

// Handles the thread's timer messages, as the program's message loop would, until the
// document has read the stream it kept and written the output file; other messages wait.
bool ReadKeptStreams(const std::wstring& output) {
    const DWORD start = GetTickCount();
    // The file's appearance is the signal, so the caller has to delete it before the load; a file
    // left from an earlier one would end the wait at once. The document writes inside
    // DispatchMessageW on this thread, so the file is not seen half written.
    while (GetFileAttributesW(output.c_str()) == INVALID_FILE_ATTRIBUTES) {
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFF00 to
        // 0x00000100 is 512 ms. After ten seconds the wait counts as failed, so that the program
        // cannot hang.
        if (GetTickCount() - start > 10000) {
            return false;
        }
        MSG message;
        // The filter leaves posted messages in the queue, among them the one that ends a
        // navigation. RunChecks needs that when it loads into the old document while two
        // navigations are pending.
        if (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
            DispatchMessageW(&message);
        } else {
            // Sleeps until a timer message comes or 5 ms have passed, instead of spinning on the
            // file's attributes.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_TIMER);
        }
    }
    return true;
}

// Loads the text as the click does and checks the output file holds the stream's bytes.
void LoadAndCompare(IPersistStreamInit* persist, const std::wstring& output,
                    const std::string& text, const char* what) {
    std::string held;
    IStream* stream = ClickStream(text, held);
    Check(stream != nullptr, "a stream on the block");
    if (stream == nullptr) {
        return;
    }
    STATSTG status{};
    // STATFLAG_NONAME leaves the name out, which the caller would otherwise have to free.
    stream->Stat(&status, STATFLAG_NONAME);
    std::printf("      %s: text %zu bytes, block and stream %llu bytes\n", what, text.size(),
                static_cast<unsigned long long>(status.cbSize.QuadPart));
    CheckResult(persist->InitNew(), S_OK, "InitNew");
    // The file must be gone before Load, as the two checks after it rest on that: it is still
    // missing when Load returns, and its appearance ends the wait in ReadKeptStreams.
    DeleteFileW(output.c_str());
    CheckResult(persist->Load(stream), S_OK, "Load");
    // Released before the document has read it, so the stream and its block live on through the
    // document's reference alone. A document that kept the pointer without counting it would fail
    // here.
    stream->Release();
    std::string written;
    // ReadFileBytes answers false when the file cannot be opened, which here means that nothing
    // has written it yet.
    Check(!ReadFileBytes(output, written), "the document reads the stream later, not in Load");
    Check(ReadKeptStreams(output), "the document read the stream from the message loop");
    Check(ReadFileBytes(output, written), "the output file exists");
    Check(written == held, "the output file holds exactly the stream's bytes");
    // The comparison with held would also pass if the block were larger than asked for; this one
    // fixes the length. An empty text gives exactly one byte, the zero.
    Check(written.size() == text.size() + 1 && written.compare(0, text.size(), text) == 0 &&
              written.back() == '\0',
          "those are the text and the block's closing zero byte");
}

// Handles the messages posted to the thread so far, as the program's message loop would: the
// control ends its navigations from them.
void PumpMessages() {
    MSG message;
    // Runs until the queue is empty, so messages posted by the handlers meanwhile are handled too.
    // The null window takes those of all the thread's windows, including the hidden one that
    // receives the control's navigation messages.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Offers the control a Tab press, with Shift or without, as the program's message loop offers
// it keys: a key-down message for the control's window, with the Shift key's state set.
HRESULT OfferTab(IOleInPlaceActiveObject* active, HWND window, bool shift) {
    BYTE saved[256] = {};
    // The state is changed for this thread only and put back after the call, so a later key is not
    // taken for one pressed with Shift.
    GetKeyboardState(saved);
    BYTE state[256];
    std::memcpy(state, saved, sizeof state);
    // The high bit, 0x80, marks a key as down; it is cleared for a plain Tab in case Shift is held
    // while the checks run.
    state[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(state);
    MSG key{};
    key.hwnd = window;
    key.message = WM_KEYDOWN;
    key.wParam = VK_TAB;
    // Bits 0 to 15 hold the repeat count, 1, and bits 16 to 23 the scan code. With the usual scan
    // code 0x0F for Tab this gives 0x000F0001.
    key.lParam = static_cast<LPARAM>(1 | MapVirtualKeyW(VK_TAB, MAPVK_VK_TO_VSC) << 16);
    const HRESULT answered = active->TranslateAccelerator(&key);
    SetKeyboardState(saved);
    return answered;
}

// Presses Tab, or Shift+Tab, as often as the page keeps it and once more, and checks that the
// page kept those and gave the last back. Adds the lines the stand-in is to log.
void CheckTabsKept(IOleInPlaceActiveObject* active, HWND window, bool shift, long keep,
                   std::vector<std::string>& lines) {
    const char* name = shift ? "Shift+Tab" : "Tab";
    // With keep 2, the presses answer S_OK, S_OK and S_FALSE, and the log gets "Key 9 kept" twice
    // and "Key 9" once, 9 being VK_TAB. With keep 0 the loop does not run and the first press is
    // already the host's.
    for (long i = 0; i < keep; ++i) {
        const std::string what = std::string(name) + " " + std::to_string(i + 1) + " kept in the page";
        CheckResult(OfferTab(active, window, shift), S_OK, what.c_str());
        lines.push_back("Key 9 kept");
    }
    const std::string what = std::string(name) + " " + std::to_string(keep + 1) + " left to the host";
    CheckResult(OfferTab(active, window, shift), S_FALSE, what.c_str());
    lines.push_back("Key 9");
}

// Whether the lines appear in the log in this order (others may come between them).
bool LogInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        // The line break in the search makes the match end at a line's end, so "Key 9" does not
        // match "Key 9 kept". The test after it makes sure that the match starts a line as well.
        const size_t found = log.find(line + "\n", at);
        if (found == std::string::npos || (found != 0 && log[found - 1] != '\n')) {
            std::printf("      log line \"%s\" missing or out of order\n", line.c_str());
            return false;
        }
        // Goes on behind the matched line, so a line expected twice must stand in the log twice.
        at = found + line.size() + 1;
    }
    return true;
}

// Takes the control through a container's whole course, from creation to the last release, in an
// order that matters: several checks ask for something too early on purpose, and the log is
// compared with the same order at the end. It returns early only where a later step would lack a
// pointer it needs. One process runs it once, since the failing first load is counted.
int RunChecks(HWND window) {
    const std::wstring output = Environment(L"HTMLMEMO_STANDIN_OUTPUT");
    const std::wstring logPath = Environment(L"HTMLMEMO_STANDIN_LOG");
    Check(!output.empty() && !logPath.empty() &&
              Environment(L"HTMLMEMO_STANDIN_FAIL_LOADS") == L"1",
          "the environment names the output and log files and fails the first load");
    // Stops before any file is deleted or the control created, as the later checks cannot pass
    // without these settings.
    if (failures != 0) {
        return 1;
    }
    // The log is appended to, so lines left from an earlier run would upset the counts at the end.
    DeleteFileW(logPath.c_str());

    IOleObject* object = nullptr;
    CheckResult(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                 reinterpret_cast<void**>(&object)),
                S_OK, "CoCreateInstance of the browser control");
    if (object == nullptr) {
        return 1;
    }
    // The class id is the system browser's, so creating it proves nothing about which server
    // answered. The module loaded in this process does.
    Check(GetModuleHandleW(L"standin-browser.dll") != nullptr,
          "the class's server is the stand-in DLL");

    DWORD misc = 0;
    CheckResult(object->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK, "GetMiscStatus");
    // The mask leaves just the three flags, and the comparison wants all of them; a plain test for
    // non-zero would pass with one.
    Check((misc & (OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE)) ==
              (OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE),
          "an inside-out control that wants its site first");

    // The control asks for its site first, and its state before it shows; it takes its size
    // from its state, which must have the form this program stores.
    SIZEL early{100, 100};
    CheckResult(object->SetExtent(DVASPECT_CONTENT, &early), E_UNEXPECTED,
                "SetExtent before the site");
    RECT nowhere{0, 0, 10, 10};
    CheckResult(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, window, &nowhere),
                E_UNEXPECTED, "DoVerb before the site");
    IPersistStreamInit* controlData = nullptr;
    CheckResult(
        object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&controlData)),
        S_OK, "the control's IPersistStreamInit");
    const std::string state = StoredState();
    if (controlData != nullptr) {
        // Refused for the lack of a site alone: the same bytes are accepted further down.
        CheckResult(LoadState(controlData, state), E_UNEXPECTED, "the state before the site");
    }
    Site site(window);
    CheckResult(object->SetClientSite(&site), S_OK, "SetClientSite");
    CheckResult(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, window, &nowhere),
                E_UNEXPECTED, "DoVerb before the state");
    if (controlData != nullptr) {
        std::string changed = state;
        // Byte 48 is the low byte of a number that StoredState writes as 1, so this makes it 0
        // while the length stays 156. The log is to name that offset.
        changed[48] = 0;
        CheckResult(LoadState(controlData, changed), E_FAIL, "a state with a setting changed");
        // One byte short of the full 156, so the length alone is wrong.
        CheckResult(LoadState(controlData, state.substr(0, 155)), E_FAIL, "a state cut short");
        // The two refused loads must leave the control without a state, or this one would be
        // refused as a second load, as the next one is.
        CheckResult(LoadState(controlData, state), S_OK, "the stored state");
        CheckResult(LoadState(controlData, state), E_UNEXPECTED, "the state once more");
        controlData->Release();
    }
    SIZEL stored{};
    CheckResult(object->GetExtent(DVASPECT_CONTENT, &stored), S_OK, "GetExtent");
    Check(stored.cx == 7938 && stored.cy == 9128, "the extent is the stored state's");
    SIZEL extent{7938, 3969};
    // Changes the size away from the stored one, which shows that SetExtent is refused only while
    // there is no site.
    CheckResult(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK, "SetExtent");
    // The events' connection point, advised before the activation as the program does.
    IConnectionPointContainer* container = nullptr;
    CheckResult(object->QueryInterface(IID_IConnectionPointContainer,
                                       reinterpret_cast<void**>(&container)),
                S_OK, "the control's IConnectionPointContainer");
    if (container == nullptr) {
        return 1;
    }
    IConnectionPoint* point = nullptr;
    CheckResult(container->FindConnectionPoint(IID_IPropertyNotifySink, &point),
                CONNECT_E_NOCONNECTION, "no point for other events");
    Check(point == nullptr, "and no pointer for them");
    CheckResult(container->FindConnectionPoint(DIID_DWebBrowserEvents2, nullptr), E_POINTER,
                "FindConnectionPoint without a place for the point");
    IEnumConnectionPoints* points = nullptr;
    const HRESULT enumerated = container->EnumConnectionPoints(&points);
    // Either answer will do: a container may enumerate its points or say that it does not. The
    // pointer is released only if one was given.
    Check(enumerated == E_NOTIMPL || SUCCEEDED(enumerated), "EnumConnectionPoints answers");
    if (points != nullptr) {
        points->Release();
    }
    CheckResult(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &point), S_OK,
                "the point for DWebBrowserEvents2");
    if (point == nullptr) {
        container->Release();
        return 1;
    }
    IID told{};
    CheckResult(point->GetConnectionInterface(&told), S_OK, "GetConnectionInterface");
    Check(told == DIID_DWebBrowserEvents2, "the point is for DWebBrowserEvents2");
    IConnectionPointContainer* owner = nullptr;
    CheckResult(point->GetConnectionPointContainer(&owner), S_OK, "GetConnectionPointContainer");
    // Both pointers are of the same interface, so they can be compared directly.
    Check(owner == container, "the point's container is the control");
    if (owner != nullptr) {
        owner->Release();
    }
    // The point counts its references on the control, so holding the point is enough from here on.
    container->Release();
    // Starts at a value other than 0, so that the check below sees Advise set it to 0 on failure.
    DWORD cookie = 7;
    CheckResult(point->Advise(nullptr, &cookie), E_POINTER, "Advise without a sink");
    Check(cookie == 0, "gives no cookie");
    Sink deaf(false);
    CheckResult(point->Advise(&deaf, &cookie), CONNECT_E_CANNOTCONNECT,
                "Advise of a sink without the events");
    // Its QueryInterface counts only when it succeeds, so 1 means that nothing was handed out or
    // kept.
    Check(deaf.references == 1, "keeps no reference to it");
    Sink sink(true);
    CheckResult(point->Advise(&sink, &cookie), S_OK, "Advise");
    Check(cookie != 0, "gives a cookie");
    Check(sink.references == 2, "keeps one reference to the sink");
    // The number is the connection point's to choose, so the expected log line is made from the
    // cookie received.
    const std::string advised = "Advise " + std::to_string(cookie);

    RECT position{10, 20, 310, 170};
    CheckResult(object->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, &site, 0, window, &position),
                S_OK, "DoVerb in-place activate");
    Check(site.canActivateCalls == 1 && site.activateCalls == 1 && site.windowContextCalls == 1,
          "the activation asked the site, told it and took its window context");

    IOleInPlaceObject* inPlace = nullptr;
    CheckResult(object->QueryInterface(IID_IOleInPlaceObject, reinterpret_cast<void**>(&inPlace)),
                S_OK, "IOleInPlaceObject");
    HWND child = nullptr;
    if (inPlace != nullptr) {
        CheckResult(inPlace->GetWindow(&child), S_OK, "the control's window");
    }
    Check(child != nullptr && GetParent(child) == window, "a child window of the site's window");
    RECT placed{};
    GetWindowRect(child, &placed);
    // GetWindowRect answers screen coordinates, while DoVerb and SetObjectRects take those of the
    // parent's client area. The RECT is converted as two points, its corners.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
    Check(EqualRect(&placed, &position), "at the rectangle DoVerb gave");
    const RECT moved{0, 0, 200, 100};
    if (inPlace != nullptr) {
        CheckResult(inPlace->SetObjectRects(&moved, &moved), S_OK, "SetObjectRects");
    }
    GetWindowRect(child, &placed);
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&placed), 2);
    Check(EqualRect(&placed, &moved), "moved to the rectangle SetObjectRects gave");

    IDispatch* control = nullptr;
    CheckResult(object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&control)), S_OK,
                "the control's IDispatch");
    if (control == nullptr) {
        return 1;
    }
    // Arrays and not literals, because GetIDsOfNames takes pointers to writable text. The small n
    // checks that the lookup ignores case.
    OLECHAR navigateName[] = L"navigate";
    OLECHAR documentName[] = L"Document";
    LPOLESTR names[] = {navigateName, documentName};
    DISPID ids[2] = {};
    CheckResult(control->GetIDsOfNames(IID_NULL, &names[0], 1, LOCALE_USER_DEFAULT, &ids[0]), S_OK,
                "GetIDsOfNames navigate");
    CheckResult(control->GetIDsOfNames(IID_NULL, &names[1], 1, LOCALE_USER_DEFAULT, &ids[1]), S_OK,
                "GetIDsOfNames Document");
    Check(ids[0] == 104 && ids[1] == 203, "the browser's member ids, in any case");

    VARIANT document;
    CheckResult(GetDocument(control, document), S_OK, "Document before any navigation");
    // A dispatch VARIANT with a null pointer, not an empty VARIANT: a caller has to test the
    // pointer as well as the type.
    Check(document.vt == VT_DISPATCH && document.pdispVal == nullptr, "is a null dispatch");
    VariantClear(&document);

    // A navigation ends later, from the message loop, in a new empty document; until then
    // the document is what it was.
    CheckResult(Navigate(control, L"about:blank"), S_OK, "Navigate about:blank");
    CheckResult(GetDocument(control, document), S_OK, "Document at once after it");
    Check(document.vt == VT_DISPATCH && document.pdispVal == nullptr,
          "is still none: the navigation has not ended");
    VariantClear(&document);
    // Navigate must not call the sink from within itself. Nothing has been pumped since, so an
    // event seen here would have been fired too early.
    Check(sink.events.empty(), "the sink was told nothing yet");
    PumpMessages();
    Check(sink.events == std::vector<DISPID>{DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE},
          "the navigation ended from the messages: NavigateComplete2, then DocumentComplete");
    Check(sink.lastUrl == L"about:blank" && sink.lastBrowser == control,
          "told with the address and the browser");
    CheckResult(GetDocument(control, document), S_OK, "Document after the navigation's end");
    Check(document.vt == VT_DISPATCH && document.pdispVal != nullptr, "is a document");
    IDispatch* firstDocument = nullptr;
    IPersistStreamInit* persist = nullptr;
    if (document.vt == VT_DISPATCH && document.pdispVal != nullptr) {
        firstDocument = document.pdispVal;
        // A reference of its own, kept to the end of the navigation checks. While it is held no
        // other document can get the same address, so comparing pointers later really tells old
        // from new.
        firstDocument->AddRef();
        CheckResult(document.pdispVal->QueryInterface(IID_IPersistStreamInit,
                                                      reinterpret_cast<void**>(&persist)),
                    S_OK, "the document's IPersistStreamInit");
    }
    VariantClear(&document);
    if (persist == nullptr) {
        return 1;
    }

    // The first load fails, as the environment asks, and leaves the output file alone.
    WriteFileBytes(output, "untouched");
    {
        std::string held;
        IStream* stream = ClickStream("<p>lost</p>", held);
        CheckResult(persist->InitNew(), S_OK, "InitNew");
        CheckResult(persist->Load(stream), E_FAIL, "the first Load fails");
        stream->Release();
        std::string written;
        ReadFileBytes(output, written);
        Check(written == "untouched", "and writes nothing");
    }
    // Later loads work, each replacing what the one before wrote.
    LoadAndCompare(persist, output,
                   "<html>\r\n<body>\r\n<h1>Caf\xe9</h1>\r\n<p>one &amp; two</p>\r\n</body>\r\n"
                   "</html>",
                   "a page with line breaks and a code page byte");
    std::string large;
    for (int i = 0; i < 100000; ++i) {
        // The pattern repeats only after 6526 characters, 251 times 26, so a block of say 4096
        // bytes lost or read twice would not match. The text has 100000 bytes and the stream
        // 100001, the number expected in the log.
        large.push_back(static_cast<char>(i % 251 == 0 ? '\n' : 'a' + i % 26));
    }
    LoadAndCompare(persist, output, large, "a text longer than one read");
    LoadAndCompare(persist, output, "", "an empty text");

    // Two navigations at once, as two clicks without a message between them: the document is
    // still the first one, which the click loads into, and only the later navigation ends.
    CheckResult(Navigate(control, L"about:one"), S_OK, "Navigate about:one");
    // No message is handled between the two calls, so both navigation messages wait in the queue.
    // The first finds a newer navigation pending and ends nothing, and only the second fires
    // events.
    CheckResult(Navigate(control, L"about:blank"), S_OK, "and at once Navigate about:blank");
    CheckResult(GetDocument(control, document), S_OK, "Document at once after them");
    Check(document.vt == VT_DISPATCH && document.pdispVal == firstDocument,
          "is still the document from before");
    VariantClear(&document);
    // Both navigations are still pending during this load, as it dispatches timer messages alone.
    // The text is 23 bytes, which the log shows as "Load 24".
    LoadAndCompare(persist, output, "<p>into the old one</p>", "a load into that document");
    persist->Release();
    // Drops the first navigation's events, so that the comparison below sees this round's alone.
    sink.events.clear();
    PumpMessages();
    Check(sink.events == std::vector<DISPID>{DISPID_NAVIGATECOMPLETE2, DISPID_DOCUMENTCOMPLETE},
          "one navigation ended");
    Check(sink.lastUrl == L"about:blank", "the later one");
    CheckResult(GetDocument(control, document), S_OK, "Document after it ended");
    Check(document.vt == VT_DISPATCH && document.pdispVal != nullptr &&
              document.pdispVal != firstDocument,
          "is a new document");
    VariantClear(&document);
    if (firstDocument != nullptr) {
        firstDocument->Release();
    }

    // The Tab key, with Shift and without, while the control has the user interface: the page
    // keeps as many presses of each as HTMLMEMO_STANDIN_KEEP_TABS says, counted apart and
    // anew at each entry, and gives the next back; other keys and keys before it has the user
    // interface are the host's.
    const std::wstring keepSetting = Environment(L"HTMLMEMO_STANDIN_KEEP_TABS");
    // A setting that is not set, or that does not start with a number, counts as 0, and then the
    // first Tab is already given back.
    const long keep = keepSetting.empty() ? 0 : std::wcstol(keepSetting.c_str(), nullptr, 10);
    std::printf("      the page keeps %ld presses of Tab and of Shift+Tab\n", keep);
    std::vector<std::string> keyLines;
    IOleInPlaceActiveObject* active = nullptr;
    CheckResult(object->QueryInterface(IID_IOleInPlaceActiveObject,
                                       reinterpret_cast<void**>(&active)),
                S_OK, "IOleInPlaceActiveObject");
    if (active != nullptr && inPlace != nullptr) {
        CheckResult(OfferTab(active, child, false), S_FALSE,
                    "a Tab before the user interface is the host's");
        // The expected log lines are gathered beside the calls, since their number depends on the
        // setting. They are put into the whole list at the end.
        keyLines.push_back("Key 9");
        CheckResult(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, window, &moved), S_OK,
                    "DoVerb UI activate");
        Check(site.frame().active != nullptr, "the frame was told the active object");
        keyLines.insert(keyLines.end(), {"UIActivate first", "SetActiveObject"});
        CheckTabsKept(active, child, false, keep, keyLines);
        CheckTabsKept(active, child, true, keep, keyLines);
        // The letter's code is 65, which the log line shows. It comes after the page has given
        // back both kinds of Tab, and must not be kept either.
        MSG letter{child, WM_KEYDOWN, 'A', 0, 0, {0, 0}};
        CheckResult(active->TranslateAccelerator(&letter), S_FALSE, "a letter is the host's");
        keyLines.push_back("Key 65");
        CheckResult(inPlace->UIDeactivate(), S_OK, "UIDeactivate");
        Check(site.frame().active == nullptr, "the frame's active object cleared");
        // Entering again must set both counts back to 0. Without that the presses below would be
        // the host's from the first one on, and the checks would fail whenever keep is above 0.
        CheckResult(object->DoVerb(OLEIVERB_UIACTIVATE, nullptr, &site, 0, window, &moved), S_OK,
                    "DoVerb UI activate again");
        keyLines.insert(keyLines.end(), {"UIDeactivate", "UIActivate first"});
        CheckTabsKept(active, child, false, keep, keyLines);
        CheckTabsKept(active, child, true, keep, keyLines);
        CheckResult(inPlace->UIDeactivate(), S_OK, "UIDeactivate again");
        keyLines.push_back("UIDeactivate");
    }
    if (active != nullptr) {
        active->Release();
    }

    // Unadvised before Close, as the program does.
    CheckResult(point->Unadvise(cookie + 1), CONNECT_E_NOCONNECTION, "Unadvise of another cookie");
    Check(sink.references == 2, "keeps the sink");
    CheckResult(point->Unadvise(cookie), S_OK, "Unadvise");
    Check(sink.references == 1, "releases the sink");
    CheckResult(point->Unadvise(cookie), CONNECT_E_NOCONNECTION, "Unadvise once more");
    // This reference is one on the control itself, so it has to go before the last release can
    // answer 0.
    point->Release();

    CheckResult(object->Close(OLECLOSE_NOSAVE), S_OK, "Close");
    Check(site.deactivateCalls == 1, "closing deactivated the control in its site");
    Check(!IsWindow(child), "and destroyed its window");
    // Taken away before Site leaves the stack, after which the control's pointer to it would be
    // stale.
    CheckResult(object->SetClientSite(nullptr), S_OK, "SetClientSite null");
    if (inPlace != nullptr) {
        inPlace->Release();
    }
    control->Release();
    // Release answers what is left, so 0 shows that each pointer taken above was given back, the
    // connection point's among them. It is also what destroys the control.
    Check(object->Release() == 0, "the last reference released");

    std::string log;
    // Read only now, because the last expected line, "Destroyed", is written at the final release.
    ReadFileBytes(logPath, log);
    // One entry for each logged call above, in the order the calls were made; a call added or
    // moved there needs its line here. -5 is OLEIVERB_INPLACEACTIVATE. Lines the control logs
    // besides these do no harm, as LogInOrder skips them.
    std::vector<std::string> lines = {"Created",
                                      "SetExtent before the site",
                                      "DoVerb before the site",
                                      "ControlData Load before the site",
                                      "SetClientSite",
                                      "DoVerb before the state",
                                      "ControlData Load 156 differs: setting at 48",
                                      "ControlData Load 155 differs: length 155",
                                      "ControlData Load 156 extent 7938 9128",
                                      "ControlData Load once more",
                                      "SetExtent 7938 3969",
                                      "Advise refused: the sink has no DWebBrowserEvents2",
                                      advised,
                                      "DoVerb -5",
                                      "Activated 10 20 310 170",
                                      "SetObjectRects 0 0 200 100",
                                      "Document none",
                                      "Navigate about:blank",
                                      "Document none",
                                      "NavigateComplete about:blank",
                                      "Document",
                                      "InitNew",
                                      "Load fails",
                                      "InitNew",
                                      "Load 70",
                                      "InitNew",
                                      "Load 100001",
                                      "InitNew",
                                      "Load 1",
                                      "Navigate about:one",
                                      "Navigate about:blank",
                                      "Document",
                                      "InitNew",
                                      "Load 24",
                                      "NavigateComplete about:blank",
                                      "Document"};
    // The key presses came after the last Document call and before the first Unadvise, so their
    // lines belong between the two lists.
    lines.insert(lines.end(), keyLines.begin(), keyLines.end());
    lines.insert(lines.end(), {"Unadvise unknown " + std::to_string(cookie + 1),
                               "Unadvise " + std::to_string(cookie),
                               "Unadvise unknown " + std::to_string(cookie), "Close 1",
                               "InPlaceDeactivate", "SetClientSite null", "Destroyed"});
    Check(LogInOrder(log, lines), "the log tells the calls in order");
    // LogInOrder passes over extra lines, so that something did not happen has to be checked
    // apart.
    Check(log.find("NavigateComplete about:one\n") == std::string::npos,
          "the navigation the later one took the place of never ended");
    // Counts whole lines, with the same test for a line's start as LogInOrder. It shows the
    // repeats that LogInOrder would let through, such as a third navigation ending.
    const auto count = [&log](const std::string& line) {
        size_t found = 0;
        for (size_t at = log.find(line + "\n"); at != std::string::npos;
             at = log.find(line + "\n", at + 1)) {
            found += at == 0 || log[at - 1] == '\n' ? 1 : 0;
        }
        return found;
    };
    Check(count("NavigateComplete about:blank") == 2 && count(advised) == 1 &&
              count("Unadvise " + std::to_string(cookie)) == 1,
          "two navigations ended, and the sink was advised and unadvised once");
    return failures == 0 ? 0 : 1;
}

} // namespace

int main() {
    // Unbuffered, so that the results printed so far are not lost if the control crashes the
    // process.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // In-place activation needs OLE and a single-threaded apartment, which OleInitialize sets up.
    // All the checks then run on this thread, which is also the one that pumps the control's
    // messages.
    if (FAILED(OleInitialize(nullptr))) {
        std::printf("FAIL: OleInitialize\n");
        return 1;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"StandinCheckContainer";
    RegisterClassW(&windowClass);
    // Created without WS_VISIBLE, so the checks run without showing a window. WS_CLIPCHILDREN
    // keeps the container from painting over the control.
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"container",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    int status = 1;
    if (window == nullptr) {
        std::printf("FAIL: no container window (error %lu)\n", GetLastError());
    } else {
        status = RunChecks(window);
        // RunChecks has returned, so the control's child window and the site that used this window
        // are done with; OLE is closed down only after that.
        DestroyWindow(window);
    }
    OleUninitialize();
    std::printf("%s\n", status == 0 ? "all checks passed" : "some checks failed");
    return status;
}
