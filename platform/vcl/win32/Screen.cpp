// The screen's pixels per inch and font metrics, from the system's device context.
#include "vcl/win32/Screen.h"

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

HFONT CreateFontFrom(const FontRequest& font) {
    return CreateFontA(font.height, 0, 0, 0, font.weight, font.italic, font.underline,
                       font.strikeOut, static_cast<BYTE>(font.charset), OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                       font.name.c_str());
}

int TextHeightOf(const FontRequest& request) {
    const HFONT font = CreateFontFrom(request);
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

} // namespace Platform
