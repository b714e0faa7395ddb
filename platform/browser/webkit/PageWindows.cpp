// A page's own windows.
#include "browser/webkit/PageWindows.h"

#include "browser/PageNotices.h"
#include "browser/PageWindowPlace.h"
#include "browser/webkit/StandardError.h"
#include "browser/webkit/ViewWindow.h"

#include <utility>

namespace Platform {

namespace {

// Opens top-level windows for pages that ask for one, and keeps a list entry for each until it is
// destroyed. Create builds the window hidden and hands the entry's address to the signal handlers;
// OnReadyToShow later sizes, places and shows it. A close by the page, CloseAll and DestroyAll go
// through gtk_widget_destroy, whose signal leads to OnDestroy and Forget, the one place where an
// entry is erased. Titles fall back to the page's address, then to about:blank.
const char* TitleOf(WebKitWebView* view) {
    const char* title = webkit_web_view_get_title(view);
    if (title != nullptr && *title != '\0') {
        return title;
    }
    const char* uri = webkit_web_view_get_uri(view);
    return uri != nullptr && *uri != '\0' ? uri : "about:blank";
}

// The part of the screen windows may take, on the monitor of `near`.
WindowRect WorkAreaNear(GtkWidget* near) {
    // A widget that is not realized has no GdkWindow, so the primary monitor stands in. Some
    // displays name no primary, so the first monitor is tried next; with none at all, the answer
    // is the default page window size at 0,0.
    GdkDisplay* display = gtk_widget_get_display(near);
    GdkWindow* window = gtk_widget_get_window(near);
    GdkMonitor* monitor = window != nullptr ? gdk_display_get_monitor_at_window(display, window)
                                            : gdk_display_get_primary_monitor(display);
    if (monitor == nullptr) {
        monitor = gdk_display_get_monitor(display, 0);
    }
    GdkRectangle area{0, 0, DefaultPageWindowWidth, DefaultPageWindowHeight};
    if (monitor != nullptr) {
        gdk_monitor_get_workarea(monitor, &area);
    }
    return {area.x, area.y, area.width, area.height};
}

} // namespace

PageWindows::PageWindows(std::string program, std::function<void(WebKitWebView*)> connect)
    : program_(std::move(program)), connect_(std::move(connect)) {}

PageWindows::~PageWindows() {
    DestroyAll();
}

void PageWindows::DestroyAll() {
    // With the program: said by nobody, as the program's own window goes too.
    while (!windows_.empty()) {
        // The destroy signal runs Forget before this call returns, which erases the front entry;
        // the loop ends because of that.
        gtk_widget_destroy(windows_.front().window);
    }
}

GtkWidget* PageWindows::Create(WebKitWebView* opener, WebKitNavigationAction* action) {
    auto* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(opener));
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    if (GtkWindow* openerWindow = WindowOfView(opener)) {
        gtk_window_set_transient_for(GTK_WINDOW(window), openerWindow);
    }
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    windows_.push_back({window, view, this});
    // A std::list leaves its entries in place when others come and go, so this address can serve
    // as the handlers' data until Forget erases the entry.
    Window* held = &windows_.back();
    g_signal_connect(view, "ready-to-show", G_CALLBACK(OnReadyToShow), held);
    g_signal_connect(view, "close", G_CALLBACK(OnClose), held);
    g_signal_connect(view, "notify::title", G_CALLBACK(OnTitle), held);
    g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), held);
    connect_(view);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    WriteLine(OpenedWindowLine(program_, uri != nullptr && *uri != '\0' ? uri : "about:blank"));
    // The window holds the view; the engine takes it as the new page's.
    return GTK_WIDGET(view);
}

void PageWindows::OnReadyToShow(WebKitWebView* view, gpointer data) {
    auto* held = static_cast<Window*>(data);
    GdkRectangle asked{};
    webkit_window_properties_get_geometry(webkit_web_view_get_window_properties(view), &asked);
    // The new window has not been shown and may have no GdkWindow to find a monitor by, so the
    // opener's window picks the screen where there is one.
    GtkWidget* near = gtk_window_get_transient_for(GTK_WINDOW(held->window)) != nullptr
                          ? GTK_WIDGET(gtk_window_get_transient_for(GTK_WINDOW(held->window)))
                          : held->window;
    const PageWindowPlace place =
        PlacePageWindow({asked.x, asked.y, asked.width, asked.height}, WorkAreaNear(near));
    gtk_window_set_default_size(GTK_WINDOW(held->window), place.width, place.height);
    if (place.place) {
        gtk_window_move(GTK_WINDOW(held->window), place.place->x, place.place->y);
    }
    gtk_window_set_title(GTK_WINDOW(held->window), TitleOf(view));
    // Shown last, so that size, position and title are in place before the window appears.
    gtk_widget_show_all(held->window);
}

void PageWindows::OnClose(WebKitWebView*, gpointer data) {
    gtk_widget_destroy(static_cast<Window*>(data)->window);
}

void PageWindows::OnTitle(WebKitWebView* view, GParamSpec*, gpointer data) {
    gtk_window_set_title(GTK_WINDOW(static_cast<Window*>(data)->window), TitleOf(view));
}

void PageWindows::OnDestroy(GtkWidget*, gpointer data) {
    auto* held = static_cast<Window*>(data);
    held->owner->Forget(held);
}

void PageWindows::Forget(Window* window) {
    // The view may be kept alive by others beyond its window; a later title change or close must
    // not reach the entry erased below.
    g_signal_handlers_disconnect_by_data(window->view, window);
    for (auto each = windows_.begin(); each != windows_.end(); ++each) {
        if (&*each == window) {
            windows_.erase(each);
            return;
        }
    }
}

void PageWindows::CloseAll() {
    while (!windows_.empty()) {
        // The title has to be read before the destroy, which erases the entry and lets go of the
        // view.
        const std::string line = ClosedWindowLine(program_, TitleOf(windows_.front().view));
        gtk_widget_destroy(windows_.front().window);
        WriteLine(line);
    }
}

std::list<GtkWidget*> PageWindows::Windows() const {
    std::list<GtkWidget*> windows;
    for (const Window& window : windows_) {
        windows.push_back(window.window);
    }
    return windows;
}

} // namespace Platform
