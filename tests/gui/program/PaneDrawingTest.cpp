// What the user sees of the pane while the window scrolls its controls, on a desktop of a
// given resolution (SCREEN_PIXELS_PER_INCH, the Xft.dpi resource): screenshots from the X
// server show the clock page's top-left at the pane's top-left at every scroll offset, and a
// real click where the "on" switch is drawn starts the clock.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "PaneTesting.h"
#include "vcl/components/Screen.h"
#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/ScrollingClient.h"

#include <gdkmm/pixbuf.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;
using GuiTests::Placement;
using GuiTests::PlacementOf;

constexpr int PixelsPerInch = SCREEN_PIXELS_PER_INCH;
// The page's body margin, in the page's own pixels: where the text field's border starts.
constexpr int BodyMargin = 8;
constexpr int MarginSlack = 2;
// The engine draws pages larger on a desktop of more pixels per inch: screen pixels per page
// pixel, measured once the page is there.
double pageScale = 1.0;

// A screenshot of the window's client area, as the X server holds it.
class Shot {
public:
    Shot() {
        Glib::RefPtr<Gdk::Window> window = Platform::GtkWindowOf(*Form1).get_window();
        pixbuf_ = Gdk::Pixbuf::create(window, 0, 0, window->get_width(), window->get_height());
    }
    int Width() const { return pixbuf_->get_width(); }
    int Height() const { return pixbuf_->get_height(); }
    const guint8* At(int x, int y) const {
        return pixbuf_->get_pixels() + y * pixbuf_->get_rowstride() + x * pixbuf_->get_n_channels();
    }
    bool White(int x, int y) const {
        const guint8* p = At(x, y);
        return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
    }
    // Into PANE_SCREENSHOTS, when that is set, named after the resolution and the test.
    void Save(const std::string& name) const {
        const char* directory = std::getenv("PANE_SCREENSHOTS");
        if (directory != nullptr) {
            std::string file = std::to_string(PixelsPerInch) + "dpi-" +
                               testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                               name;
            std::replace_if(
                file.begin(), file.end(), [](char c) { return c == '/' || c == ' '; }, '-');
            pixbuf_->save(std::string(directory) + "/" + file + ".png", "png");
        }
    }

private:
    Glib::RefPtr<Gdk::Pixbuf> pixbuf_;
};

// Where the pane and the client area are in the window: the pane's top-left moves with the
// scroll offset, and only what lies within the client area (the plane) shows.
struct Geometry {
    Placement pane;
    Placement view;
};

Geometry CurrentGeometry() {
    return {PlacementOf(Platform::GtkWidgetOf(*Form1->WebBrowser1)),
            PlacementOf(Platform::ClientAreaOf(*Form1).GetPlane())};
}

bool Inside(const Placement& area, int x, int y) {
    return x >= area.x && y >= area.y && x < area.x + area.width && y < area.y + area.height;
}

// The first row and column, in pane coordinates, at which the page draws anything but white
// near the pane's top-left corner: the text field's border. Only the part of the pane that
// shows is looked at.
struct Corner {
    int x = -1;
    int y = -1;
};

Corner FirstInk(const Shot& shot, const Geometry& g) {
    Corner corner;
    for (int py = 0; py < 40; ++py) {
        for (int px = 0; px < 60; ++px) {
            const int x = g.pane.x + px;
            const int y = g.pane.y + py;
            if (!Inside(g.view, x, y) || x >= shot.Width() || y >= shot.Height() ||
                shot.White(x, y)) {
                continue;
            }
            corner.x = corner.x < 0 ? px : std::min(corner.x, px);
            corner.y = corner.y < 0 ? py : std::min(corner.y, py);
        }
    }
    return corner;
}

bool FieldAtTheMargin(const Corner& c) {
    const int margin = static_cast<int>(std::lround(BodyMargin * pageScale));
    return std::abs(c.x - margin) <= MarginSlack && std::abs(c.y - margin) <= MarginSlack;
}

// Compares the part of the pane that shows in both screenshots, pixel by pixel in pane
// coordinates: the page must look the same wherever the pane has been scrolled to. Answers
// the share of differing pixels, or 1 when they share too little to compare.
double PaneDifference(const Shot& a, const Geometry& ga, const Shot& b, const Geometry& gb) {
    long compared = 0;
    long differing = 0;
    for (int py = 0; py < ga.pane.height; ++py) {
        for (int px = 0; px < ga.pane.width; ++px) {
            const int ax = ga.pane.x + px;
            const int ay = ga.pane.y + py;
            const int bx = gb.pane.x + px;
            const int by = gb.pane.y + py;
            if (!Inside(ga.view, ax, ay) || !Inside(gb.view, bx, by)) {
                continue;
            }
            ++compared;
            const guint8* pa = a.At(ax, ay);
            const guint8* pb = b.At(bx, by);
            for (int channel = 0; channel < 3; ++channel) {
                if (std::abs(pa[channel] - pb[channel]) > 40) {
                    ++differing;
                    break;
                }
            }
        }
    }
    return compared < 2000 ? 1.0 : double(differing) / double(compared);
}

