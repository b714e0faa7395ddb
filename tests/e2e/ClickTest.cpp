// Clicking the button renders the memo's page in the pane; an edit typed into the memo
// renders after the next click; closing ends the program with exit code 0.
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

using ClickAndPage = EndToEndTest;

TEST_F(ClickAndPage, TheMemosPageAndThenItsEditShowAfterClicks) {
    if (driver_.Which() == System::Win32) {
        GTEST_SKIP() << "Wine has no HTML engine for its browser control here: no page is ever "
                        "drawn; what a click hands the control is StandInLoading's table";
    }
    Start();
    const WindowId window = MainWindow();
    ASSERT_TRUE(UntilPageShows(window, [&] { ClickButton(window); }))
        << "the page never showed in the pane";
    Keep(lastPicture_, "click-page");

    // An edit at the end of the memo's text: a red block.
    ClickMemo(window);
    driver_.Key("ctrl+End");
    driver_.Type(R"(<div style="background:#ff0000;height:60px"></div>)");
    ClickButton(window);
    const double red = PaneColourShare(window, 0xff0000, 0.05, 10s);
    EXPECT_GT(red, 0.05) << "the edit did not show in the pane";
    Keep(lastPicture_, "click-edit");

    EXPECT_EQ(CloseAndWait(window), 0);
}

} // namespace
} // namespace EndToEnd
