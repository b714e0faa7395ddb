// Drives the stand-in browser control the way the program's container and its button click
// do, and checks what the stand-in wrote: the bytes each document load received and the order
// of the calls. Expects the stand-in registered as the browser control's class and the
// environment the stand-in reads: HTMLMEMO_STANDIN_OUTPUT, HTMLMEMO_STANDIN_LOG, and
// HTMLMEMO_STANDIN_FAIL_LOADS=1 (the first load is to fail).
//
// usage: standin_check
// Exit status 0 when every check passed.
#include <windows.h>

#include <exdisp.h>
#include <ocidl.h>
#include <ole2.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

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

std::wstring Environment(const wchar_t* name) {
    wchar_t value[MAX_PATH * 2];
    const DWORD length = GetEnvironmentVariableW(name, value, MAX_PATH * 2);
    return length > 0 && length < MAX_PATH * 2 ? std::wstring(value, length) : std::wstring();
}

bool ReadFileBytes(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    char chunk[4096];
    DWORD read = 0;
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

// The client site: just enough of a container for in-place activation in one window. It
// lives on the stack, so its references count nothing.
class Site final : public IOleClientSite, public IOleInPlaceSite {
public:
    explicit Site(HWND window) : window_(window) {}

    int canActivateCalls = 0;
    int activateCalls = 0;
    int deactivateCalls = 0;
    int windowContextCalls = 0;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override {
        if (object == nullptr) {
            return E_POINTER;
        }
        *object = nullptr;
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
    HRESULT STDMETHODCALLTYPE GetWindowContext(IOleInPlaceFrame** frame,
                                               IOleInPlaceUIWindow** document, LPRECT position,
                                               LPRECT clip, LPOLEINPLACEFRAMEINFO info) override {
        ++windowContextCalls;
        *frame = nullptr;
        *document = nullptr;
        GetClientRect(window_, position);
        GetClientRect(window_, clip);
        info->fMDIApp = FALSE;
        info->hwndFrame = window_;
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
};

// Calls a member through IDispatch::Invoke; arguments are given last first.
HRESULT Call(IDispatch* dispatch, DISPID member, WORD flags, std::vector<VARIANT>& arguments,
             VARIANT* result) {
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
    VARIANT missing;
    VariantInit(&missing);
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    std::vector<VARIANT> arguments(5, missing);
    arguments[4].vt = VT_BSTR;
    arguments[4].bstrVal = SysAllocString(url);
    VARIANT result;
    VariantInit(&result);
    const HRESULT called = Call(control, 104, DISPATCH_METHOD, arguments, &result);
    SysFreeString(arguments[4].bstrVal);
    VariantClear(&result);
    return called;
}

// The Document property; its VARIANT is the caller's to clear.
HRESULT GetDocument(IDispatch* control, VARIANT& result) {
    std::vector<VARIANT> none;
    VariantInit(&result);
    return Call(control, 203, DISPATCH_PROPERTYGET, none, &result);
}

// A stream as the button click makes it: the text in a fixed block one byte longer, whose
// last byte stays zero. Answers the bytes the stream holds: the whole block.
IStream* ClickStream(const std::string& text, std::string& held) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, text.size() + 1);
    if (block == nullptr) {
        return nullptr;
    }
    if (!text.empty()) {
        std::memcpy(block, text.data(), text.size());
    }
    held.assign(static_cast<const char*>(static_cast<void*>(block)), GlobalSize(block));
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
        return nullptr;
    }
    return stream;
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
    stream->Stat(&status, STATFLAG_NONAME);
    std::printf("      %s: text %zu bytes, block and stream %llu bytes\n", what, text.size(),
                static_cast<unsigned long long>(status.cbSize.QuadPart));
    CheckResult(persist->InitNew(), S_OK, "InitNew");
    CheckResult(persist->Load(stream), S_OK, "Load");
    stream->Release();
    std::string written;
    Check(ReadFileBytes(output, written), "the output file exists");
    Check(written == held, "the output file holds exactly the stream's bytes");
    Check(written.size() == text.size() + 1 && written.compare(0, text.size(), text) == 0 &&
              written.back() == '\0',
          "those are the text and the block's closing zero byte");
}

// Whether the lines appear in the log in this order (others may come between them).
bool LogInOrder(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = log.find(line + "\n", at);
        if (found == std::string::npos || (found != 0 && log[found - 1] != '\n')) {
            std::printf("      log line \"%s\" missing or out of order\n", line.c_str());
            return false;
        }
        at = found + line.size() + 1;
    }
    return true;
}

