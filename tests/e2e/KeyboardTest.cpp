// The keyboard alone: the focus starts in the pane, one Tab takes it to the button (not on to
// the memo), and Space presses the button: the first press starts the pane's first navigation,
// and a press once the pane has a document renders the memo's clock page. On X the focus shows
// in the button's focus frame and the page in the pane's picture; on Windows, whose controls
// are windows of their own, the system tells which has the focus, and the stand-in browser
// control, registered for the test (Wine has no HTML engine), tells what it was handed.
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

using KeyboardOrder = EndToEndTest;

// Whether what changed between two pictures of the button is its focus frame, a dashed line
// two pixels inside its edge: changed along at least half of each side, and nothing within it.
// Any other repaint, a hover's or a press's, changes the inside.
bool FocusFrameDrawn(const Picture& before, const Picture& after) {
    const int w = before.width;
    const int h = before.height;
    const auto changed = [&](const Rect& region) {
        return before.Region(region).ChangedPixels(after.Region(region));
    };
    return changed({2, 1, w - 4, 3}) >= 50 && changed({2, h - 4, w - 4, 3}) >= 50 &&
           changed({1, 4, 3, h - 8}) >= 16 && changed({w - 4, 4, 3, h - 8}) >= 16 &&
           changed({5, 6, w - 10, h - 12}) < 3;
}

TEST_F(KeyboardOrder, TabReachesTheButtonAndSpacePressesIt) {
    const bool windows = driver_.Which() == System::Win32;
    if (windows) {
        RegisterStandIn();
        Start(StandInSet());
    } else {
        Start();
    }
    const WindowId window = MainWindow();
    driver_.Activate(window);
    const auto focusOn = [&](const std::string& className) {
        return driver_.ControlOf(window, className).focused;
    };
    if (windows) {
        ASSERT_TRUE(Within(10s, [&] { return focusOn("OleControlSite"); }))
            << "the focus did not start in the pane";
    }

    // The button shows a focus frame once Tab has brought the focus to it. Space must not go
    // out before that: until the engine has worked through the Tab, the pane still has the focus.
    // The button is drawn as in an inactive window until the toolkit has seen the window
    // become active, a moment after the window manager says it is: the picture to compare
    // with is taken once the button's look holds still.
    Picture before = driver_.PictureOf(window).Region(Layout().button);
    if (!windows) {
        ASSERT_TRUE(Holds(10s, [&] {
            const Picture now = driver_.PictureOf(window).Region(Layout().button);
            const bool still = now.ChangedPixels(before) == 0;
            before = now;
            return still;
        })) << "the button's look never held still";
    }
    driver_.Key("Tab");
    ASSERT_TRUE(Within(10s, [&] {
        if (windows) {
            return focusOn("Button");
        }
        lastPicture_ = driver_.PictureOf(window);
        return FocusFrameDrawn(before, lastPicture_.Region(Layout().button));
    })) << "Tab did not bring the focus to the button";
    Keep(lastPicture_, "keyboard-focus");

    // Had the Tab gone on to the memo, the spaces would go into the memo's text and the page
    // would never show (nor would the stand-in be handed anything).
    if (windows) {
        driver_.Key("space");
        WaitLog("^NavigateComplete ", 1, "Space on the button did not navigate");
        driver_.Key("space");
        WaitLog("^Load ", 1, "Space on the button loaded nothing");
    } else {
        EXPECT_TRUE(UntilPageShows(window, [&] { driver_.Key("space"); }))
            << "Space never rendered the page in the pane";
        Keep(lastPicture_, "keyboard-page");
    }
    EXPECT_EQ(CloseAndWait(window), 0);
}

} // namespace
} // namespace EndToEnd
