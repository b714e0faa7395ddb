// Driving and inspecting the toolkit from a test: keys, message boxes, where widgets are.
#pragma once

#include <gdkmm/rectangle.h>
#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>
#include <gtkmm/widget.h>
#include <gtkmm/window.h>
#include <sigc++/connection.h>

#include <chrono>
#include <ostream>
#include <string>

namespace GuiTests {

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
    // The picture the box shows: the theme's icon name of its image, whether the image is on
    // screen, and whether the theme draws that name at the image's size with something
    // visible (a name the theme lacks comes out as the toolkit's "missing image" instead).
    std::string iconName;
    bool iconShown = false;
    bool iconDrawn = false;
};

// The first image inside the widget, or null.
Gtk::Image* FindImage(Gtk::Widget& widget);
// Whether the icon theme has the named icon at the image's size, with at least one pixel
// that isn't fully transparent.
bool ThemeDraws(Gtk::Image& image, const Glib::ustring& name);

// Waits in the background for the next message box, notes what it says and presses OK.
// Message boxes run a loop of their own, so the answer comes from a timer on that loop.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer();
    ~MessageBoxAnswerer();
    const SeenMessageBox& Seen() const { return seen_; }
    int Count() const { return count_; }
    // Whether any answerer is waiting now: without one, a message box would wait for ever.
    static bool AnyWaiting() { return live_ > 0; }

private:
    bool Poll();
    sigc::connection timer_;
    SeenMessageBox seen_;
    int count_ = 0;
    static inline int live_ = 0;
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

// Waits until the toolkit has drawn the widget on screen once more, so that everything asked
// of it before, its size and place among them, has been laid out and shown; false when no
// drawing comes in time, for example while the widget is hidden.
[[nodiscard]] bool WaitForDrawing(Gtk::Widget& widget,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Resizes the window without its frame and waits until the toolkit has laid the window and
// its child out at that size; false when it doesn't.
[[nodiscard]] bool ResizeAndWait(Gtk::Window& window, int width, int height);

} // namespace GuiTests
