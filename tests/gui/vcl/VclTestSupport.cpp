// The test form and the helpers that drive the toolkit.
#include "VclTestSupport.h"

#include "browser/WebBrowserClass.h"
#include "browser/WebBrowserControl.h"
#include "browser/webkit/WebKitEngine.h"
#include "com/ComObject.h"
#include "vcl/Screen.h"
#include "vcl/SignalGuard.h"
#include "vcl/gtk/GtkControl.h"

#include <glibmm/main.h>
#include <gtkmm/window.h>

#include <ostream>

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    ++Alive;
}

TForm1::~TForm1() {
    --Alive;
}

int TForm1::Alive = 0;

void TForm1::BitBtn1Click(TObject* Sender) {
    if (onButton) {
        onButton(Sender);
    }
}

const TPublishedTable& TForm1::Published() {
    static const TPublishedTable table{
        {"WebBrowser1", &TForm1::WebBrowser1},
        {"BitBtn1", &TForm1::BitBtn1},
        {"Memo1", &TForm1::Memo1},
        {"BitBtn1Click", &TForm1::BitBtn1Click},
    };
    return table;
}

namespace GuiTests {

void VclTest::SetUp() {
    Platform::RegisterFontAliases();
    RegisterFakeBrowser(fakeOptions, fakeLog);
    ASSERT_EQ(OleInitialize(nullptr), S_OK);
    application = std::make_unique<TApplication>(nullptr);
    Application = application.get();
}

void VclTest::TearDown() {
    application.reset();
    Application = nullptr;
    // Whatever the forms' controls held is released with them.
    EXPECT_EQ(fakeLog.created, fakeLog.destroyed) << "control objects left alive";
    EXPECT_EQ(fakeLog.sinksHeld, 0) << "event sinks left connected";
    OleUninitialize();
    UnregisterFakeBrowser();
    EXPECT_FALSE(Platform::HasPendingException()) << "an exception was left pending";
    while (Platform::TakePendingException()) {
    }
    EXPECT_EQ(TForm1::Alive, 0);
}

TForm1* VclTest::CreateMainForm() {
    TForm1* form = nullptr;
    Application->CreateForm(__classid(TForm1), &form);
    return form;
}

void VclTest::ShowAndWait(TCustomForm& form) {
    form.Show();
    Gtk::Window& window = Platform::GtkWindowOf(form);
    ASSERT_TRUE(RunUntil([&] {
        return window.get_mapped() &&
               !(window.get_window()->get_state() & Gdk::WINDOW_STATE_WITHDRAWN);
    })) << "the X server never mapped the form's window";
    ASSERT_TRUE(WaitForDrawing(window)) << "the form's window was never drawn";
}

void VclRealBrowserTest::SetUp() {
    VclTest::SetUp();
    // Takes the class over from the stand-in that the base registered.
    Platform::RegisterWebBrowserClass();
}

void VclRealBrowserTest::TearDown() {
    application.reset();
    Application = nullptr;
    EXPECT_EQ(Platform::LiveComObjects(), 0u) << "COM objects outlive the window";
    VclTest::TearDown();
}

WebKitWebView* VclRealBrowserTest::ViewOf(TForm1& form) {
    auto* engine = dynamic_cast<Platform::WebKitEngine*>(
        Platform::WebBrowserControl::EngineOf(form.WebBrowser1->GetOleObject()));
    return engine != nullptr ? engine->WebView() : nullptr;
}

} // namespace GuiTests
