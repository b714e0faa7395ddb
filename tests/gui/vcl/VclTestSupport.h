// Shared pieces of the component library's GUI tests: the application object per test, the
// test form, keys sent through the toolkit, and finding the message boxes the layer shows.
#pragma once

#include <vcl.h>

#include "FakeControl.h"
#include "MainLoop.h"
#include "vcl/Screen.h"
#include "vcl/SignalGuard.h"

#include <glibmm/main.h>
#include <gtest/gtest.h>
#include <gtkmm/messagedialog.h>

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

namespace GuiTests {

// Each test gets a fresh application object, joins OLE, and has the fake browser registered
// under the browser's class; afterwards everything is taken down and checked to be gone.
class VclTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the test form through the application, as the program does.
    TForm1* CreateMainForm();
    // Shows the form and waits until its window is on screen.
    void ShowAndWait(TCustomForm& form);

    FakeControlOptions fakeOptions;
    FakeControlLog fakeLog;
    std::unique_ptr<TApplication> application;
};

// Presses and releases a key in the window, as the toolkit would deliver it from the
// keyboard: to the focus widget first, then the window's key bindings.
void SendKey(Gtk::Window& window, guint keyval, GdkModifierType modifiers = GdkModifierType(0));

// The message box on screen, or null.
Gtk::MessageDialog* FindMessageBox();

// What a message box said when a test answered it.
struct SeenMessageBox {
    bool seen = false;
    std::string title;
    std::string text;
    Gtk::MessageType type = Gtk::MESSAGE_OTHER;
    bool modal = false;
    Gtk::Window* transientFor = nullptr;
    int buttons = 0;
    bool hasOk = false;
};

// Waits in the background for the next message box, notes what it says and presses OK.
// Message boxes run a loop of their own, so the answer comes from a timer on that loop.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();
    const SeenMessageBox& Seen() const { return seen_; }
    int Count() const { return count_; }

private:
    bool Poll();
    sigc::connection timer_;
    SeenMessageBox seen_;
    int count_ = 0;
};

// The widget's position in its toplevel window, and its allocated size.
struct Placement {
    int x;
    int y;
    int width;
    int height;
    friend bool operator==(const Placement&, const Placement&) = default;
};
Placement PlacementOf(Gtk::Widget& widget);
std::ostream& operator<<(std::ostream& out, const Placement& placement);

// The window's frame on the screen: position and size including the window manager's frame.
Gdk::Rectangle FrameOf(Gtk::Window& window);

} // namespace GuiTests
