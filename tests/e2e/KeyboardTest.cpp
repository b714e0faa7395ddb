// The keyboard alone: the focus starts in the pane, one Tab takes it to the button (not on to
// the memo), and Space presses the button: the first press starts the pane's first navigation,
// and a press once the pane has a document renders the memo's clock page.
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
    Start();
    const WindowId window = MainWindow();
    driver_.Activate(window);

    // The button shows a focus frame once Tab has brought the focus to it. Space must not go
    // out before that: until the engine has worked through the Tab, the pane still has the focus.
    const Picture before = driver_.PictureOf(window).Region(Layout().button);
    driver_.Key("Tab");
    ASSERT_TRUE(Within(10s, [&] {
        lastPicture_ = driver_.PictureOf(window);
        return FocusFrameDrawn(before, lastPicture_.Region(Layout().button));
    })) << "Tab did not bring the focus to the button";
    Keep(lastPicture_, "keyboard-focus");

    // Had the Tab gone on to the memo, the spaces would go into the memo's text and the page
    // would never show.
    EXPECT_TRUE(UntilPageShows(window, [&] { driver_.Key("space"); }))
        << "Space never rendered the page in the pane";
    Keep(lastPicture_, "keyboard-page");
    EXPECT_EQ(CloseAndWait(window), 0);
}

} // namespace
} // namespace EndToEnd