int RunChecks(HWND window) {
    const std::wstring output = Environment(L"HTMLMEMO_STANDIN_OUTPUT");
    const std::wstring logPath = Environment(L"HTMLMEMO_STANDIN_LOG");
    Check(!output.empty() && !logPath.empty() &&
              Environment(L"HTMLMEMO_STANDIN_FAIL_LOADS") == L"1",
          "the environment names the output and log files and fails the first load");
    if (failures != 0) {
        return 1;
    }
    DeleteFileW(logPath.c_str());

    IOleObject* object = nullptr;
    CheckResult(CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IOleObject,
                                 reinterpret_cast<void**>(&object)),
                S_OK, "CoCreateInstance of the browser control");
    if (object == nullptr) {
        return 1;
    }
    Check(GetModuleHandleW(L"standin-browser.dll") != nullptr,
          "the class's server is the stand-in DLL");

    DWORD misc = 0;
    CheckResult(object->GetMiscStatus(DVASPECT_CONTENT, &misc), S_OK, "GetMiscStatus");
    Check((misc & (OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE)) ==
              (OLEMISC_SETCLIENTSITEFIRST | OLEMISC_INSIDEOUT | OLEMISC_ACTIVATEWHENVISIBLE),
          "an inside-out control that wants its site first");

    // The stored control data, which the control takes and ignores.
    IPersistStreamInit* controlData = nullptr;
    CheckResult(
        object->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&controlData)),
        S_OK, "the control's IPersistStreamInit");
    if (controlData != nullptr) {
        std::string held;
        IStream* stream = ClickStream(std::string(36, 'x'), held);
        CheckResult(controlData->Load(stream), S_OK, "the control data load");
        stream->Release();
        controlData->Release();
    }

    Site site(window);
    CheckResult(object->SetClientSite(&site), S_OK, "SetClientSite");
    SIZEL extent{7938, 3969};
    CheckResult(object->SetExtent(DVASPECT_CONTENT, &extent), S_OK, "SetExtent");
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
    Check(document.vt == VT_DISPATCH && document.pdispVal == nullptr, "is a null dispatch");
    VariantClear(&document);

    CheckResult(Navigate(control, L"about:blank"), S_OK, "Navigate about:blank");
    CheckResult(GetDocument(control, document), S_OK, "Document after it");
    Check(document.vt == VT_DISPATCH && document.pdispVal != nullptr, "is a document");
    IPersistStreamInit* persist = nullptr;
    if (document.vt == VT_DISPATCH && document.pdispVal != nullptr) {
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
        large.push_back(static_cast<char>(i % 251 == 0 ? '\n' : 'a' + i % 26));
    }
    LoadAndCompare(persist, output, large, "a text longer than one read");
    LoadAndCompare(persist, output, "", "an empty text");
    persist->Release();

    CheckResult(object->Close(OLECLOSE_NOSAVE), S_OK, "Close");
    Check(site.deactivateCalls == 1, "closing deactivated the control in its site");
    Check(!IsWindow(child), "and destroyed its window");
    CheckResult(object->SetClientSite(nullptr), S_OK, "SetClientSite null");
    if (inPlace != nullptr) {
        inPlace->Release();
    }
    control->Release();
    Check(object->Release() == 0, "the last reference released");

    std::string log;
    ReadFileBytes(logPath, log);
    Check(LogInOrder(log, {"Created",
                           "ControlData Load 37",
                           "SetClientSite",
                           "SetExtent 7938 3969",
                           "DoVerb -5",
                           "Activated 10 20 310 170",
                           "SetObjectRects 0 0 200 100",
                           "Document none",
                           "Navigate about:blank",
                           "Document",
                           "InitNew",
                           "Load fails",
                           "InitNew",
                           "Load 70",
                           "InitNew",
                           "Load 100001",
                           "InitNew",
                           "Load 1",
                           "Close 1",
                           "InPlaceDeactivate",
                           "SetClientSite null",
                           "Destroyed"}),
          "the log tells the calls in order");
    return failures == 0 ? 0 : 1;
}

} // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (FAILED(OleInitialize(nullptr))) {
        std::printf("FAIL: OleInitialize\n");
        return 1;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"StandinCheckContainer";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, windowClass.lpszClassName, L"container",
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 0, 0, 400, 300, nullptr,
                                  nullptr, windowClass.hInstance, nullptr);
    int status = 1;
    if (window == nullptr) {
        std::printf("FAIL: no container window (error %lu)\n", GetLastError());
    } else {
        status = RunChecks(window);
        DestroyWindow(window);
    }
    OleUninitialize();
    std::printf("%s\n", status == 0 ? "all checks passed" : "some checks failed");
    return status;
}
