// The screen's pixels per inch and font metrics, from the system's device context.
#include "vcl/Screen.h"

#include <windows.h>

#include <cstdlib>

namespace Platform {

namespace {

// The screen's device context, for the length of a measurement.
class ScreenContext {
public:
    ScreenContext() : dc_(GetDC(nullptr)) {}
    ~ScreenContext() { ReleaseDC(nullptr, dc_); }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    HDC Get() const { return dc_; }

private:
    HDC dc_;
};

} // namespace

int ScreenPixelsPerInch() {
    const ScreenContext screen;
    const int pixelsPerInch = GetDeviceCaps(screen.Get(), LOGPIXELSY);
    return pixelsPerInch > 0 ? pixelsPerInch : 96;
}

void RegisterFontAliases() {
    // The system knows the fonts that layouts name.
}

int TextHeightOf(const AnsiString& fontName, int fontHeight) {
    const HFONT font = CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                                   DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                   DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, fontName.c_str());
    if (font == nullptr) {
        return 0;
    }
    const ScreenContext screen;
    const HGDIOBJ previous = SelectObject(screen.Get(), font);
    TEXTMETRICA metrics{};
    const BOOL measured = GetTextMetricsA(screen.Get(), &metrics);
    SelectObject(screen.Get(), previous);
    DeleteObject(font);
    return measured ? metrics.tmHeight : 0;
}

int FontPixelSize(const AnsiString&, int fontHeight) {
    // A negative height is the character height in pixels already; a positive one is the
    // cell's, which the system's fonts fill to within a pixel or two.
    return std::abs(fontHeight);
}

} // namespace Platform
