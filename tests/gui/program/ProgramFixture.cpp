// Wiring the stand-in control to the fake document.
#include "ProgramFixture.h"

#include "vcl/Screen.h"
#include "vcl/SignalGuard.h"

namespace ProgramTests {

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
    while (Platform::TakePendingException()) {
    }
}

void WithFakeBrowser::CreateForm1() {
    Application->CreateForm(__classid(TForm1), &Form1);
    ASSERT_NE(Form1, nullptr);
}

} // namespace ProgramTests
