// When a form's scroll bars show and how far they scroll.
#include "vcl/rules/ClientScrolling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// Both thickness arguments get this value, so a case can name the exact size at which one bar
// still leaves room: a client height of 345 + Bar holds all 345 rows beside a horizontal bar.
constexpr int Bar = 15; // the thickness of either bar in these cases

// A client area, relative to the controls' area E (521 x 345, the program's at 96 pixels per
// inch) and the bars' thickness, and which bars show at it.
struct BarsCase {
    // Becomes part of the test's name through the generator at the instantiation, so it has to be
    // unique among the cases and made of letters and digits.
    const char* name;
    int width;
    int height;
    bool horizontal;
    bool vertical;
};

// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the struct's raw bytes.
void PrintTo(const BarsCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrollBars : public testing::TestWithParam<BarsCase> {};

TEST_P(ScrollBars, ShowExactlyWhileTheControlsDontFitInWhatTheOtherBarLeaves) {
    const BarsCase& c = GetParam();
    const Platform::ScrollBarLayout layout =
        Platform::LayOutScrollBars(c.width, c.height, 521, 345, Bar, Bar);
    EXPECT_EQ(layout.horizontal, c.horizontal);
    EXPECT_EQ(layout.vertical, c.vertical);
    // The bars take their room from the client area; the view scrolls over what is left.
    EXPECT_EQ(layout.viewWidth, std::max(0, c.width - (c.vertical ? Bar : 0)));
    // The clamp to 0 matters for the 0 x 0 case, where both bars show and 0 - 15 would make the
    // view negative.
    EXPECT_EQ(layout.viewHeight, std::max(0, c.height - (c.horizontal ? Bar : 0)));
    // The range ends where the controls' far edge meets the view's edge. For 401 x 285 the view is
    // 386 x 270, so the ends are 521 - 386 = 135 and 345 - 270 = 75.
    EXPECT_EQ(layout.maxX, c.horizontal ? 521 - layout.viewWidth : 0);
    EXPECT_EQ(layout.maxY, c.vertical ? 345 - layout.viewHeight : 0);
}

// The cases sit one pixel either side of each limit. At 520 x 345 the width is one short, so the
// horizontal bar shows; it leaves 330 of the 345 rows, and that brings the vertical bar too,
// though the height alone would have been enough.
INSTANTIATE_TEST_SUITE_P(
    ClientSizes, ScrollBars,
    testing::Values(BarsCase{"ExactlyTheControlsArea", 521, 345, false, false},
                    BarsCase{"Larger", 671, 445, false, false},
                    BarsCase{"OnePixelTooNarrow", 520, 345 + Bar, true, false},
                    BarsCase{"OnePixelTooLow", 521 + Bar, 344, false, true},
                    BarsCase{"TooNarrowAndTheBarMakesItTooLow", 520, 345, true, true},
                    BarsCase{"TooLowAndTheBarMakesItTooNarrow", 521, 344, true, true},
                    BarsCase{"SmallerBothWays", 401, 285, true, true},
                    BarsCase{"NothingLeft", 0, 0, true, true}),
    [](const testing::TestParamInfo<BarsCase>& info) { return info.param.name; });

TEST(ScrollBars, NoControlsNeedNoBars) {
    EXPECT_EQ(Platform::LayOutScrollBars(100, 50, 0, 0, Bar, Bar),
              (Platform::ScrollBarLayout{false, false, 100, 50, 0, 0}));
}

// The length of the view along one axis and the two steps expected for it.
struct StepsCase {
    int view;
    int line;
    int page;
};

void PrintTo(const StepsCase& c, std::ostream* out) {
    *out << "view " << c.view;
}

class ScrollSteps : public testing::TestWithParam<StepsCase> {};

// For a view of 300, 300 to the two thirds is about 44.8, which gives a line of 45, and nine
// tenths gives a page of 270.
TEST_P(ScrollSteps, ALineIsTheViewToTheTwoThirdsAndAPageNineTenths) {
    EXPECT_EQ(Platform::ScrollStepsFor(GetParam().view),
              (Platform::ScrollSteps{GetParam().line, GetParam().page}));
}

// Views of 0 and -5 still get steps of 1, so a step is never zero or negative even when the bars
// leave no view.
INSTANTIATE_TEST_SUITE_P(Views, ScrollSteps,
                         testing::Values(StepsCase{300, 45, 270}, StepsCase{1000, 100, 900},
                                         StepsCase{8, 4, 7}, StepsCase{1, 1, 1}, StepsCase{0, 1, 1},
                                         StepsCase{-5, 1, 1}));

struct RequestCase {
    const char* name;
    Platform::ScrollRequest request;
    int position;
    // Only the Track request is given a meaningful value here; the other cases pass 0.
    int track;
    int expected;
};

void PrintTo(const RequestCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrollRequests : public testing::TestWithParam<RequestCase> {};

// A view 300 long (a line of 45, a page of 270) over controls that scroll up to 1000.
TEST_P(ScrollRequests, MoveByTheirStepAndStayWithinTheRange) {
    const RequestCase& c = GetParam();
    EXPECT_EQ(Platform::ScrollPositionAfter(c.request, c.position, c.track, 300, 1000),
              c.expected);
}

using Request = Platform::ScrollRequest;

// The clamped cases overshoot on purpose: a line forward from 990 would reach 1035 and stops at
// 1000, and a page back from 200 would reach -70 and stops at 0.
INSTANTIATE_TEST_SUITE_P(
    Requests, ScrollRequests,
    testing::Values(RequestCase{"LineForward", Request::LineForward, 10, 0, 55},
                    RequestCase{"LineBack", Request::LineBack, 100, 0, 55},
                    RequestCase{"LineBackAtTheStart", Request::LineBack, 10, 0, 0},
                    RequestCase{"LineForwardAtTheEnd", Request::LineForward, 990, 0, 1000},
                    RequestCase{"PageForward", Request::PageForward, 10, 0, 280},
                    RequestCase{"PageBack", Request::PageBack, 500, 0, 230},
                    RequestCase{"PageForwardStopsAtTheEnd", Request::PageForward, 900, 0, 1000},
                    RequestCase{"PageBackStopsAtTheStart", Request::PageBack, 200, 0, 0},
                    RequestCase{"Start", Request::Start, 150, 0, 0},
                    RequestCase{"End", Request::End, 0, 0, 1000},
                    RequestCase{"Track", Request::Track, 0, 120, 120},
                    RequestCase{"TrackBeyondTheEnd", Request::Track, 0, 9999, 1000},
                    RequestCase{"TrackBeforeTheStart", Request::Track, 50, -3, 0}),
    [](const testing::TestParamInfo<RequestCase>& info) { return info.param.name; });

struct WheelCase {
    const char* name;
    // Turns are counted in notches and may be fractions; positive values go right and down, as the
    // expected dx and dy do.
    double across;
    double down;
    bool shift;
    bool horizontalBar;
    bool verticalBar;
    bool scrolls;
    int dx;
    int dy;
};

void PrintTo(const WheelCase& c, std::ostream* out) {
    *out << c.name;
}

class Wheel : public testing::TestWithParam<WheelCase> {};

// Views of 300 by 1000: a line is 45 across and 100 down.
TEST_P(Wheel, ScrollsALinePerNotchAcrossWhenOnlyThatBarShowsOrWithShift) {
    const WheelCase& c = GetParam();
    // The maxima aren't set, because the expected scroll is a distance and not a position;
    // clamping belongs to the step that applies it.
    Platform::ScrollBarLayout bars;
    bars.horizontal = c.horizontalBar;
    bars.vertical = c.verticalBar;
    bars.viewWidth = 300;
    bars.viewHeight = 1000;
    const std::optional<Platform::WheelScroll> scroll =
        Platform::WheelScrollFor(c.across, c.down, c.shift, bars);
    // A mismatch ends the test here, so the comparison below runs only when a scroll was both
    // expected and returned.
    ASSERT_EQ(scroll.has_value(), c.scrolls);
    if (scroll) {
        EXPECT_EQ(*scroll, (Platform::WheelScroll{c.dx, c.dy}));
    }
}

// In the smooth case half a notch across is 45 / 2 = 22.5, rounded to 23. The line is rounded
// before it is multiplied: half of the unrounded 44.8 would give 22.
INSTANTIATE_TEST_SUITE_P(
    Turns, Wheel,
    testing::Values(WheelCase{"Down", 0, 1, false, true, true, true, 0, 100},
                    WheelCase{"Up", 0, -1, false, true, true, true, 0, -100},
                    WheelCase{"Right", 1, 0, false, true, true, true, 45, 0},
                    WheelCase{"ShiftTurnsDownIntoAcross", 0, 1, true, true, true, true, 45, 0},
                    WheelCase{"OnlyTheHorizontalBar", 0, -2, false, true, false, true, -90, 0},
                    WheelCase{"OnlyTheVerticalBar", 0, 1, false, false, true, true, 0, 100},
                    WheelCase{"Smooth", 0.5, 0.25, false, true, true, true, 23, 25},
                    WheelCase{"NoBarNoScroll", 0, 1, false, false, false, false, 0, 0}),
    [](const testing::TestParamInfo<WheelCase>& info) { return info.param.name; });

} // namespace
