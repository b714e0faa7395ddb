// The toolkit under the components: GTK's start-up, the GLib main loop, and the program's
// name and icon.
#include "vcl/components/Toolkit.h"
#include "glibptr/GLibPtr.h"
#include "vcl/components/Resources.h"

#include <gdkmm/pixbufloader.h>
#include <glib.h>
#include <gtk/gtk.h>
#include <gtkmm/main.h>
#include <gtkmm/window.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Platform {

bool StartToolkit(int& argc, char**& argv) {
    // The main form comes up at its stored place, which a Wayland client can't choose: on a
    // Wayland session the toolkit goes through the session's X server where there is one, and
    // talks Wayland only where there is none. GDK_BACKEND still overrides this.
    gdk_set_allowed_backends("x11,*");
    if (!gtk_init_check(&argc, &argv)) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "%s: cannot open the display%s%s%s; the program needs a graphical "
                     "session (set DISPLAY)\n",
                     argc > 0 ? argv[0] : "program", display ? " \"" : "", display ? display : "",
                     display ? "\"" : "");
        return false;
    }
    Gtk::Main::init_gtkmm_internals();
    return true;
}

namespace {

// GLib's loop has no quit message of its own: one posted waits here until a loop takes it.
bool quitPosted = false;

} // namespace

bool HandleToolkitMessage(bool wait) {
    if (!quitPosted) {
        g_main_context_iteration(nullptr, wait ? TRUE : FALSE);
    }
    // Posted before, or by what that iteration ran.
    return std::exchange(quitPosted, false);
}

bool ToolkitMessagePending() {
    return quitPosted || g_main_context_pending(nullptr) != FALSE;
}

void PostQuit() {
    quitPosted = true;
    // The loop may be waiting for a message; it must come round to take this one.
    g_main_context_wakeup(nullptr);
}

void SetProgramDisplayName(const AnsiString& name) {
    // GLib keeps the first name it is given and complains about later ones.
    static bool named = false;
    if (!named) {
        named = true;
        g_set_application_name(AnsiToUtf8(name).c_str());
    }
}

void ReleaseApplicationWindow() {
    // The desktop makes the program's entry from its windows; there is no window of its own.
}

bool LoadApplicationIcon(const char* resourceName) {
    if (const std::optional<std::string> data = FindResourceData(resourceName)) {
        try {
            Glib::RefPtr<Gdk::PixbufLoader> loader = Gdk::PixbufLoader::create("ico");
            loader->write(reinterpret_cast<const guint8*>(data->data()), data->size());
            loader->close();
            if (Glib::RefPtr<Gdk::Pixbuf> icon = loader->get_pixbuf()) {
                Gtk::Window::set_default_icon(icon);
                return true;
            }
        } catch (const Glib::Error&) {
            // Not an icon the loader can read: the theme's icon stands in.
        }
    }
    Gtk::Window::set_default_icon_name("application-x-executable");
    return false;
}

std::string LowerCaseUtf8(std::string_view utf8) {
    const GCharPtr lowered(g_utf8_strdown(utf8.data(), static_cast<gssize>(utf8.size())));
    return lowered ? std::string(lowered.get()) : std::string(utf8);
}

} // namespace Platform
