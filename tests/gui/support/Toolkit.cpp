// Keys go through the toolkit's own event path; message boxes are answered from a timer on
// the loop they run.
#include "Toolkit.h"
#include "MainLoop.h"

#include "glibptr/GLibPtr.h"
#include "kernel/WinUser.h"

#include <glibmm/main.h>
#include <gtkmm/button.h>
#include <gtkmm/container.h>
#include <gtkmm/icontheme.h>
#include <gtkmm/image.h>

#include <algorithm>

namespace GuiTests {

void SendKey(Gtk::Window& window, guint keyval, GdkModifierType modifiers) {
    // Each event carries a time of its own in milliseconds, as the X server's events do.
    static guint32 lastTime = 0;
    GdkWindow* target = window.get_window()->gobj();
    GdkDisplay* display = gdk_window_get_display(target);
    GdkKeymapKey* entries = nullptr;
    gint count = 0;
    gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &entries,
                                      &count);
    const Platform::GLibPtr<GdkKeymapKey, g_free> keys(entries);
    for (const GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        const Platform::GLibPtr<GdkEvent, gdk_event_free> owned(gdk_event_new(type));
        GdkEvent* event = owned.get();
        event->key.window = GDK_WINDOW(g_object_ref(target));
        event->key.send_event = TRUE;
        lastTime = std::max(static_cast<guint32>(g_get_monotonic_time() / 1000), lastTime + 1);
        event->key.time = lastTime;
        event->key.state = modifiers;
        event->key.keyval = keyval;
        event->key.hardware_keycode = count > 0 ? static_cast<guint16>(keys.get()[0].keycode) : 0;
        event->key.group = count > 0 ? static_cast<guint8>(keys.get()[0].group) : 0;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
    }
}

Gtk::MessageDialog* FindMessageBox() {
    for (Gtk::Window* window : Gtk::Window::list_toplevels()) {
        if (auto* dialog = dynamic_cast<Gtk::MessageDialog*>(window);
            dialog != nullptr && dialog->get_visible()) {
            return dialog;
        }
    }
    return nullptr;
}

namespace {

int CountButtons(Gtk::Widget& widget) {
    int count = dynamic_cast<Gtk::Button*>(&widget) != nullptr ? 1 : 0;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        container->forall([&count](Gtk::Widget& child) { count += CountButtons(child); });
    }
    return count;
}

} // namespace

Gtk::Image* FindImage(Gtk::Widget& widget) {
    if (auto* image = dynamic_cast<Gtk::Image*>(&widget)) {
        return image;
    }
    Gtk::Image* found = nullptr;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        container->forall([&found](Gtk::Widget& child) {
            if (found == nullptr) {
                found = FindImage(child);
            }
        });
    }
    return found;
}

bool ThemeDraws(Gtk::Image& image, const Glib::ustring& name) {
    int width = 0;
    int height = 0;
    if (!Gtk::IconSize::lookup(Gtk::IconSize(image.property_icon_size().get_value()), width,
                               height)) {
        return false;
    }
    Glib::RefPtr<Gdk::Pixbuf> pixbuf;
    try {
        pixbuf = Gtk::IconTheme::get_default()->load_icon(name, width, Gtk::IconLookupFlags(0));
    } catch (const Glib::Error&) {
        return false;
    }
    if (!pixbuf || pixbuf->get_width() <= 0 || pixbuf->get_height() <= 0) {
        return false;
    }
    if (!pixbuf->get_has_alpha()) {
        return true;
    }
    const guint8* pixels = pixbuf->get_pixels();
    for (int y = 0; y < pixbuf->get_height(); ++y) {
        const guint8* row = pixels + y * pixbuf->get_rowstride();
        for (int x = 0; x < pixbuf->get_width(); ++x) {
            if (row[x * pixbuf->get_n_channels() + 3] != 0) {
                return true;
            }
        }
    }
    return false;
}

MessageBoxAnswerer::MessageBoxAnswerer() {
    timer_ = Glib::signal_timeout().connect(sigc::mem_fun(*this, &MessageBoxAnswerer::Poll), 20);
    ++live_;
}

MessageBoxAnswerer::~MessageBoxAnswerer() {
    --live_;
    timer_.disconnect();
}

bool MessageBoxAnswerer::Poll() {
    Gtk::MessageDialog* dialog = FindMessageBox();
    if (dialog == nullptr || !dialog->get_mapped()) {
        return true;
    }
    ++count_;
    seen_.seen = true;
    seen_.title = dialog->get_title();
    seen_.text = dialog->property_text().get_value();
    seen_.type = dialog->property_message_type().get_value();
    seen_.modal = dialog->get_modal();
    seen_.transientFor = dialog->get_transient_for();
    seen_.buttons = CountButtons(*dialog);
    seen_.hasOk = dialog->get_widget_for_response(IDOK) != nullptr;
    seen_.iconName.clear();
    seen_.iconShown = false;
    seen_.iconDrawn = false;
    if (Gtk::Image* image = FindImage(*dialog);
        image != nullptr && image->get_storage_type() == Gtk::IMAGE_ICON_NAME) {
        seen_.iconName = image->property_icon_name().get_value();
        seen_.iconShown = image->get_mapped();
        seen_.iconDrawn = ThemeDraws(*image, seen_.iconName);
    }
    dialog->response(IDOK);
    return true;
}

Placement PlacementOf(Gtk::Widget& widget) {
    int x = 0;
    int y = 0;
    widget.translate_coordinates(*widget.get_toplevel(), 0, 0, x, y);
    return {x, y, widget.get_allocated_width(), widget.get_allocated_height()};
}

std::ostream& operator<<(std::ostream& out, const Placement& placement) {
    return out << placement.width << "x" << placement.height << " at (" << placement.x << ","
               << placement.y << ")";
}

Gdk::Rectangle FrameOf(Gtk::Window& window) {
    Gdk::Rectangle frame;
    window.get_window()->get_frame_extents(frame);
    return frame;
}

bool WaitForDrawing(Gtk::Widget& widget, std::chrono::milliseconds timeout) {
    // A frame lays out what is queued before it draws, so a drawing asked for now comes after
    // every size and place asked for before. A toplevel draws only once the X server has
    // mapped its window.
    bool drawn = false;
    sigc::connection watch = widget.signal_draw().connect(
        [&drawn](const Cairo::RefPtr<Cairo::Context>&) {
            drawn = true;
            return false;
        },
        false);
    widget.queue_draw();
    const bool reached = RunUntil([&drawn] { return drawn; }, timeout);
    watch.disconnect();
    return reached;
}

bool ResizeAndWait(Gtk::Window& window, int width, int height) {
    window.resize(width, height);
    const Gtk::Widget* child = window.get_child();
    return RunUntil([&] {
        return window.get_allocated_width() == width && window.get_allocated_height() == height &&
               (child == nullptr ||
                (child->get_allocated_width() == width && child->get_allocated_height() == height));
    });
}

} // namespace GuiTests
