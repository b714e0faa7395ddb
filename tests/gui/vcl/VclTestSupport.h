// Shared pieces of the component library's tests: the application object per test and the
// test form, on either backend (the toolkit's side is ToolkitTesting.h).
#pragma once

#include <vcl.h>

#include "FakeControl.h"
#include "ToolkitTesting.h"
#include "vcl/components/Screen.h"
#include "vcl/startup/CallbackGuard.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

// The form of the program, as its own unit declares it; its layout is the test resource
// TFORM1.
class TForm1 : public TForm {
    __published : TWebBrowser* WebBrowser1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TMemo* Memo1 = nullptr;
    void __fastcall BitBtn1Click(TObject* Sender);

public:
    __fastcall TForm1(TComponent* Owner);
    ~TForm1() override;
    static const TPublishedTable& Published();

    // What the button's handler does in a test.
    std::function<void(TObject* sender)> onButton;
    static int Alive;
};

namespace ComponentTests {

using GuiTests::FakeControlLog;
using GuiTests::FakeControlOptions;
using GuiTests::RegisterFakeBrowser;
using GuiTests::UnregisterFakeBrowser;

// Each test gets a fresh application object, joins OLE, and has the fake browser registered
// under the browser's class; afterwards everything is taken down and checked to be gone.
class VclTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the test form through the application, as the program does.
    TForm1* CreateMainForm();

    FakeControlOptions fakeOptions;
    FakeControlLog fakeLog;
    std::unique_ptr<TApplication> application;
};

// The same with the system's own browser control instead of the stand-in: for what the user
// sees of the window.
class VclRealBrowserTest : public VclTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Whether the form's client area, its scroll bars' share given back, holds the stored controls
// (521 x 345 pixels at 96 pixels per inch). It does at the stored window size wherever the
// system's frame is as thin as the GTK window managers' and older Wine's; the taller caption of
// newer Wine leaves less, and the controls outgrow the window there too.
bool HasRoomForTheStoredControls(TCustomForm& form);

} // namespace ComponentTests
