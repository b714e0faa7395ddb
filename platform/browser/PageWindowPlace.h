// Where a window that a page opens goes, and how large it is: as the page asks
// (window.open's left, top, width and height), within the screen's work area, as browsers keep
// a page's window on the screen and of a usable size.
#pragma once

#include <optional>

namespace Platform {

struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowRect&) const = default;
};

struct PageWindowPlace {
    // Nothing where the page named no place: the window manager places the window.
    std::optional<WindowRect> place;
    int width = 0;
    int height = 0;
    bool operator==(const PageWindowPlace&) const = default;
};

// The smallest window a page gets, and the size of one that names none.
inline constexpr int SmallestPageWindow = 100;
inline constexpr int DefaultPageWindowWidth = 800;
inline constexpr int DefaultPageWindowHeight = 600;

// `asked` as the engine tells it, in the screen's coordinates: a width or height of 0 means
// none was named, and a place of 0, 0 means none either. `workArea` is the part of the screen
// windows may take.
PageWindowPlace PlacePageWindow(const WindowRect& asked, const WindowRect& workArea);

} // namespace Platform
