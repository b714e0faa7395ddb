// Hosting the browser control: what the container asks of the object when the form first
// shows and when it goes, the extent kept in step with the pane, and the automation calls.
#include "VclTestSupport.h"

#include "com/ComObject.h"
#include "vcl/rules/Himetric.h"

#include "TestText.h"

namespace ComponentTests {
namespace {

using OleControl = VclTest;

// The control's state as the test layout stores it.
std::vector<BYTE> StoredControlData() {
    // Twelve fixed bytes and then 144 counting up from 0 make 156 in all. As each counted byte
    // differs from its neighbours, a shifted, shortened or reordered copy fails the comparison.
    std::vector<BYTE> data{0x4C, 0x00, 0x00, 0x00, 0x02, 0x0F, 0x00, 0x00, 0xA8, 0x23, 0x00, 0x00};
    for (int i = 0; i < 144; ++i) {
        data.push_back(static_cast<BYTE>(i));
    }
    return data;
}

int Himetric(int pixels) {
    // The conversion is fixed at 96 pixels per inch, with 2540 HIMETRIC to the inch, so the
    // expected extents hold only where the toolkit converts at 96 too.
    return Platform::PixelsToHimetric(pixels, 96);
}

TEST_F(OleControl, FirstShowingLoadsTheStateConnectsEventsAndActivatesInPlace) {
    TForm1* form = CreateMainForm();
    TWebBrowser* pane = form->WebBrowser1;
    EXPECT_EQ(pane->GetControlData(), StoredControlData());
    // Creating the form has already read the stored bytes into the pane, but the object gets them
    // only when the pane's window is made.
    EXPECT_FALSE(fakeLog.Called("Load")) << "nothing loads before the window is made";
    EXPECT_FALSE(fakeLog.Called("DoVerb(INPLACEACTIVATE)"));

    ASSERT_TRUE(ShowAndWait(*form));
    // Comparing the filtered log with the full list checks the order as well as the presence of
    // the calls: the state is loaded and the events connected before the site is given, and the
    // extent is read last, after activation.
    EXPECT_EQ(
        fakeLog.Only({"Load", "FindConnectionPoint", "Advise", "SetClientSite",
                      "DoVerb(INPLACEACTIVATE)", "QI IOleInPlaceObject", "GetExtent"}),
        (std::vector<std::string>{"Load", "FindConnectionPoint", "Advise", "SetClientSite",
                                  "DoVerb(INPLACEACTIVATE)", "QI IOleInPlaceObject", "GetExtent"}));
    // An object is initialised either by InitNew or by Load, and stored state calls for Load.
    EXPECT_FALSE(fakeLog.Called("InitNew"));
    EXPECT_EQ(fakeLog.loaded, StoredControlData());
    EXPECT_EQ(fakeLog.sinksHeld, 1);
    EXPECT_TRUE(fakeLog.siteGiven);
    EXPECT_EQ(fakeLog.activationParent, pane->GetHandle());
    EXPECT_EQ(fakeLog.activationRect.left, 0);
    EXPECT_EQ(fakeLog.activationRect.top, 0);
    EXPECT_EQ(fakeLog.activationRect.right, 300);
    EXPECT_EQ(fakeLog.activationRect.bottom, 345);
    ASSERT_NE(fakeLog.window, nullptr);
    EXPECT_EQ(fakeLog.windowParent, pane->GetHandle()) << "the object shows in the pane";
    // The object reported the extent it was given, so the pane kept its size.
    EXPECT_EQ(pane->GetWidth(), 300);
    EXPECT_EQ(pane->GetHeight(), 345);
    // Stops the test here if no rectangle was recorded, since back() on an empty vector is
    // undefined.
    ASSERT_FALSE(fakeLog.objectRects.empty());
    EXPECT_EQ(fakeLog.objectRects.back().right, 300);
    EXPECT_EQ(fakeLog.objectRects.back().bottom, 345);
}

// Before anything else: the extent that reading the layout passes on too.
TEST_F(OleControl, AnObjectThatAsksForItsSiteFirstGetsItBeforeItsState) {
    // The flag has to be set before the form is created, because the container acts on it while
    // the layout is still being read.
    fakeOptions.miscStatus |= OLEMISC_SETCLIENTSITEFIRST;
    TForm1* form = CreateMainForm();
    ASSERT_FALSE(fakeLog.calls.empty());
    EXPECT_EQ(fakeLog.Only({"SetClientSite", "SetExtent"}).front(), "SetClientSite");
    ASSERT_TRUE(ShowAndWait(*form));
    // The log still holds the calls from creation, so the single SetClientSite at the front also
    // shows that activation doesn't give the site a second time.
    EXPECT_EQ(
        fakeLog.Only({"Load", "FindConnectionPoint", "Advise", "SetClientSite",
                      "DoVerb(INPLACEACTIVATE)"}),
        (std::vector<std::string>{"SetClientSite", "Load", "FindConnectionPoint", "Advise",
                                  "DoVerb(INPLACEACTIVATE)"}));
    EXPECT_EQ(fakeLog.loaded, StoredControlData());
}

TEST_F(OleControl, GoingDeactivatesUnadvisesClosesAndReleasesEverything) {
    // Taken before the form exists, so that the comparison at the end counts only what this form
    // made and left behind.
    const std::size_t liveBefore = Platform::LiveComObjects();
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    // Drops the calls of the first showing, leaving only those of the teardown to compare.
    fakeLog.calls.clear();
    application->DestroyComponents();
    EXPECT_EQ(
        fakeLog.Only({"InPlaceDeactivate", "Unadvise", "Close(NOSAVE)", "SetClientSite(null)"}),
        (std::vector<std::string>{"InPlaceDeactivate", "Unadvise", "Close(NOSAVE)",
                                  "SetClientSite(null)"}));
    EXPECT_EQ(fakeLog.destroyed, fakeLog.created);
    EXPECT_EQ(fakeLog.sinksHeld, 0);
    EXPECT_EQ(Platform::LiveComObjects(), liveBefore)
        << "client site, event sink or control still alive";
}

TEST_F(OleControl, AnObjectWithoutPersistenceOrEventsStillActivates) {
    // Both options are turned off before the object is created. The pane still has stored bytes,
    // but an object without persistence can't be given them, and that must not stop the
    // activation.
    fakeOptions.persistence = false;
    fakeOptions.events = false;
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_FALSE(fakeLog.Called("Load"));
    EXPECT_FALSE(fakeLog.Called("Advise"));
    EXPECT_TRUE(fakeLog.Called("DoVerb(INPLACEACTIVATE)"));
    EXPECT_TRUE(form->WebBrowser1->HandleAllocated());
}

TEST_F(OleControl, ExtentFollowsThePaneAndARefusalKeepsItsSize) {
    TForm1* form = CreateMainForm();
    TWebBrowser* pane = form->WebBrowser1;
    ASSERT_FALSE(fakeLog.extents.empty()) << "the stored size was told to the object";
    EXPECT_EQ(fakeLog.extents.back().cx, Himetric(300));
    EXPECT_EQ(fakeLog.extents.back().cy, Himetric(345));
    ASSERT_TRUE(ShowAndWait(*form));

    pane->SetBounds(0, 0, 200, 100);
    // 200 pixels are 200 * 2540 / 96 = 5291.7, rounded to 5292, and 100 pixels are 2645.8, rounded
    // to 2646. Written as literals, they check the conversion without going through Himetric().
    EXPECT_EQ(fakeLog.extents.back().cx, 5292);
    EXPECT_EQ(fakeLog.extents.back().cy, 2646);
    EXPECT_EQ(fakeLog.objectRects.back().right, 200);
    EXPECT_EQ(fakeLog.objectRects.back().bottom, 100);
    EXPECT_TRUE(RunUntil([&] { return PlacementOf(*pane) == Placement{0, 0, 200, 100}; }));

    // The count is kept because a repeated extent would look the same in back(); only the number
    // of requests tells a move from a resize.
    const std::size_t asked = fakeLog.extents.size();
    pane->SetLeft(4);
    EXPECT_EQ(fakeLog.extents.size(), asked) << "a move is no resize";

    // From here the object refuses each new extent. The request for 250 x 120 is still made, which
    // adds one entry, but the pane stays at the last accepted 200 x 100.
    fakeOptions.setExtentResult = E_FAIL;
    pane->SetBounds(4, 0, 250, 120);
    EXPECT_EQ(fakeLog.extents.size(), asked + 1);
    EXPECT_EQ(fakeLog.extents.back().cx, Himetric(250));
    EXPECT_EQ(pane->GetWidth(), 200);
    EXPECT_EQ(pane->GetHeight(), 100);
    ASSERT_TRUE(WaitForDrawing(*form));
    // The left edge of 4 comes from the earlier SetLeft, so the refused resize costs the pane
    // neither its position nor its old size.
    EXPECT_EQ(PlacementOf(*pane), (Placement{4, 0, 200, 100}));
}

TEST_F(OleControl, ActivationTakesTheSizeTheObjectReports) {
    fakeOptions.reportOwnExtent = true;
    // Two inches by one: 192 pixels give 5080 HIMETRIC and 96 give 2540, both without rounding, so
    // the way back to pixels is exact.
    fakeOptions.ownExtent = {Himetric(192), Himetric(96)};
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_EQ(form->WebBrowser1->GetWidth(), 192);
    EXPECT_EQ(form->WebBrowser1->GetHeight(), 96);
    EXPECT_EQ(fakeLog.objectRects.back().right, 192);
    EXPECT_EQ(fakeLog.objectRects.back().bottom, 96);
}

// A document object whose references the test can count.
class CountedDocument final : public Platform::ComObject<IDispatch> {
public:
    // The four IDispatch methods are stubs, as the test only holds, compares and releases the
    // pointer.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        return E_NOTIMPL;
    }
    using ComObject::References;
};

TEST_F(OleControl, NavigatePassesTheUrlAndFourMissingArguments) {
    DISPPARAMS seen{};
    std::vector<VARIANT> arguments;
    WORD flags = 0;
    fakeOptions.invoke = [&](DISPID member, WORD how, DISPPARAMS* parameters, VARIANT*,
                             EXCEPINFO*) {
        if (member != DISPID_WEBBROWSER_NAVIGATE) {
            return DISP_E_MEMBERNOTFOUND;
        }
        flags = how;
        // This copies the structure but not the array it points to, which belongs to the caller.
        // After the call only the two counts in it are read.
        seen = *parameters;
        arguments.assign(parameters->rgvarg, parameters->rgvarg + parameters->cArgs);
        // Automation passes arguments in reverse, so the URL, the first of five, is at index 4.
        // Its text is compared here, while the caller's string is sure to be alive.
        EXPECT_EQ(Platform::WideText(parameters->rgvarg[4].bstrVal), TestText::Wide(u"about:blank"));
        return S_OK;
    };
    auto* browser = static_cast<TWebBrowser*>(__classid(TWebBrowser)->Create(Application));
    browser->Navigate(WideString("about:blank"));
    EXPECT_TRUE(fakeLog.Called("Invoke 104 locale 0"));
    EXPECT_EQ(flags, DISPATCH_METHOD);
    EXPECT_EQ(seen.cArgs, 5u);
    EXPECT_EQ(seen.cNamedArgs, 0u);
    ASSERT_EQ(arguments.size(), 5u);
    EXPECT_EQ(arguments[4].vt, VT_BSTR);
    // VT_ERROR with DISP_E_PARAMNOTFOUND is how automation marks an optional argument as left out;
    // an empty variant would be a value instead.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(arguments[static_cast<std::size_t>(i)].vt, VT_ERROR);
        EXPECT_EQ(arguments[static_cast<std::size_t>(i)].scode, DISP_E_PARAMNOTFOUND);
    }
}

