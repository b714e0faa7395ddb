// The control's and its document's COM entries, each given an engine that fails in each way an
// engine can: every entry answers the layer's one rule for the failure, and nothing is left
// behind. The engine is a stand-in here because the failures must be forced.
#include "browser/HtmlDocument.h"
#include "browser/WebBrowserControl.h"
#include "com/HGlobalStream.h"
#include "com/Variant.h"
#include "kernel/testing/GlobalMemoryTesting.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>
#include <string>

namespace {

using Platform::BrowserEngine;
using Platform::WebBrowserControl;

// An engine whose every call runs `Fail` first; the view is a made-up handle.
class FailingEngine final : public BrowserEngine {
public:
    explicit FailingEngine(std::function<void()> fail) : fail_(std::move(fail)) {}

    void Activate(HWND, const RECT&) override { Call("Activate"); }
    void SetPosition(const RECT&) override { Call("SetPosition"); }
    void Deactivate() override { Call("Deactivate"); }
    HWND View() const override {
        Call("View");
        return reinterpret_cast<HWND>(0x1000);
    }
    void Navigate(const std::u16string&) override { Call("Navigate"); }
    bool HasDocument() const override { return true; }
    void ResetDocument() override { Call("ResetDocument"); }
    void LoadDocument(IStream*) override { Call("LoadDocument"); }

    // Only the call of this name fails.
    static inline std::string failing;

private:
    void Call(const char* name) const {
        if (failing == name) {
            fail_();
        }
    }
    std::function<void()> fail_;
};

struct EngineFailure {
    const char* name;
    std::function<void()> fail;
    HRESULT result;           // at a plain entry
    HRESULT automationResult; // at Invoke
};

const EngineFailure Failures[] = {
    {"OutOfMemory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, E_OUTOFMEMORY},
    {"NavigationRefused", [] { throw Platform::NavigationError("The address \"x\" is not valid"); },
     E_FAIL, DISP_E_EXCEPTION},
    {"OtherStandardFailure", [] { throw std::length_error("too long"); }, E_FAIL, DISP_E_EXCEPTION},
    {"NotAStandardException", [] { throw 7; }, E_FAIL, E_FAIL},
};

// One COM entry, reached as a container reaches it; it answers the entry's result.
struct Entry {
    const char* name;
    const char* engineCall; // the engine call it makes
    bool automation;
    HRESULT (*call)(IOleObject* control);
};

const RECT Position{0, 0, 300, 345};
const HWND Parent = reinterpret_cast<HWND>(0x2000);

HRESULT Activate(IOleObject* control) {
    return control->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, nullptr, 0, Parent, &Position);
}

InterfacePtr<IPersistStreamInit> DocumentOf(IOleObject* control) {
    _di_IDispatch automation;
    InterfacePtr<IOleObject>(control).Supports(automation);
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    VARIANT result;
    VariantInit(&result);
    EXPECT_EQ(automation->Invoke(DISPID_WEBBROWSER_DOCUMENT, GUID_NULL, 0, DISPATCH_PROPERTYGET,
                                 &none, &result, nullptr, nullptr),
              S_OK);
    InterfacePtr<IPersistStreamInit> persist;
    if (result.vt == VT_DISPATCH && result.pdispVal != nullptr) {
        result.pdispVal->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&persist));
    }
    VariantClear(&result);
    return persist;
}

const Entry Entries[] = {
    {"DoVerb", "Activate", false, Activate},
    {"SetObjectRects", "SetPosition", false,
     [](IOleObject* control) {
         InterfacePtr<IOleInPlaceObject> inPlace;
         InterfacePtr<IOleObject>(control).Supports(inPlace);
         EXPECT_EQ(Activate(control), S_OK);
         return inPlace->SetObjectRects(&Position, &Position);
     }},
    {"GetWindow", "View", false,
     [](IOleObject* control) {
         InterfacePtr<IOleInPlaceObject> inPlace;
         InterfacePtr<IOleObject>(control).Supports(inPlace);
         EXPECT_EQ(Activate(control), S_OK);
         HWND window = nullptr;
         return inPlace->GetWindow(&window);
     }},
    {"InPlaceDeactivate", "Deactivate", false,
     [](IOleObject* control) {
         InterfacePtr<IOleInPlaceObject> inPlace;
         InterfacePtr<IOleObject>(control).Supports(inPlace);
         EXPECT_EQ(Activate(control), S_OK);
         return inPlace->InPlaceDeactivate();
     }},
    {"Navigate", "Navigate", true,
     [](IOleObject* control) {
         _di_IDispatch automation;
         InterfacePtr<IOleObject>(control).Supports(automation);
         VARIANT url;
         VariantInit(&url);
         url.vt = VT_BSTR;
         url.bstrVal = SysAllocString(u"about:blank");
         DISPPARAMS parameters{&url, nullptr, 1, 0};
         EXCEPINFO exception{};
         const HRESULT result =
             automation->Invoke(DISPID_WEBBROWSER_NAVIGATE, GUID_NULL, 0, DISPATCH_METHOD,
                                &parameters, nullptr, &exception, nullptr);
         VariantClear(&url);
         if (result == DISP_E_EXCEPTION) {
             EXPECT_NE(exception.bstrDescription, nullptr) << "the caller is told why";
         }
         SysFreeString(exception.bstrDescription);
         SysFreeString(exception.bstrSource);
         return result;
     }},
    {"DocumentInitNew", "ResetDocument", false,
     [](IOleObject* control) { return DocumentOf(control)->InitNew(); }},
    {"DocumentLoad", "LoadDocument", false,
     [](IOleObject* control) {
         InterfacePtr<IStream> stream;
         EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
         return DocumentOf(control)->Load(stream);
     }},
};

struct EntryCase {
    const Entry* entry;
    const EngineFailure* failure;
};

void PrintTo(const EntryCase& c, std::ostream* out) {
    *out << c.entry->name << " with " << c.failure->name;
}

std::vector<EntryCase> AllCases() {
    std::vector<EntryCase> cases;
    for (const Entry& entry : Entries) {
        for (const EngineFailure& failure : Failures) {
            cases.push_back({&entry, &failure});
        }
    }
    return cases;
}

class ControlEntry : public testing::TestWithParam<EntryCase> {
protected:
    void TearDown() override {
        FailingEngine::failing.clear();
        EXPECT_EQ(Platform::LiveComObjects(), 0u) << "a COM object was left behind";
        EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), 0u) << "a memory block was left behind";
    }
};

TEST_P(ControlEntry, AnswersTheOneRuleForAFailingEngine) {
    const Entry& entry = *GetParam().entry;
    const EngineFailure& failure = *GetParam().failure;
    {
        auto control = InterfacePtr<IOleObject>::Adopt(Platform::NewComObject<WebBrowserControl>(
            std::make_unique<FailingEngine>(failure.fail)));
        ASSERT_TRUE(control);
        FailingEngine::failing = entry.engineCall;
        EXPECT_EQ(entry.call(control),
                  entry.automation ? failure.automationResult : failure.result);
        FailingEngine::failing.clear();
        EXPECT_EQ(control->Close(OLECLOSE_NOSAVE), S_OK);
    }
}

INSTANTIATE_TEST_SUITE_P(EntriesAndFailures, ControlEntry, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<EntryCase>& info) {
                             return std::string(info.param.entry->name) + "With" +
                                    info.param.failure->name;
                         });

} // namespace
