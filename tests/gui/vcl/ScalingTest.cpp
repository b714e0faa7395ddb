// The stored layout on a desktop of a given resolution (SCREEN_PIXELS_PER_INCH, set as the
// Xft.dpi resource the way a desktop sets it), with the real browser control: the font
// follows the pixels per inch, the controls' edges follow the font's text height, the window
// keeps its stored place and size, and the form's scroll bars show exactly while the client
// area is smaller than what the controls cover.
#include "VclTestSupport.h"

#include "glibptr/GLibPtr.h"

#include <gtkmm/stylecontext.h>

#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/ScrollingClient.h"
#include <ostream>

namespace GuiTests {
namespace {

constexpr int PixelsPerInch = SCREEN_PIXELS_PER_INCH;
constexpr int StoredTextHeight = 13;

// DejaVu Sans, which stands in for MS Sans Serif, has an ascent plus descent of 1.164 em:
// 11 px give 12.8, 14 px give 16.3, 17 px give 19.8 pixels.
int ExpectedTextHeight(int fontPixels) {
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

bool Shown(Gtk::Scrollbar& bar) {
    return bar.get_mapped() && bar.get_child_visible();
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
    if (PixelsPerInch == 120) {
        // The case worked out by hand.
        ASSERT_EQ(fontHeight, -14);
        ASSERT_EQ(textHeight, 16);
        EXPECT_EQ(ScaledButton(), (Placement{463, 295, 129, 51}));
        EXPECT_EQ(ScaledMemo(), (Placement{384, 0, 257, 218}));
    }

    ShowAndWait(*form);
    EXPECT_EQ(PlacementOf(Platform::GtkWidgetOf(*form->BitBtn1)), ScaledButton());
    EXPECT_EQ(PlacementOf(Platform::GtkWidgetOf(*form->Memo1)), ScaledMemo());
    EXPECT_EQ(form->BitBtn1->GetLeft(), ScaledButton().x);
    EXPECT_EQ(form->Memo1->GetWidth(), ScaledMemo().width);

    // The pane was scaled like the others, and then took the extent that the browser control
    // reports once it has its stored state: the stored 7938 x 9128 HIMETRIC.
    SIZEL extent{};
    ASSERT_EQ(form->WebBrowser1->GetOleObject()->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
    EXPECT_EQ(extent.cx, 7938);
    EXPECT_EQ(extent.cy, 9128);
    const Placement pane{0, 0, MulDiv(extent.cx, PixelsPerInch, 2540),
                         MulDiv(extent.cy, PixelsPerInch, 2540)};
    EXPECT_EQ(PlacementOf(Platform::GtkWidgetOf(*form->WebBrowser1)), pane);
    EXPECT_EQ(form->WebBrowser1->GetWidth(), pane.width);
    // The engine's view fills the pane, at the pane's own place.
    WebKitWebView* view = ViewOf(*form);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(PlacementOf(*Glib::wrap(GTK_WIDGET(view))), pane);

    const Gdk::Rectangle frame = FrameOf(Platform::GtkWindowOf(*form));
    EXPECT_EQ(frame.get_x(), 192);
    EXPECT_EQ(frame.get_y(), 107);
    EXPECT_EQ(frame.get_width(), 544);
    EXPECT_EQ(frame.get_height(), 375);
    // Only from 120 pixels per inch on do the scaled controls outgrow the stored window.
    const bool outgrown = PixelsPerInch > 96;
    EXPECT_EQ(Shown(Platform::ClientAreaOf(*form).GetHorizontalBar()), outgrown);
    EXPECT_EQ(Shown(Platform::ClientAreaOf(*form).GetVerticalBar()), outgrown);
    // The scroll bars' range is the area the controls cover, or the client area if larger.
    EXPECT_EQ(Platform::ClientAreaOf(*form).GetHorizontalBar().get_adjustment()->get_upper(),
              std::max(form->GetClientWidth(), ScaledMemo().x + ScaledMemo().width));
    EXPECT_EQ(
        Platform::ClientAreaOf(*form).GetVerticalBar().get_adjustment()->get_upper(),
        std::max({form->GetClientHeight(), pane.height, ScaledButton().y + ScaledButton().height}));
    if (!outgrown) {
        EXPECT_EQ(form->GetClientWidth(), 544);
        EXPECT_EQ(form->GetClientHeight(), 375);
    }

    // The controls draw their text in the form's font at its new size.
    const Pango::FontDescription font =
        Platform::GtkTextViewOf(*form->Memo1).get_style_context()->get_font();
    EXPECT_EQ(font.get_family(), "MS Sans Serif");
    // A size in points counts at the desktop's resolution.
    const double resolution = Platform::GtkWindowOf(*form).get_screen()->get_resolution();
    EXPECT_NEAR(resolution, PixelsPerInch, 0.01);
    const double pixels = font.get_size() / double(Pango::SCALE) *
                          (font.get_size_is_absolute() ? 1.0 : resolution / 72.0);
    EXPECT_NEAR(pixels, -fontHeight, 0.01);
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
    ShowAndWait(*form);
    const Placement pane = PlacementOf(Platform::GtkWidgetOf(*form->WebBrowser1));
    const int extentWidth = ScaledMemo().x + ScaledMemo().width;
    const int extentHeight = std::max(ScaledButton().y + ScaledButton().height, pane.height);
    int thickness = 0;
    int natural = 0;
    Platform::ClientAreaOf(*form).GetVerticalBar().get_preferred_width(thickness, natural);
    ASSERT_GT(thickness, 0);

    for (const ScrollCase& c : GetParam()) {
        SCOPED_TRACE(c.name);
        const int width = extentWidth + c.widthOverExtent + (c.widthPlusBar ? thickness : 0);
        const int height = extentHeight + c.heightOverExtent + (c.heightPlusBar ? thickness : 0);
        ASSERT_TRUE(ResizeAndWait(Platform::GtkWindowOf(*form), width, height));
        EXPECT_TRUE(RunUntil([&] {
            return Shown(Platform::ClientAreaOf(*form).GetHorizontalBar()) == c.horizontal &&
                   Shown(Platform::ClientAreaOf(*form).GetVerticalBar()) == c.vertical;
        })) << "at "
            << width << "x" << height << ": horizontal "
            << Shown(Platform::ClientAreaOf(*form).GetHorizontalBar()) << ", vertical "
            << Shown(Platform::ClientAreaOf(*form).GetVerticalBar());
        // The scroll bars take their room from the client area.
        EXPECT_EQ(form->GetClientWidth(), width - (c.vertical ? thickness : 0));
        EXPECT_EQ(form->GetClientHeight(), height - (c.horizontal ? thickness : 0));
        // Resizing never moves or resizes a control; nothing has been scrolled.
        EXPECT_EQ(form->BitBtn1->GetLeft(), ScaledButton().x);
        EXPECT_EQ(form->Memo1->GetWidth(), ScaledMemo().width);
        EXPECT_EQ(PlacementOf(Platform::GtkWidgetOf(*form->BitBtn1)), ScaledButton());
        EXPECT_EQ(PlacementOf(Platform::GtkWidgetOf(*form->Memo1)), ScaledMemo());
        EXPECT_EQ(PlacementOf(Platform::GtkWidgetOf(*form->WebBrowser1)), pane);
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
    ShowAndWait(*form);
    const Placement pane = PlacementOf(Platform::GtkWidgetOf(*form->WebBrowser1));
    ASSERT_TRUE(ResizeAndWait(Platform::GtkWindowOf(*form), 400, 300));
    Platform::ScrollingClient& client = Platform::ClientAreaOf(*form);
    const int extentWidth = ScaledMemo().x + ScaledMemo().width;
    const int extentHeight = std::max(ScaledButton().y + ScaledButton().height, pane.height);
    const int farX = extentWidth - form->GetClientWidth();
    const int farY = extentHeight - form->GetClientHeight();
    ASSERT_GT(farX, 0);
    ASSERT_GT(farY, 0);
    WebKitWebView* view = ViewOf(*form);
    ASSERT_NE(view, nullptr);

    struct Offset {
        int x;
        int y;
        int expectedX;
        int expectedY;
    };
    for (const Offset& o : {Offset{25, 10, 25, 10}, Offset{100000, 100000, farX, farY},
                            Offset{-5, 7, 0, 7}, Offset{0, 0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "scrolled to " << o.x << "," << o.y);
        client.ScrollTo(o.x, o.y);
        EXPECT_EQ(client.GetScrollX(), o.expectedX);
        EXPECT_EQ(client.GetScrollY(), o.expectedY);
        EXPECT_EQ(Platform::ClientAreaOf(*form).GetHorizontalBar().get_value(), o.expectedX);
        EXPECT_EQ(Platform::ClientAreaOf(*form).GetVerticalBar().get_value(), o.expectedY);
        const auto at = [&](const Placement& placement) {
            return Moved(placement, o.expectedX, o.expectedY);
        };
        EXPECT_TRUE(RunUntil([&] {
            return PlacementOf(Platform::GtkWidgetOf(*form->BitBtn1)) == at(ScaledButton()) &&
                   PlacementOf(Platform::GtkWidgetOf(*form->Memo1)) == at(ScaledMemo()) &&
                   PlacementOf(Platform::GtkWidgetOf(*form->WebBrowser1)) == at(pane) &&
                   PlacementOf(*Glib::wrap(GTK_WIDGET(view))) == at(pane);
        })) << "button "
            << PlacementOf(Platform::GtkWidgetOf(*form->BitBtn1)) << ", pane "
            << PlacementOf(Platform::GtkWidgetOf(*form->WebBrowser1)) << ", view "
            << PlacementOf(*Glib::wrap(GTK_WIDGET(view)));
        // The controls keep their own bounds; only where they show moves.
        EXPECT_EQ(form->BitBtn1->GetLeft(), ScaledButton().x);
        EXPECT_EQ(form->BitBtn1->GetTop(), ScaledButton().y);
    }

    // Made large enough again, the window shows everything from the origin.
    client.ScrollTo(farX, farY);
    ASSERT_TRUE(ResizeAndWait(Platform::GtkWindowOf(*form), extentWidth + 10, extentHeight + 10));
    EXPECT_TRUE(RunUntil([&] {
        return client.GetScrollX() == 0 && client.GetScrollY() == 0 &&
               PlacementOf(Platform::GtkWidgetOf(*form->BitBtn1)) == ScaledButton();
    }));
}

// The mouse wheel over the form scrolls it, down and back up.
TEST_F(Scaling, TheWheelOverTheFormScrollsIt) {
    TForm1* form = CreateMainForm();
    ShowAndWait(*form);
    ASSERT_TRUE(ResizeAndWait(Platform::GtkWindowOf(*form), 400, 300));
    Platform::ScrollingClient& client = Platform::ClientAreaOf(*form);
    const auto wheel = [&](GdkScrollDirection direction) {
        GdkWindow* target = Platform::ClientAreaOf(*form).GetPlane().get_window()->gobj();
        const Platform::GLibPtr<GdkEvent, gdk_event_free> owned(gdk_event_new(GDK_SCROLL));
        GdkEvent* event = owned.get();
        event->scroll.window = GDK_WINDOW(g_object_ref(target));
        event->scroll.send_event = TRUE;
        event->scroll.direction = direction;
        event->scroll.x = 5;
        event->scroll.y = 5;
        GdkDisplay* display = gdk_window_get_display(target);
        gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
    };
    wheel(GDK_SCROLL_DOWN);
    EXPECT_GT(client.GetScrollY(), 0);
    EXPECT_EQ(client.GetScrollX(), 0);
    wheel(GDK_SCROLL_RIGHT);
    EXPECT_GT(client.GetScrollX(), 0);
    wheel(GDK_SCROLL_UP);
    wheel(GDK_SCROLL_UP);
    wheel(GDK_SCROLL_UP);
    EXPECT_EQ(client.GetScrollY(), 0);
}

} // namespace
} // namespace GuiTests