TEST_F(OleControl, DocumentHandsOverTheReferenceOnce) {
    // The test holds the first reference itself and gives it up in the last line, so the document
    // outlives every wrapper and its count can still be read.
    auto* document = Platform::NewComObject<CountedDocument>();
    bool empty = false;
    fakeOptions.invoke = [&](DISPID member, WORD how, DISPPARAMS* parameters, VARIANT* result,
                             EXCEPINFO*) {
        EXPECT_EQ(member, DISPID_WEBBROWSER_DOCUMENT);
        EXPECT_EQ(how, DISPATCH_PROPERTYGET);
        EXPECT_EQ(parameters->cArgs, 0u);
        result->vt = VT_DISPATCH;
        result->pdispVal = empty ? nullptr : document;
        if (!empty) {
            document->AddRef(); // the caller's reference
        }
        return S_OK;
    };
    auto* browser = static_cast<TWebBrowser*>(__classid(TWebBrowser)->Create(Application));
    {
        _di_IDispatch Document = browser->Document;
        EXPECT_EQ(static_cast<IDispatch*>(Document), document);
        // One reference is the test's and one the wrapper's. A wrapper that added its own on top
        // of the one handed over would make this 3, and leave 2 after the block.
        EXPECT_EQ(document->References(), 2u);
    }
    EXPECT_EQ(document->References(), 1u);
    // The callback captured this flag by reference, so the next read of the property succeeds with
    // a null pointer, which must arrive as an empty interface and not as an error.
    empty = true;
    _di_IDispatch none = browser->Document;
    EXPECT_FALSE(none);
    EXPECT_TRUE(fakeLog.Called("Invoke 203 locale 0"));
    document->Release();
}

