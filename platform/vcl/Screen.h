// The screen as the component library sees it: its pixels per inch, and the fonts that
// layouts name.
#pragma once

#include "rtl/AnsiString.h"

namespace Platform {

// The screen's pixels per inch, rounded: on X11 from the server's own screen size in
// millimetres (what `Xvfb -dpi` or `Xorg -dpi` set), elsewhere from the first monitor's.
// 96 when the display reports no physical size.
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
