// The window a page's view is in, which the pane's questions about the page stand beside.
#pragma once

#include <webkit2/webkit2.h>

namespace Platform {

// The view's top-level window; none while the view is in none.
GtkWindow* WindowOfView(WebKitWebView* view);

} // namespace Platform
