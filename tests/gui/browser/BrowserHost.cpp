// The hosting steps, each checked, so a failure names the step that went wrong.
#include "BrowserHost.h"
#include "MainLoop.h"
#include "PageScript.h"

#include "browser/WebBrowserClass.h"
#include "browser/WebBrowserControl.h"
#include "com/HGlobalStream.h"
#include "com/Ole.h"
#include "com/Variant.h"
#include "kernel/GlobalMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace BrowserTests {

std::string StoredControlData() {
    // Extent 7938 x 9128, the control's settings, the large-icon view, then an empty shell
    // link header and its terminal block.
    const char* hex = "4C000000021F0000A8230000000000000000000000000000000000000000000000000000"
                      "4C000000000000000000000001000000E0D057007335CF11AE6908002B2E126208000000"
                      "000000004C0000000114020000000000C000000000000046800000000000000000000000"
                      "000000000000000000000000000000000000000000000000000000000100000000000000"
                      "000000000000000000000000";
    std::string bytes;
    for (const char* at = hex; at[0] != 0 && at[1] != 0; at += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(at, 2), nullptr, 16)));
    }
    return bytes;
}

namespace {

InterfacePtr<IStream> StreamOver(const std::string& bytes, std::size_t zeros) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, bytes.size() + zeros);
    if (block == nullptr) {
        return {};
    }
    std::memcpy(block, bytes.data(), bytes.size());
    InterfacePtr<IStream> stream;
    if (FAILED(CreateStreamOnHGlobal(block, TRUE, &stream))) {
        GlobalFree(block);
    }
    return stream;
}

} // namespace

BrowserHost::BrowserHost() {
    Platform::RegisterWebBrowserClass();
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    fixed_ = gtk_fixed_new();
    gtk_container_add(GTK_CONTAINER(window_), fixed_);
    gtk_window_set_default_size(GTK_WINDOW(window_), 320, 360);
    gtk_widget_show_all(window_);

    const HRESULT created =
        CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER,
                         IID_IOleObject, reinterpret_cast<void**>(&control_));
    EXPECT_EQ(created, S_OK) << "creating the control";
    if (!control_) {
        return;
    }
    InterfacePtr<IPersistStreamInit> persist;
    EXPECT_TRUE(control_.Supports(persist));
    if (persist) {
        EXPECT_EQ(persist->Load(StreamOver(StoredControlData(), 0)), S_OK) << "loading state";
    }
    const RECT position{0, 0, 300, 345};
    EXPECT_EQ(control_->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0,
                               reinterpret_cast<HWND>(fixed_), &position),
              S_OK)
        << "activating in place";
}

BrowserHost::~BrowserHost() {
    if (control_) {
        control_->Close(OLECLOSE_NOSAVE);
        control_.Clear();
    }
    gtk_widget_destroy(window_);
    OleUninitialize();
}

WebKitWebView* BrowserHost::View() const {
    auto* engine =
        dynamic_cast<Platform::WebKitEngine*>(Platform::WebBrowserControl::EngineOf(control_));
    return engine != nullptr ? engine->WebView() : nullptr;
}

InvokeOutcome BrowserHost::Navigate(const std::u16string& url) {
    _di_IDispatch automation;
    control_.Supports(automation);
    VARIANT arguments[5];
    for (int i = 0; i < 4; ++i) {
        VariantInit(&arguments[i]);
        arguments[i].vt = VT_ERROR;
        arguments[i].scode = DISP_E_PARAMNOTFOUND;
    }
    VariantInit(&arguments[4]);
    arguments[4].vt = VT_BSTR;
    arguments[4].bstrVal = SysAllocStringLen(url.data(), static_cast<UINT>(url.size()));
    DISPPARAMS parameters{arguments, nullptr, 5, 0};
    EXCEPINFO exception{};
    const HRESULT result =
        automation->Invoke(DISPID_WEBBROWSER_NAVIGATE, GUID_NULL, 0, DISPATCH_METHOD, &parameters,
                           nullptr, &exception, nullptr);
    VariantClear(&arguments[4]);
    InvokeOutcome outcome{result, {}};
    if (exception.bstrDescription != nullptr) {
        outcome.description = exception.bstrDescription;
    }
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrHelpFile);
    return outcome;
}

_di_IDispatch BrowserHost::Document() {
    _di_IDispatch automation;
    control_.Supports(automation);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(automation->Invoke(DISPID_WEBBROWSER_DOCUMENT, GUID_NULL, 0, DISPATCH_PROPERTYGET,
                                 &none, &result, nullptr, nullptr),
              S_OK);
    EXPECT_EQ(result.vt, VT_DISPATCH);
    _di_IDispatch document(result.vt == VT_DISPATCH ? result.pdispVal : nullptr);
    VariantClear(&result);
    return document;
}

HRESULT BrowserHost::LoadHtml(IDispatch* document, const std::string& bytes) {
    InterfacePtr<IPersistStreamInit> persist;
    HRESULT result =
        document->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist));
    if (FAILED(result)) {
        return result;
    }
    InterfacePtr<IStream> stream = StreamOver(bytes, 1);
    if (!stream) {
        return E_OUTOFMEMORY;
    }
    result = persist->InitNew();
    return FAILED(result) ? result : persist->Load(stream);
}

_di_IDispatch BrowserHost::WaitForDocument() {
    EXPECT_EQ(Navigate(u"about:blank").result, S_OK);
    _di_IDispatch document;
    // The first navigation waits for the web process; allow for a busy machine.
    GuiTests::RunUntil(
        [&] {
            document = Document();
            return document != nullptr;
        },
        std::chrono::seconds(30));
    return document;
}

std::optional<std::string> BrowserHost::Evaluate(const std::string& script) {
    return GuiTests::EvaluateScript(View(), script);
}

bool BrowserHost::WaitForScript(const std::string& script, const std::string& expected,
                                std::chrono::milliseconds timeout) {
    return GuiTests::WaitForScript(View(), script, expected, timeout);
}

} // namespace BrowserTests
