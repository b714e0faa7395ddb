// The stored layout on a desktop of a given resolution (SCREEN_PIXELS_PER_INCH, set the way a
// desktop sets it: the Xft.dpi resource, or the LogPixels of the system's display settings),
// with the system's own browser control: the font follows the pixels per inch, the controls'
// edges follow the font's text height, the window keeps its stored place and size, and the
// form's scroll bars show exactly while the client area is smaller than what the controls
// cover.
#include "VclTestSupport.h"

#include "vcl/rules/Himetric.h"

#include <algorithm>
#include <ostream>

namespace ComponentTests {
namespace {

constexpr int PixelsPerInch = SCREEN_PIXELS_PER_INCH;
constexpr int StoredTextHeight = 13;

// The height of "0" in the form's font of `fontPixels` characters: on GTK, DejaVu Sans stands
// in for MS Sans Serif, with an ascent plus descent of 1.164 em (11 px give 12.8, 14 px give
// 16.3, 17 px give 19.8 pixels); on Win32 it is what the system measures of the font itself.
int ExpectedTextHeight(int fontPixels) {
    if (const std::optional<int> measured = SystemTextHeightOf("MS Sans Serif", fontPixels)) {
        return *measured;
    }
    return static_cast<int>(fontPixels * 1.1641 + 0.5);
}

int TextHeight() {
    return ExpectedTextHeight(-MulDiv(-11, PixelsPerInch, 96));
}

Placement Scaled(int left, int top, int width, int height, int textHeight = TextHeight()) {
    const int l = MulDiv(left, textHeight, StoredTextHeight);
    const int t = MulDiv(top, textHeight, StoredTextHeight);
    const int r = MulDiv(left + width, textHeight, StoredTextHeight);
    const int b = MulDiv(top + height, textHeight, StoredTextHeight);
    return {l, t, r - l, b - t};
}

Placement ScaledButton() {
    return Scaled(376, 240, 105, 41);
}
Placement ScaledMemo() {
    return Scaled(312, 0, 209, 177);
}

Placement Moved(Placement placement, int dx, int dy) {
    return {placement.x - dx, placement.y - dy, placement.width, placement.height};
}

using Scaling = VclRealBrowserTest;

TEST_F(Scaling, ControlsFollowTheFontAndTheWindowKeepsItsPlace) {
    ASSERT_EQ(Platform::ScreenPixelsPerInch(), PixelsPerInch);
    TForm1* form = CreateMainForm();
    const int fontHeight = MulDiv(-11, PixelsPerInch, 96);
    EXPECT_EQ(form->GetFont()->GetHeight(), fontHeight);
    EXPECT_EQ(form->GetPixelsPerInch(), PixelsPerInch);
    const int textHeight = ExpectedTextHeight(-fontHeight);
    ASSERT_EQ(Platform::TextHeightOf(Platform::FontRequestOf(*form->GetFont())), textHeight);
    if (PixelsPerInch == 96) {
        ASSERT_EQ(textHeight, 13) << "nothing is scaled";
    }
    if (PixelsPerInch == 120 && textHeight == 16) {
        // The case worked out by hand.
        ASSERT_EQ(fontHeight, -14);
        EXPECT_EQ(ScaledButton(), (Placement{463, 295, 129, 51}));
        EXPECT_EQ(ScaledMemo(), (Placement{384, 0, 257, 218}));
    }

    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_EQ(PlacementOf(*form->BitBtn1), ScaledButton());
    EXPECT_EQ(PlacementOf(*form->Memo1), ScaledMemo());
    EXPECT_EQ(form->BitBtn1->GetLeft(), ScaledButton().x);
    EXPECT_EQ(form->Memo1->GetWidth(), ScaledMemo().width);

    // The pane was scaled like the others, and then took the extent that the browser control
    // reports once it has its stored state (ThePaneTakesTheStoredExtent).
    SIZEL extent{};
    ASSERT_EQ(form->WebBrowser1->GetOleObject()->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    const Placement pane{0, 0, Platform::HimetricToPixels(extent.cx, PixelsPerInch),
                         Platform::HimetricToPixels(extent.cy, PixelsPerInch)};
    EXPECT_EQ(PlacementOf(*form->WebBrowser1), pane);
    EXPECT_EQ(form->WebBrowser1->GetWidth(), pane.width);

    EXPECT_EQ(FrameOf(*form), (Placement{192, 107, 544, 375}));
    // From 120 pixels per inch on the scaled controls outgrow the stored window; at 96 they
    // fit it unless the system's frame leaves less room (HasRoomForTheStoredControls).
    const bool outgrown = PixelsPerInch > 96 || !HasRoomForTheStoredControls(*form);
    EXPECT_EQ(BarsOf(*form).horizontal, outgrown);
    EXPECT_EQ(BarsOf(*form).vertical, outgrown);
    if (!outgrown) {
        EXPECT_GE(form->GetClientWidth(), 521);
        EXPECT_GE(form->GetClientHeight(), 345);
    }

    // The controls draw their text in the form's font at its new size.
    EXPECT_EQ(FontPixelsOf(*form->Memo1), -fontHeight);
}

TEST_F(Scaling, TheEnginesViewFillsThePane) {
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    const std::optional<Placement> view = EngineViewPlacement(*form->WebBrowser1);
    if (!view) {
        GTEST_SKIP() << "the " << ToolkitName() << " backend's browser control draws in a "
                     << "window of its own making, which the tests can't look into";
    }
    EXPECT_EQ(*view, PlacementOf(*form->WebBrowser1));
}

// The browser control reads its extent from its stored state, the stored 7938 x 9128
// HIMETRIC, whatever it was told before; the pane takes it at the first showing.
TEST_F(Scaling, ThePaneTakesTheStoredExtent) {
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    SIZEL extent{};
    ASSERT_EQ(form->WebBrowser1->GetOleObject()->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    if (UnderWine() && (extent.cx != 7938 || extent.cy != 9128)) {
        GTEST_SKIP() << "Wine's browser control keeps the extent it was last told ("
                     << extent.cx << " x " << extent.cy << ") and reads none from its stored "
                     << "state";
    }
    EXPECT_EQ(extent.cx, 7938);
    EXPECT_EQ(extent.cy, 9128);
    EXPECT_EQ(PlacementOf(*form->WebBrowser1),
              (Placement{0, 0, Platform::HimetricToPixels(7938, PixelsPerInch),
                         Platform::HimetricToPixels(9128, PixelsPerInch)}));
}

// A client size, relative to the area the controls cover (E) and the scroll bars' thickness
// (T), and which bars must show at it.
struct ScrollCase {
    const char* name;
    int widthOverExtent;  // in pixels beyond E's width; T stands for one bar's thickness
    bool widthPlusBar;    // add T to the width
    int heightOverExtent; // likewise for the height
    bool heightPlusBar;
    bool horizontal;
    bool vertical;
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.name;
}

class ScrollBars : public VclRealBrowserTest,
                   public testing::WithParamInterface<std::vector<ScrollCase>> {};

TEST_P(ScrollBars, ShowExactlyWhileTheClientAreaIsSmallerThanTheControls) {
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    const Placement pane = PlacementOf(*form->WebBrowser1);
    const int extentWidth = ScaledMemo().x + ScaledMemo().width;
    const int extentHeight = std::max(ScaledButton().y + ScaledButton().height, pane.height);
    const int thickness = BarsOf(*form).thickness;
    ASSERT_GT(thickness, 0);

    for (const ScrollCase& c : GetParam()) {
        SCOPED_TRACE(c.name);
        const int width = extentWidth + c.widthOverExtent + (c.widthPlusBar ? thickness : 0);
        const int height = extentHeight + c.heightOverExtent + (c.heightPlusBar ? thickness : 0);
        ASSERT_TRUE(ResizeClientAndWait(*form, width, height));
        EXPECT_TRUE(RunUntil([&] {
            return BarsOf(*form).horizontal == c.horizontal && BarsOf(*form).vertical == c.vertical;
        })) << "at "
            << width << "x" << height << ": horizontal " << BarsOf(*form).horizontal
            << ", vertical " << BarsOf(*form).vertical;
        // The scroll bars take their room from the client area.
        EXPECT_EQ(form->GetClientWidth(), width - (c.vertical ? thickness : 0));
        EXPECT_EQ(form->GetClientHeight(), height - (c.horizontal ? thickness : 0));
        // Resizing never moves or resizes a control; nothing has been scrolled.
        EXPECT_EQ(form->BitBtn1->GetLeft(), ScaledButton().x);
        EXPECT_EQ(form->Memo1->GetWidth(), ScaledMemo().width);
        EXPECT_EQ(PlacementOf(*form->BitBtn1), ScaledButton());
        EXPECT_EQ(PlacementOf(*form->Memo1), ScaledMemo());
        EXPECT_EQ(PlacementOf(*form->WebBrowser1), pane);
    }
}

INSTANTIATE_TEST_SUITE_P(Resizing, ScrollBars,
                         testing::Values(std::vector<ScrollCase>{
                             {"exactly the controls' area", 0, false, 0, false, false, false},
                             {"one pixel too narrow", -1, false, 0, true, true, false},
                             {"one pixel too low", 0, true, -1, false, false, true},
                             {"too narrow, and the bar makes it too low", -1, false, 0, false, true,
                              true},
                             {"smaller both ways", -120, false, -60, false, true, true},
                             {"larger again", 150, false, 100, false, false, false}}));

// Scrolling moves every control by the offset, the browser's view with its pane, and stops at
// the end of the controls' area.
TEST_F(Scaling, ScrollingMovesTheControlsByTheOffset) {
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    const Placement pane = PlacementOf(*form->WebBrowser1);
    ASSERT_TRUE(ResizeClientAndWait(*form, 400, 300));
    const int extentWidth = ScaledMemo().x + ScaledMemo().width;
    const int extentHeight = std::max(ScaledButton().y + ScaledButton().height, pane.height);
    const int farX = extentWidth - form->GetClientWidth();
    const int farY = extentHeight - form->GetClientHeight();
    ASSERT_GT(farX, 0);
    ASSERT_GT(farY, 0);

    struct Offset {
        int x;
        int y;
        int expectedX;
        int expectedY;
    };
    for (const Offset& o : {Offset{25, 10, 25, 10}, Offset{30000, 30000, farX, farY},
                            Offset{0, 7, 0, 7}, Offset{0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "scrolled to " << o.x << "," << o.y);
        ScrollClientTo(*form, o.x, o.y);
        EXPECT_EQ(BarsOf(*form).x, o.expectedX);
        EXPECT_EQ(BarsOf(*form).y, o.expectedY);
        const auto at = [&](const Placement& placement) {
            return Moved(placement, o.expectedX, o.expectedY);
        };
        EXPECT_TRUE(RunUntil([&] {
            const std::optional<Placement> view = EngineViewPlacement(*form->WebBrowser1);
            return PlacementOf(*form->BitBtn1) == at(ScaledButton()) &&
                   PlacementOf(*form->Memo1) == at(ScaledMemo()) &&
                   PlacementOf(*form->WebBrowser1) == at(pane) && (!view || *view == at(pane));
        })) << "button "
            << PlacementOf(*form->BitBtn1) << ", pane " << PlacementOf(*form->WebBrowser1);
        // The controls keep their own bounds; only where they show moves.
        EXPECT_EQ(form->BitBtn1->GetLeft(), ScaledButton().x);
        EXPECT_EQ(form->BitBtn1->GetTop(), ScaledButton().y);
    }

    // Made large enough again, the window shows everything from the origin.
    ScrollClientTo(*form, farX, farY);
    ASSERT_TRUE(ResizeClientAndWait(*form, extentWidth + 10, extentHeight + 10));
    EXPECT_TRUE(RunUntil([&] {
        return BarsOf(*form).x == 0 && BarsOf(*form).y == 0 &&
               PlacementOf(*form->BitBtn1) == ScaledButton();
    }));
}

// The mouse wheel over the form scrolls it, down and back up.
TEST_F(Scaling, TheWheelOverTheFormScrollsIt) {
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    ASSERT_TRUE(ResizeClientAndWait(*form, 400, 300));
    const auto button = [&] { return PlacementOf(*form->BitBtn1); };
    TurnWheel(*form, WheelTurn::Down);
    EXPECT_TRUE(RunUntil([&] { return button().y < ScaledButton().y; })) << button();
    EXPECT_EQ(button().x, ScaledButton().x);
    EXPECT_GT(button().y, 0) << "one notch scrolls less than the view";
    TurnWheel(*form, WheelTurn::Right);
    EXPECT_TRUE(RunUntil([&] { return button().x < ScaledButton().x; })) << button();
    TurnWheel(*form, WheelTurn::Up);
    TurnWheel(*form, WheelTurn::Up);
    TurnWheel(*form, WheelTurn::Up);
    EXPECT_TRUE(RunUntil([&] { return button().y == ScaledButton().y; })) << button();
}

} // namespace
} // namespace ComponentTests
