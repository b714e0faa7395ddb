// Under a window manager: the stored bounds are the outer frame's, the start-up show command
// maximises or minimises the main form or shows it at its stored place, and a close request
// from outside ends the loop.
#include "VclTestSupport.h"

#include <X11/Xatom.h>
#include <gdk/gdkx.h>

#include "vcl/gtk/GtkControl.h"
#include <cstdlib>
#include <string>

namespace GuiTests {
namespace {

using WindowManager = VclTest;

// Read from the server each time: the toolkit caches its answer, and a window manager that is
// still starting may not have announced itself at the toolkit's first look.
bool HasWindowManager() {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                       &format, &count, &after, &data);
    const bool found = data != nullptr && count == 1;
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

TEST_F(WindowManager, TheStoredBoundsAreTheOuterFrame) {
    ASSERT_TRUE(RunUntil(HasWindowManager));
    TForm1* form = CreateMainForm();
    ShowAndWait(*form);
    Gtk::Window& window = Platform::GtkWindowOf(*form);
    const auto placed = [&] {
        const Gdk::Rectangle frame = FrameOf(window);
        return frame.get_x() == 192 && frame.get_y() == 107 && frame.get_width() == 544 &&
               frame.get_height() == 375;
    };
    EXPECT_TRUE(RunUntil(placed)) << "frame " << FrameOf(window).get_x() << ","
                                  << FrameOf(window).get_y() << " " << FrameOf(window).get_width()
                                  << "x" << FrameOf(window).get_height();
    // The frame takes its share from the client area.
    EXPECT_LT(window.get_allocated_width(), 544);
    EXPECT_LT(window.get_allocated_height(), 375);
    EXPECT_EQ(form->GetClientWidth(), window.get_allocated_width());
    EXPECT_EQ(form->GetWidth(), 544);
    EXPECT_EQ(form->GetLeft(), 192);
    // Still room for every control: no scroll bars.
    EXPECT_GE(window.get_allocated_width(), 521);
    EXPECT_GE(window.get_allocated_height(), 345);
}

// Whether the X server shows the window (the window manager unmaps a window it iconifies).
bool ShownByServer(TCustomForm& form) {
    Glib::RefPtr<Gdk::Window> window = Platform::GtkWindowOf(form).get_window();
    if (!window) {
        return false;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(GDK_WINDOW_XDISPLAY(window->gobj()), GDK_WINDOW_XID(window->gobj()),
                         &attributes);
    return attributes.map_state == IsViewable;
}

Gdk::WindowState StateOf(TCustomForm& form) {
    Glib::RefPtr<Gdk::Window> window = Platform::GtkWindowOf(form).get_window();
    return window ? window->get_state() : Gdk::WindowState(0);
}

struct ShowCase {
    const char* name;
    int command;
    Gdk::WindowState state; // the states the window has, besides any others
    bool viewable;
    bool stored; // shown at its stored place and size, neither maximised nor minimised
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupShow : public VclTest, public testing::WithParamInterface<ShowCase> {
protected:
    void TearDown() override {
        Platform::SetStartupShowCommand(SW_SHOWDEFAULT);
        VclTest::TearDown();
    }
};

TEST_P(StartupShow, TheMainFormAppearsAsTheShowCommandSays) {
    ASSERT_TRUE(RunUntil(HasWindowManager));
    const ShowCase& c = GetParam();
    Platform::SetStartupShowCommand(c.command);
    TForm1* form = CreateMainForm();
    // The state must hold for a while: a window manager may map a window before it
    // applies the state it was asked for.
    const auto matches = [&] {
        Glib::RefPtr<Gdk::Window> window = Platform::GtkWindowOf(*form).get_window();
        if (!window || (window->get_state() & c.state) != c.state ||
            ShownByServer(*form) != c.viewable) {
            return false;
        }
        if (!c.stored) {
            return true;
        }
        const Gdk::Rectangle frame = FrameOf(Platform::GtkWindowOf(*form));
        return (window->get_state() & (Gdk::WINDOW_STATE_MAXIMIZED | Gdk::WINDOW_STATE_ICONIFIED |
                                       Gdk::WINDOW_STATE_FULLSCREEN)) == Gdk::WindowState(0) &&
               frame.get_x() == 192 && frame.get_y() == 107 && frame.get_width() == 544 &&
               frame.get_height() == 375;
    };
    int held = 0;
    bool reached = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    Glib::signal_timeout().connect(
        [&] {
            held = matches() ? held + 1 : 0;
            reached = held >= 6;
            if (reached || std::chrono::steady_clock::now() > deadline) {
                Application->Terminate();
                return false;
            }
            return true;
        },
        50);
    Application->Run();
    const Gdk::Rectangle frame = FrameOf(Platform::GtkWindowOf(*form));
    EXPECT_TRUE(reached) << "state " << StateOf(*form) << ", viewable " << ShownByServer(*form)
                         << ", frame " << frame.get_x() << "," << frame.get_y() << " "
                         << frame.get_width() << "x" << frame.get_height();
    Platform::RunExitProcs();
}

INSTANTIATE_TEST_SUITE_P(
    Commands, StartupShow,
    testing::Values(ShowCase{"Maximized", SW_SHOWMAXIMIZED, Gdk::WINDOW_STATE_MAXIMIZED, true,
                             false},
                    ShowCase{"MinimizedWithoutActivation", SW_SHOWMINNOACTIVE,
                             Gdk::WINDOW_STATE_ICONIFIED, false, false},
                    // Every other command shows the window at its stored place and size, the ones
                    // that would minimise or hide a later showing among them.
                    ShowCase{"Hide", SW_HIDE, Gdk::WindowState(0), true, true},
                    ShowCase{"Normal", SW_SHOWNORMAL, Gdk::WindowState(0), true, true},
                    ShowCase{"Minimized", SW_SHOWMINIMIZED, Gdk::WindowState(0), true, true},
                    ShowCase{"Show", SW_SHOW, Gdk::WindowState(0), true, true},
                    ShowCase{"Minimize", SW_MINIMIZE, Gdk::WindowState(0), true, true},
                    ShowCase{"Default", SW_SHOWDEFAULT, Gdk::WindowState(0), true, true},
                    ShowCase{"OutOfRange", 12345, Gdk::WindowState(0), true, true}),
    [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

TEST_F(WindowManager, ACloseRequestFromOutsideEndsTheLoopAndTheWindowStays) {
    ASSERT_TRUE(RunUntil(HasWindowManager));
    TForm1* form = CreateMainForm();
    Glib::signal_timeout().connect_once(
        [&] {
            const auto id = GDK_WINDOW_XID(Platform::GtkWindowOf(*form).get_window()->gobj());
            const std::string command = "wmctrl -i -c " + std::to_string(id);
            EXPECT_EQ(std::system(command.c_str()), 0);
        },
        500);
    Application->Run();
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_TRUE(Platform::GtkWindowOf(*form).get_mapped()) << "the window stays until the teardown";
    Platform::RunExitProcs();
}

} // namespace
} // namespace GuiTests
