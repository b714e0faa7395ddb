// A form's client area, which scrolls with the form's own scroll bars when the window is
// smaller than the area its controls cover: when each bar shows, and how far a move of a bar,
// a key or the mouse wheel scrolls. The backends' scrolling clients show what this decides.
#pragma once

#include <optional>

namespace Platform {

// Which bars show, the part of the client area they leave for the controls, and how far it
// can scroll each way.
struct ScrollBarLayout {
    bool horizontal = false;
    bool vertical = false;
    int viewWidth = 0;
    int viewHeight = 0;
    int maxX = 0;
    int maxY = 0;
    friend bool operator==(const ScrollBarLayout&, const ScrollBarLayout&) = default;
};

// For a client area of `width` by `height` with no bar showing, controls that reach to
// `extentWidth` and `extentHeight`, and bars `barWidth` wide (the vertical one) and
// `barHeight` high (the horizontal one): a bar shows exactly while the controls don't fit
// along it in what the other bar, if it shows, leaves.
ScrollBarLayout LayOutScrollBars(int width, int height, int extentWidth, int extentHeight,
                                 int barWidth, int barHeight);

// A scroll position kept within 0 and `max`.
int ClampScroll(int position, int max);

// How far one step scrolls a view `view` pixels long: an arrow of the bar, an arrow key or a
// notch of the wheel (`line`, a little less than the view, less the longer the view), and a
// click beside the bar's thumb (`page`, nine tenths of the view).
struct ScrollSteps {
    int line = 1;
    int page = 1;
    friend bool operator==(const ScrollSteps&, const ScrollSteps&) = default;
};
ScrollSteps ScrollStepsFor(int view);

// What a scroll bar was asked to do.
enum class ScrollRequest { LineBack, LineForward, PageBack, PageForward, Start, End, Track };

// The position after the request, for a bar at `position` along a view `view` long that
// scrolls up to `max`; `track` is where the thumb was dragged to (for Track).
int ScrollPositionAfter(ScrollRequest request, int position, int track, int view, int max);

// How far the wheel scrolls, in pixels, each way.
struct WheelScroll {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const WheelScroll&, const WheelScroll&) = default;
};

// The wheel turned by `across` and `down` notches (fractions for a smooth wheel; positive
// right and down), with Shift held or not, over a client area laid out as `bars`: with only
// the horizontal bar showing, or with Shift, the turn scrolls across, as a list does. Nothing
// when no bar shows: the wheel is not the client area's then.
std::optional<WheelScroll> WheelScrollFor(double across, double down, bool shift,
                                          const ScrollBarLayout& bars);

} // namespace Platform
