// The window a page's view is in.
#include "browser/webkit/ViewWindow.h"

namespace Platform {

GtkWindow* WindowOfView(WebKitWebView* view) {
    GtkWidget* top = gtk_widget_get_toplevel(GTK_WIDGET(view));
    return GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
}

} // namespace Platform
