// The Windows program with Wine's own browser control: the window at its stored place and size
// with the controls where the layout puts them, the program's icon, the memo's lines read
// from outside, clicks that find no document (Wine has no HTML engine here) and show no
// error, and a close that ends the program with exit code 0.
#include "ControlLayout.h"
#include "EndToEndTest.h"

#include <cstdlib>

namespace EndToEnd {
namespace {

using WineControl = EndToEndTest;

int LinesIn(const std::string& text) {
    int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n'));
    if (!text.empty() && text.back() != '\n') {
        ++lines;
    }
    return lines;
}

TEST_F(WineControl, TheWindowItsControlsAndItsCloseAsStored) {
    Start();
    const WindowId window = MainWindow();
    ASSERT_TRUE(Within(30s, [&] { return driver_.StateOf(window).viewable; }));

    // The outer frame at the stored bounds, of the form's own window class, and the controls
    // in the layout's arrangement: whether they fit the client area depends on the frame's
    // size, which differs between systems, and the scroll bars show where they don't.
    const ControlPlaces places = PlacesOf(driver_, window);
    ExpectArrangement(places);
    EXPECT_EQ(driver_.ClassOf(window), "TForm1");
    EXPECT_EQ(driver_.FrameOf(window), Layout().frame)
        << Describe(driver_.FrameOf(window)) << ", stored " << Describe(Layout().frame);
    EXPECT_EQ(places.pane.place.x, 0) << "the pane is not at the client area's origin";
    EXPECT_EQ(places.pane.place.y, 0) << "the pane is not at the client area's origin";
    for (const Control* control : {&places.pane, &places.memo, &places.button}) {
        EXPECT_TRUE(control->visible) << control->className << " is not visible";
    }
    // The layout's proportions hold, whatever the font's measured height scaled them by,
    // within two pixels of rounding.
    const Rect& stored = Layout().pane;
    const Rect& pane = places.pane.place;
    EXPECT_LE(std::abs(pane.width * stored.height - pane.height * stored.width), 2 * stored.height)
        << "the pane is " << Describe(pane) << ", not in the layout's proportion "
        << Describe(stored);

    // The program's icon, from its resources: its pixels are the icon file's (the grey
    // behind it where its mask makes it transparent). That the window carries it only real
    // Windows can show: under Wine an icon's pixels stay in the program's process.
    const char* icon = std::getenv("ICON");
    ASSERT_NE(icon, nullptr) << "ICON must name the program's icon file";
    const Picture own = driver_.IconOf(window);
    const Picture file = driver_.IconFile(icon);
    ASSERT_FALSE(own.pixels.empty());
    EXPECT_EQ(own.DifferingPixels(file), 0) << "the window's icon is not the program's";

    // The memo's text, read from outside: the clock page's 32 lines, the first of them shown.
    const std::string text = driver_.TextOf(places.memo.id);
    EXPECT_EQ(LinesIn(text), 32);
    EXPECT_TRUE(text.starts_with("<html>")) << "the memo does not start with the clock page";
    EXPECT_EQ(driver_.FirstVisibleLine(places.memo.id), 0) << "the memo does not show its first line";

    // Two clicks: Wine's control navigates but makes no document, so nothing loads, and no
    // box comes up. A Tab after each click comes through the same queue of input: once it
    // has taken the focus from the button on to the memo, the click before it has landed on
    // the button and been handled, and a box it raised would be there, holding the focus
    // itself.
    driver_.Activate(window);
    for (int click = 1; click <= 2; ++click) {
        ClickControl(driver_, window, places.button);
        driver_.Key("Tab");
        EXPECT_TRUE(Within(10s, [&] { return driver_.ControlOf(window, "Edit").focused; }))
            << "click " << click << ": the Tab after it did not reach the memo";
        ASSERT_TRUE(driver_.Running()) << "the program ended after click " << click;
        std::vector<std::string> others;
        for (const std::string& title : driver_.ShownTitles()) {
            if (title != Layout().caption) {
                others.push_back(title);
            }
        }
        EXPECT_TRUE(others.empty()) << "click " << click << " showed other windows: "
                                    << testing::PrintToString(others);
    }

    // Closing the window ends the program, successfully.
    EXPECT_EQ(CloseAndWait(window), 0);
}

} // namespace
} // namespace EndToEnd
