// What the Win32 backend makes of fonts for its own windows, beyond vcl/components/Screen.h.
#pragma once

#include "vcl/components/Screen.h"

#include <windows.h>

namespace Platform {

// The system's font for the request; null when the system makes none. The caller deletes it.
HFONT CreateFontFrom(const FontRequest& font);

} // namespace Platform