TEST_F(OleControl, AutomationFailuresRaise) {
    fakeOptions.invoke = [](DISPID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO* info) {
        // Whoever receives the EXCEPINFO frees these strings. The error code expected below is the
        // scode set here, not the DISP_E_EXCEPTION that the call returns.
        info->bstrDescription = SysAllocString(TestText::Wide(u"The page refused").c_str());
        info->bstrSource = SysAllocString(TestText::Wide(u"Browser").c_str());
        info->scode = E_ACCESSDENIED;
        return DISP_E_EXCEPTION;
    };
    auto* browser = static_cast<TWebBrowser*>(__classid(TWebBrowser)->Create(Application));
    try {
        browser->Navigate(WideString("http://example.invalid/"));
        FAIL() << "nothing raised";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.Message, "The page refused");
        EXPECT_EQ(e.ErrorCode, E_ACCESSDENIED);
        EXPECT_EQ(e.Source, "Browser");
    }
    fakeOptions.invoke = nullptr; // DISP_E_MEMBERNOTFOUND
    try {
        _di_IDispatch Document = browser->Document;
        FAIL() << "nothing raised";
    } catch (const EOleSysError& e) {
        // A failing property read raises EOleSysError with the plain result as its code, and the
        // message is the system's text for it.
        EXPECT_EQ(e.ErrorCode, DISP_E_MEMBERNOTFOUND);
        EXPECT_EQ(e.Message, OleErrorText(DISP_E_MEMBERNOTFOUND, "Member not found"));
    }
}

TEST_F(OleControl, ANavigateThatFailsWithoutExceptionInformationRaisesEOleExceptionToo) {
    // The control answers a plain failing result, with no description of its own.
    fakeOptions.invoke = [](DISPID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*) {
        // The EXCEPINFO stays untouched, so the message has to come from the result code.
        return E_ACCESSDENIED;
    };
    auto* browser = static_cast<TWebBrowser*>(__classid(TWebBrowser)->Create(Application));
    try {
        browser->Navigate(WideString("http://example.invalid/"));
        FAIL() << "nothing raised";
    } catch (const EOleException& e) {
        EXPECT_EQ(e.ErrorCode, E_ACCESSDENIED);
        EXPECT_EQ(e.Message, OleErrorText(E_ACCESSDENIED, "Access is denied"));
    } catch (const EOleSysError& e) {
        // EOleException derives from EOleSysError, so its handler has to stand first; this one is
        // reached only when the base type itself was raised.
        ADD_FAILURE() << "EOleSysError, not EOleException: " << e.Message.c_str();
    }
}

} // namespace
} // namespace ComponentTests