struct SizeCase {
    const char* name;
    // When the window is made smaller than the controls' area: never, before the clicks that
    // load the page, or once the page is there.
    enum { Never, BeforeThePage, AfterThePage } smaller;
    friend std::ostream& operator<<(std::ostream& out, const SizeCase& c) { return out << c.name; }
};

class PaneDrawing : public WithRealBrowser, public testing::WithParamInterface<SizeCase> {
protected:
    void SetUp() override {
        WithRealBrowser::SetUp();
        ASSERT_EQ(Platform::ScreenPixelsPerInch(), PixelsPerInch);
        if (GetParam().smaller == SizeCase::BeforeThePage) {
            MakeSmaller();
        }
        // The first click starts the pane's first navigation; the second loads the page.
        ClickUntilThereIsADocument();
        ClickButton();
        ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.clock ? 'ready' : ''", "ready"));
        if (GetParam().smaller == SizeCase::AfterThePage) {
            MakeSmaller();
        }
        const std::string pageWidth =
            GuiTests::EvaluateScript(View(), "String(window.innerWidth)").value_or("0");
        ASSERT_GT(std::stoi(pageWidth), 0);
        pageScale =
            double(gtk_widget_get_allocated_width(GTK_WIDGET(View()))) / std::stoi(pageWidth);
        ASSERT_NEAR(pageScale, PixelsPerInch / 96.0, 0.02) << "the page's own pixels per inch";
    }

    static void MakeSmaller() {
        // Narrower than the controls by far, and lower by little, so that even scrolled
        // to the far end the page's first lines still show.
        const Placement pane = PlacementOf(Platform::GtkWidgetOf(*Form1->WebBrowser1));
        int thickness = 0;
        int natural = 0;
        Platform::ClientAreaOf(*Form1).GetHorizontalBar().get_preferred_height(thickness, natural);
        ASSERT_TRUE(GuiTests::ResizeAndWait(Platform::GtkWindowOf(*Form1), pane.width + 120,
                                            pane.height - 12 + thickness));
    }

    static void ScrollTo(int x, int y) {
        Platform::ClientAreaOf(*Form1).ScrollTo(x, y);
        ASSERT_TRUE(GuiTests::RunUntil([&] {
            const Placement pane = PlacementOf(Platform::GtkWidgetOf(*Form1->WebBrowser1));
            const Placement view = PlacementOf(*Glib::wrap(GTK_WIDGET(View())));
            return pane.x == -Platform::ClientAreaOf(*Form1).GetScrollX() &&
                   pane.y == -Platform::ClientAreaOf(*Form1).GetScrollY() && view == pane;
        }));
    }
    static int FarX() {
        return Platform::ClientAreaOf(*Form1).GetHorizontalBar().get_adjustment()->get_upper() -
               Form1->GetClientWidth();
    }
    static int FarY() {
        return Platform::ClientAreaOf(*Form1).GetVerticalBar().get_adjustment()->get_upper() -
               Form1->GetClientHeight();
    }

    // Waits until a screenshot shows the field's border at the body margin from the pane's
    // on-screen top-left.
    static void ExpectFieldAtTheTopLeft(const std::string& when) {
        Corner corner;
        std::optional<Shot> last;
        const bool drawn = GuiTests::RunUntil(
            [&] {
                last.emplace();
                corner = FirstInk(*last, CurrentGeometry());
                return FieldAtTheMargin(corner);
            },
            15s);
        if (!drawn) {
            last->Save(when);
        }
        EXPECT_TRUE(drawn) << when << ": the first ink is at (" << corner.x << "," << corner.y
                           << ") of the pane, scrolled to "
                           << Platform::ClientAreaOf(*Form1).GetScrollX() << ","
                           << Platform::ClientAreaOf(*Form1).GetScrollY();
    }

