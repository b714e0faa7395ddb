// Placing a page's own window within the screen.
#include "browser/PageWindowPlace.h"

#include <algorithm>

namespace Platform {

namespace {

// A length asked for, else the default, kept between the smallest and what the screen holds.
int Length(int asked, int fallback, int available) {
    const int wanted = asked > 0 ? asked : fallback;
    const int largest = std::max(available, SmallestPageWindow);
    return std::clamp(wanted, SmallestPageWindow, largest);
}

// A position that keeps `length` within the area from `start`, `available` long.
int Position(int asked, int length, int start, int available) {
    const int last = start + std::max(available - length, 0);
    return std::clamp(asked, start, last);
}

} // namespace

PageWindowPlace PlacePageWindow(const WindowRect& asked, const WindowRect& workArea) {
    PageWindowPlace result;
    result.width = Length(asked.width, DefaultPageWindowWidth, workArea.width);
    result.height = Length(asked.height, DefaultPageWindowHeight, workArea.height);
    if (asked.x != 0 || asked.y != 0) {
        result.place = WindowRect{Position(asked.x, result.width, workArea.x, workArea.width),
                                  Position(asked.y, result.height, workArea.y, workArea.height),
                                  result.width, result.height};
    }
    return result;
}

} // namespace Platform
