// The layout at a desktop's pixels per inch (HTMLMEMO_E2E_DPI, which the run gave the prefix
// as the LogPixels a user's display settings write): the window keeps its stored place and
// size, the form's font follows the setting and the controls follow the font's measured
// height, in the layout's arrangement. The window's own scroll bars show exactly while the
// controls reach beyond the client area, and scrolling moves the controls. Then the window is
// made smaller, and the same holds.
#include "ControlLayout.h"
#include "EndToEndTest.h"

#include <cstdlib>

namespace EndToEnd {
namespace {

using DesktopScale = EndToEndTest;

TEST_F(DesktopScale, TheControlsFollowTheFontAndScroll) {
    const char* setting = std::getenv("HTMLMEMO_E2E_DPI");
    ASSERT_NE(setting, nullptr) << "HTMLMEMO_E2E_DPI must give the prefix's pixels per inch";
    const int dpi = std::atoi(setting);
    Start();
    const WindowId window = MainWindow();
    ASSERT_TRUE(Within(30s, [&] { return driver_.StateOf(window).viewable; }));

    ControlPlaces places = PlacesOf(driver_, window);
    ExpectArrangement(places);
    EXPECT_EQ(driver_.FrameOf(window), Layout().frame)
        << Describe(driver_.FrameOf(window)) << ", stored " << Describe(Layout().frame);
    EXPECT_EQ(places.pane.place.x, 0) << "the pane is not at the client area's origin";
    EXPECT_EQ(places.pane.place.y, 0) << "the pane is not at the client area's origin";
    // The controls follow the font, which follows the setting: the pane's stored width at 96
    // becomes about that times DPI / 96 (within what the font's measured height rounds to).
    const int expected = Layout().pane.width * dpi / 96;
    EXPECT_GE(places.pane.place.width, expected * 85 / 100) << Describe(places);
    EXPECT_LE(places.pane.place.width, expected * 115 / 100) << Describe(places);

    // The smaller window: both bars, and scrolling moves every control by the same amount.
    const Rect smaller{Layout().frame.x, Layout().frame.y, 420, 300};
    driver_.Move(window, smaller);
    ASSERT_TRUE(Within(10s, [&] {
        const Rect frame = driver_.FrameOf(window);
        return frame.width < Layout().frame.width && frame.height < Layout().frame.height;
    })) << "the window did not take the smaller size: " << Describe(driver_.FrameOf(window));
    ASSERT_TRUE(Within(10s, [&] {
        places = PlacesOf(driver_, window);
        return places.horizontalBar && places.verticalBar;
    })) << "the smaller window shows no scroll bars: " << Describe(places);
    ExpectArrangement(places);

    // The vertical bar's lower arrow, just right of the client area at its bottom. Under
    // Wine the display's own window may take the smaller size a moment after the system's
    // window has, and a click meanwhile falls outside it and is lost: the arrow is clicked
    // again, every few seconds, until the pane moves (however many clicks it took, the pane
    // and the button must move together).
    const ControlPlaces before = places;
    driver_.Activate(window);
    int clicks = 0;
    ASSERT_TRUE(Within(15s, [&] {
        if (clicks++ % 30 == 0) {
            driver_.Click(window, before.window.client.width + 8, before.window.client.height - 8);
        }
        places = PlacesOf(driver_, window);
        return places.pane.place.y < before.pane.place.y;
    })) << "scrolling down did not move the pane: " << Describe(places);
    EXPECT_EQ(before.pane.place.y - places.pane.place.y,
              before.button.place.y - places.button.place.y)
        << "the pane and the button moved by different amounts";
    EXPECT_EQ(CloseAndWait(window), 0);
}

} // namespace
} // namespace EndToEnd