    // Waits until the pane's visible part matches the reference pixel by pixel.
    static void ExpectSamePage(const Shot& reference, const Geometry& at, const std::string& when) {
        double difference = 1;
        std::optional<Shot> last;
        const bool same = GuiTests::RunUntil(
            [&] {
                last.emplace();
                difference = PaneDifference(reference, at, *last, CurrentGeometry());
                return difference < 0.005;
            },
            15s);
        if (!same) {
            last->Save(when);
        }
        EXPECT_TRUE(same) << when << ": " << difference * 100
                          << "% of the pane's pixels differ from where the page was drawn "
                             "unscrolled, scrolled to "
                          << Platform::ClientAreaOf(*Form1).GetScrollX() << ","
                          << Platform::ClientAreaOf(*Form1).GetScrollY();
    }
};

TEST_P(PaneDrawing, ThePageSitsAtThePanesTopLeftAtEveryScrollOffset) {
    ASSERT_GT(FarX(), 5) << "the controls fit across, so the window would not scroll";
    ASSERT_GT(FarY(), 5) << "the controls fit down, so the window would not scroll";
    ExpectFieldAtTheTopLeft("unscrolled");
    const Shot reference;
    const Geometry unscrolled = CurrentGeometry();
    reference.Save("reference");

    ScrollTo(5, 5);
    ExpectFieldAtTheTopLeft("scrolled a little");
    ExpectSamePage(reference, unscrolled, "scrolled a little");
    ScrollTo(FarX(), 0);
    ExpectSamePage(reference, unscrolled, "scrolled across to the far end");
    ScrollTo(FarX(), FarY());
    ExpectSamePage(reference, unscrolled, "scrolled both ways to the far end");
    ScrollTo(0, FarY());
    ExpectSamePage(reference, unscrolled, "scrolled back across");
    ScrollTo(0, 0);
    ExpectFieldAtTheTopLeft("scrolled back");
    ExpectSamePage(reference, unscrolled, "scrolled back");
}

// A click through the X server, as the user's mouse makes it, at a point of the window.
void ClickAt(int x, int y) {
    ClickWidgetAt(GTK_WIDGET(Platform::GtkWindowOf(*Form1).gobj()), x, y);
}

TEST_P(PaneDrawing, AClickWhereTheOnSwitchIsDrawnStartsTheClockWhileScrolled) {
    const std::string rect =
        GuiTests::EvaluateScript(View(), "var r = document.clock.rad[1].getBoundingClientRect(); "
                                         "Math.round(r.left + r.width / 2) + ',' + "
                                         "Math.round(r.top + r.height / 2)")
            .value_or("");
    const std::size_t comma = rect.find(',');
    ASSERT_NE(comma, std::string::npos) << rect;
    const int switchX = static_cast<int>(std::lround(std::stoi(rect.substr(0, comma)) * pageScale));
    const int switchY =
        static_cast<int>(std::lround(std::stoi(rect.substr(comma + 1)) * pageScale));
    ExpectFieldAtTheTopLeft("unscrolled");
    const Shot reference;
    const Geometry unscrolled = CurrentGeometry();

    // Scrolled as far as the switch still shows, so the click lands where the page was drawn
    // away from where the pane's corner is.
    ScrollTo(std::min(FarX(), switchX - 6), std::min(FarY(), switchY - 6));
    ASSERT_GT(Platform::ClientAreaOf(*Form1).GetScrollX(), 0) << "the window did not scroll";
    ASSERT_GT(Platform::ClientAreaOf(*Form1).GetScrollY(), 0) << "the window did not scroll";
    ExpectSamePage(reference, unscrolled, "scrolled to the switch");
    const Geometry g = CurrentGeometry();
    ClickAt(g.pane.x + switchX, g.pane.y + switchY);
    EXPECT_TRUE(GuiTests::WaitForScript(View(), "String(enabled)", "1", 10s))
        << "the click missed the switch";
    // The first tick, a second later, writes the time into the field.
    EXPECT_TRUE(GuiTests::WaitForScript(View(), "document.clock.disp.value ? 'ticked' : ''",
                                        "ticked", 10s));
}

// At its stored size the window scrolls only where the desktop's resolution makes the controls
// larger than at 96 pixels per inch; where nothing scrolls, every offset would be compared with
// itself.
std::vector<SizeCase> SizesThatScroll() {
    std::vector<SizeCase> sizes{{"SmallerBeforeThePage", SizeCase::BeforeThePage},
                                {"SmallerAfterThePage", SizeCase::AfterThePage}};
    if (PixelsPerInch > 96) {
        sizes.insert(sizes.begin(), {"StoredSize", SizeCase::Never});
    }
    return sizes;
}

INSTANTIATE_TEST_SUITE_P(Sizes, PaneDrawing, testing::ValuesIn(SizesThatScroll()),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace ProgramTests
