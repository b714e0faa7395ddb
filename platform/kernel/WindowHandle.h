// Window handles: on this platform a window is a toolkit widget, and its handle is the widget.
#pragma once

#include "kernel/WinTypes.h"

struct _GtkWidget;

namespace Platform {

inline HWND HandleOf(_GtkWidget* widget) { return reinterpret_cast<HWND>(widget); }
inline _GtkWidget* WidgetOf(HWND handle) { return reinterpret_cast<_GtkWidget*>(handle); }

} // namespace Platform
