// Wiring the stand-in control to the fake document.
#include "ProgramFixture.h"

#include "browser/WebBrowserClass.h"
#include "browser/WebBrowserControl.h"
#include "com/ComObject.h"
#include "com/Variant.h"
#include "vcl/components/Screen.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/gtk/GtkControl.h"

#include <clocale>
#include <exception>

namespace ProgramTests {

namespace {

// Fails the test for the exception being handled, which a handler raised and nothing reported.
void FailForCurrentException() {
    try {
        throw;
    } catch (const Exception& e) {
        ADD_FAILURE() << "a handler raised " << e.ClassName().str() << " \"" << e.Message.str()
                      << "\", and nothing reported it";
    } catch (const std::exception& e) {
        ADD_FAILURE() << "a handler raised \"" << e.what() << "\", and nothing reported it";
    } catch (...) {
        ADD_FAILURE() << "a handler raised an unknown exception, and nothing reported it";
    }
}

// Takes every exception a handler raised that nothing reported, and fails the test for each:
// a test that drives the loop itself, rather than through the program's message loop, would
// otherwise never see an exception raised in a key, focus or resize handler meanwhile.
void ExpectNoPendingException() {
    while (std::exception_ptr pending = Platform::TakePendingException()) {
        try {
            std::rethrow_exception(pending);
        } catch (...) {
            FailForCurrentException();
        }
    }
}

} // namespace

void WithFakeBrowser::SetUp() {
    Platform::RegisterFontAliases();
    fakeOptions.invoke = [this](DISPID member, WORD, DISPPARAMS* parameters, VARIANT* result,
                                EXCEPINFO*) -> HRESULT {
        if (member == DISPID_WEBBROWSER_NAVIGATE) {
            const VARIANT& url = parameters->rgvarg[parameters->cArgs - 1];
            std::string text;
            for (UINT i = 0; url.vt == VT_BSTR && i < SysStringLen(url.bstrVal); ++i) {
                text.push_back(static_cast<char>(url.bstrVal[i]));
            }
            calls.push_back("Navigate " + text);
            navigateArgumentsMissing = parameters->cArgs == 5;
            for (UINT i = 0; i + 1 < parameters->cArgs; ++i) {
                navigateArgumentsMissing = navigateArgumentsMissing &&
                                           parameters->rgvarg[i].vt == VT_ERROR &&
                                           parameters->rgvarg[i].scode == DISP_E_PARAMNOTFOUND;
            }
            return S_OK;
        }
        if (member == DISPID_WEBBROWSER_DOCUMENT) {
            calls.push_back("Document");
            VariantInit(result);
            result->vt = VT_DISPATCH;
            result->pdispVal = hasDocument ? static_cast<IDispatch*>(&document) : nullptr;
            if (result->pdispVal != nullptr) {
                result->pdispVal->AddRef();
            }
            return S_OK;
        }
        return DISP_E_MEMBERNOTFOUND;
    };
    GuiTests::RegisterFakeBrowser(fakeOptions, fakeLog);
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    application = std::make_unique<TApplication>(nullptr);
    Application = application.get();
}

void WithFakeBrowser::TearDown() {
    application.reset();
    Application = nullptr;
    Form1 = nullptr;
    OleUninitialize();
    GuiTests::UnregisterFakeBrowser();
    EXPECT_EQ(document.references, 0u) << "document references left";
    EXPECT_EQ(document.persist.references, 0u) << "persistence references left";
    ExpectNoPendingException();
}

void WithFakeBrowser::CreateForm1() {
    Application->CreateForm(__classid(TForm1), &Form1);
    ASSERT_NE(Form1, nullptr);
}

void WithRealBrowser::MakeWindow(const char* locale) {
    savedLocale_ = std::setlocale(LC_ALL, nullptr);
    if (locale != nullptr) {
        ASSERT_NE(std::setlocale(LC_ALL, locale), nullptr) << locale << " is not installed";
    }
    Platform::RegisterFontAliases();
    Platform::RegisterWebBrowserClass();
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    application = std::make_unique<TApplication>(nullptr);
    Application = application.get();
    Application->CreateForm(__classid(TForm1), &Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
    ASSERT_TRUE(GuiTests::RunUntil([] { return Platform::GtkWindowOf(*Form1).get_mapped(); }));
    ASSERT_NE(Engine(), nullptr);
}

void WithRealBrowser::TearDown() {
    application.reset();
    Application = nullptr;
    Form1 = nullptr;
    EXPECT_EQ(Platform::LiveComObjects(), 0u) << "COM objects outlive the window";
    OleUninitialize();
    ExpectNoPendingException();
    std::setlocale(LC_ALL, savedLocale_.c_str());
}

Platform::WebKitEngine* WithRealBrowser::Engine() {
    return dynamic_cast<Platform::WebKitEngine*>(
        Platform::WebBrowserControl::EngineOf(Form1->WebBrowser1->GetOleObject()));
}

WebKitWebView* WithRealBrowser::View() {
    return Engine()->WebView();
}

void WithRealBrowser::Pump(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
}

bool WithRealBrowser::PumpUntil(const std::function<bool()>& done,
                                std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool reached = done();
    while (!reached && std::chrono::steady_clock::now() < deadline) {
        GuiTests::RunUntil(done, std::chrono::milliseconds(10));
        HandleMessages();
        reached = done();
    }
    return reached;
}

void WithRealBrowser::HandleMessages() {
    try {
        Application->ProcessMessages();
    } catch (...) {
        // The program's loop shows the report in a message box, which waits for an answer: a
        // test that expects one has an answerer waiting, and any other test fails at once.
        if (GuiTests::MessageBoxAnswerer::AnyWaiting()) {
            Application->HandleException(Application);
        } else {
            FailForCurrentException();
        }
    }
}

void WithRealBrowser::ClickButton() {
    Platform::GtkButtonOf(*Form1->BitBtn1).clicked();
    // What the click left waiting is handled, and what escaped it reported, as the program's
    // loop goes on to do.
    HandleMessages();
}

void WithRealBrowser::ClickUntilThereIsADocument() {
    ClickButton();
    ASSERT_TRUE(
        GuiTests::RunUntil([] { return Engine()->HasDocument(); }, std::chrono::seconds(30)));
}

void WithRealBrowser::SetMemo(const std::string& text) {
    Form1->Memo1->Lines->Clear();
    Form1->Memo1->Lines->Add(text.c_str());
}

} // namespace ProgramTests
