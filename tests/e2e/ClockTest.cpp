// The clock page through real clicks: "on" shows the date and time after a second and renews
// it, "OFF" empties the field, and the field takes neither the caret nor typed keys.
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

using ClockPage = EndToEndTest;
using Clock = std::chrono::steady_clock;

Rect FieldInWindow() {
    return {Layout().pane.x + ClockFieldText.x, Layout().pane.y + ClockFieldText.y,
            ClockFieldText.width, ClockFieldText.height};
}

class ClockField {
public:
    ClockField(Driver& driver, WindowId window) : driver_(driver), window_(window) {}
    Picture Shot() { return driver_.PictureOf(window_).Region(FieldInWindow()); }
    bool Empty() { return Shot().WhiteShare() >= 0.999; }
    // The field shows a time again, and not the one of `before`: the next second's differs in
    // a digit at least.
    bool RenewedSince(const Picture& before) {
        const Picture now = Shot();
        return now.WhiteShare() < 0.9 && now.DifferingPixels(before) > 10;
    }
    // Nothing on screen tells that nothing more is due, so the field is watched for a while.
    bool StaysEmptyFor(Seconds span) {
        const auto end = Clock::now() + span;
        while (Clock::now() < end) {
            if (!Empty()) {
                return false;
            }
        }
        return true;
    }

private:
    Driver& driver_;
    WindowId window_;
};

TEST_F(ClockPage, OnRunsTheClockOffStopsItAndTheFieldTakesNoKeys) {
    Start();
    const WindowId window = MainWindow();
    ASSERT_TRUE(UntilPageShows(window, [&] { ClickButton(window); }))
        << "the page never showed in the pane";
    ClockField field(driver_, window);
    ASSERT_TRUE(field.Empty()) << "the field is not empty when the page loads";

    // "on" writes the field a second after the click. A look that ends within that second must
    // find it empty; a slower look can't tell.
    const auto clicked = Clock::now();
    ClickInPane(window, ClockOnX, ClockSwitchY);
    if (!field.Empty()) {
        EXPECT_GE(Clock::now() - clicked, 900ms) << "the field filled before a second had passed";
    }
    ASSERT_TRUE(Within(10s, [&] { return !field.Empty(); })) << "the field stayed empty after on";
    const Picture first = field.Shot();
    Keep(driver_.PictureOf(window), "clock-running");
    EXPECT_TRUE(Within(10s, [&] { return field.RenewedSince(first); })) << "the time was not renewed";

    ClickInPane(window, ClockOffX, ClockSwitchY);
    ASSERT_TRUE(Within(10s, [&] { return field.Empty(); })) << "OFF did not empty the field";
    // Longer than the clock's second (the GUI test ClockPage checks this in the page's own time).
    EXPECT_TRUE(field.StaysEmptyFor(1500ms)) << "a tick wrote the field after OFF";

    ClickInPane(window, ClockFieldX, ClockFieldY);
    driver_.Type("typed");
    EXPECT_TRUE(field.StaysEmptyFor(500ms)) << "keys typed after a click into the field changed it";

    EXPECT_EQ(CloseAndWait(window), 0);
}

} // namespace
} // namespace EndToEnd
