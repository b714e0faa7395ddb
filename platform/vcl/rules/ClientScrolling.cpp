// When a form's scroll bars show and how far they scroll.
#include "vcl/rules/ClientScrolling.h"

#include <algorithm>
#include <cmath>

namespace Platform {

// Works out which scroll bars show, how large a view they leave, and where a request or a wheel
// turn moves it, keeping no state between calls. The layout comes first: its view sizes determine
// the step lengths, and its maxX and maxY bound the position. Positions come back clamped, wheel
// distances do not.
ScrollBarLayout LayOutScrollBars(int width, int height, int extentWidth, int extentHeight,
                                 int barWidth, int barHeight) {
    // Two rounds settle it, since a bar only ever brings the other one up.
    bool across = false;
    bool down = false;
    // For 100 by 100 with extents 95 and 120 and bars of 17, round one calls for the vertical bar
    // only; round two finds 83 < 95 and adds the horizontal one, leaving 83 by 83 with maxX 12 and
    // maxY 37.
    for (int round = 0; round < 2; ++round) {
        across = width - (down ? barWidth : 0) < extentWidth;
        down = height - (across ? barHeight : 0) < extentHeight;
    }
    ScrollBarLayout layout;
    layout.horizontal = across;
    layout.vertical = down;
    layout.viewWidth = std::max(0, width - (down ? barWidth : 0));
    layout.viewHeight = std::max(0, height - (across ? barHeight : 0));
    layout.maxX = std::max(0, extentWidth - layout.viewWidth);
    layout.maxY = std::max(0, extentHeight - layout.viewHeight);
    return layout;
}

int ClampScroll(int position, int max) {
    // std::clamp needs its low bound not to exceed the high one, so a negative max counts as 0.
    return std::clamp(position, 0, std::max(0, max));
}

ScrollSteps ScrollStepsFor(int view) {
    // The step of the toolkits' own scrolled views: the view's length to the power 2/3.
    const int length = std::max(view, 1);
    // A view of 1000 gives a line of 100 and a page of 900; a view of 1 needs the floor, since 9 /
    // 10 is 0.
    return {static_cast<int>(std::lround(std::pow(length, 2.0 / 3.0))),
            std::max(1, length * 9 / 10)};
}

int ScrollPositionAfter(ScrollRequest request, int position, int track, int view, int max) {
    const ScrollSteps steps = ScrollStepsFor(view);
    switch (request) {
    case ScrollRequest::LineBack:
        return ClampScroll(position - steps.line, max);
    case ScrollRequest::LineForward:
        return ClampScroll(position + steps.line, max);
    case ScrollRequest::PageBack:
        return ClampScroll(position - steps.page, max);
    case ScrollRequest::PageForward:
        return ClampScroll(position + steps.page, max);
    case ScrollRequest::Start:
        return 0;
    case ScrollRequest::End:
        return std::max(0, max);
    case ScrollRequest::Track:
        return ClampScroll(track, max);
    }
    return ClampScroll(position, max);
}

std::optional<WheelScroll> WheelScrollFor(double across, double down, bool shift,
                                          const ScrollBarLayout& bars) {
    if (!bars.horizontal && !bars.vertical) {
        return std::nullopt;
    }
    if (!bars.vertical || shift) {
        across += down;
        down = 0;
    }
    // Rounding comes after the multiplication, so half a notch down a view 1000 high still gives
    // 50.
    return WheelScroll{
        static_cast<int>(std::lround(across * ScrollStepsFor(bars.viewWidth).line)),
        static_cast<int>(std::lround(down * ScrollStepsFor(bars.viewHeight).line))};
}

} // namespace Platform
