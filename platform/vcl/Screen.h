// The screen as the component library sees it: its pixels per inch, and the fonts that
// layouts name.
#pragma once

#include "rtl/AnsiString.h"

namespace Platform {

// The desktop's pixels per inch, the setting a user picks to scale text: the toolkit's
// gtk-xft-dpi (the Xft.dpi X resource, or Xft/DPI of the desktop's settings service), in the
// logical pixels the toolkit lays out in. 96 when the desktop sets none. The monitor's
// physical size plays no part, as it plays none in a desktop's own scaling.
int ScreenPixelsPerInch();

// Makes the font names that layouts use ("MS Sans Serif") find installed fonts. Called once
// at start-up, before any text is measured.
void RegisterFontAliases();

// The height of "0" in the font, in pixels: its ascent plus descent, unhinted and rounded to
// the nearest pixel, as layouts record it in TextHeight. Negative heights are the font's pixel
// size; positive ones its cell height.
int TextHeightOf(const AnsiString& fontName, int fontHeight);

// The CSS font size, in pixels, that draws a font of this height.
int FontPixelSize(const AnsiString& fontName, int fontHeight);

} // namespace Platform
