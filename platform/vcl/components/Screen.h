// The screen as the component library sees it: its pixels per inch, and the fonts that
// layouts name.
#pragma once

#include "vcl/components/Graphics.h"

namespace Platform {

// The desktop's pixels per inch, the setting a user picks to scale text, in the pixels the
// toolkit lays windows out in; 96 when the desktop sets none. The monitor's physical size plays
// no part, as it plays none in a desktop's own scaling.
int ScreenPixelsPerInch();

// Makes the font names that layouts use ("MS Sans Serif") find installed fonts. Called once
// at start-up, before any text is measured.
void RegisterFontAliases();

// The height of "0" in the font, in pixels: its ascent plus descent, rounded to the nearest
// pixel, as layouts record it in TextHeight.
int TextHeightOf(const FontRequest& font);

} // namespace Platform
