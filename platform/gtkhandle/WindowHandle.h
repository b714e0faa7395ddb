// Window handles of the GTK side: there a window is a toolkit widget, and its handle is the
// widget. The component backend and the engine both put widgets behind handles, so they share
// this one mapping.
#pragma once

#include "kernel/WinTypes.h"

#include <gtk/gtk.h>

namespace Platform {

inline HWND HandleOf(GtkWidget* widget) {
    return reinterpret_cast<HWND>(widget);
}
inline GtkWidget* WidgetOf(HWND handle) {
    return reinterpret_cast<GtkWidget*>(handle);
}

} // namespace Platform
