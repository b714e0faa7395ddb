// What the GTK backend measures of fonts for its own widgets, beyond vcl/components/Screen.h.
#pragma once

#include "vcl/components/Screen.h"

namespace Platform {

// The font's size in pixels, as CSS and Pango take it: a character height as it is, a cell
// height made the size whose ascent plus descent comes nearest to it.
int PixelSizeOf(const FontRequest& font);

} // namespace Platform
