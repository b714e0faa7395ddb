// The stored layout on a screen of another resolution (SCREEN_PIXELS_PER_INCH): the font
// follows the pixels per inch, the controls' edges follow the font's text height, and the
// window keeps its stored place and size.
#include "VclTestSupport.h"

#include <gtkmm/stylecontext.h>

namespace GuiTests {
namespace {

constexpr int PixelsPerInch = SCREEN_PIXELS_PER_INCH;
constexpr int StoredTextHeight = 13;

// DejaVu Sans, which stands in for MS Sans Serif, has an ascent plus descent of 1.164 em:
// 11 px give 12.8, 14 px give 16.3, 17 px give 19.8 pixels.
int ExpectedTextHeight(int fontPixels) {
    return static_cast<int>(fontPixels * 1.1641 + 0.5);
}

Placement Scaled(int left, int top, int width, int height, int textHeight) {
    const int l = MulDiv(left, textHeight, StoredTextHeight);
    const int t = MulDiv(top, textHeight, StoredTextHeight);
    const int r = MulDiv(left + width, textHeight, StoredTextHeight);
    const int b = MulDiv(top + height, textHeight, StoredTextHeight);
    return {l, t, r - l, b - t};
}

using Scaling = VclTest;

TEST_F(Scaling, ControlsFollowTheFontAndTheWindowKeepsItsPlace) {
    ASSERT_EQ(Platform::ScreenPixelsPerInch(), PixelsPerInch);
    TForm1* form = CreateMainForm();
    const int fontHeight = MulDiv(-11, PixelsPerInch, 96);
    EXPECT_EQ(form->GetFont()->GetHeight(), fontHeight);
    EXPECT_EQ(form->GetPixelsPerInch(), PixelsPerInch);
    const int textHeight = ExpectedTextHeight(-fontHeight);
    ASSERT_EQ(Platform::TextHeightOf("MS Sans Serif", fontHeight), textHeight);
    if (PixelsPerInch == 120) {
        // The case worked out by hand.
        ASSERT_EQ(textHeight, 16);
        EXPECT_EQ(Scaled(376, 240, 105, 41, textHeight), (Placement{463, 295, 129, 51}));
        EXPECT_EQ(Scaled(312, 0, 209, 177, textHeight), (Placement{384, 0, 257, 218}));
    }

    ShowAndWait(*form);
    const Placement pane = Scaled(0, 0, 300, 345, textHeight);
    const Placement button = Scaled(376, 240, 105, 41, textHeight);
    const Placement memo = Scaled(312, 0, 209, 177, textHeight);
    EXPECT_EQ(PlacementOf(*form->WebBrowser1->GetWidget()), pane);
    EXPECT_EQ(PlacementOf(*form->BitBtn1->GetWidget()), button);
    EXPECT_EQ(PlacementOf(*form->Memo1->GetWidget()), memo);
    EXPECT_EQ(form->BitBtn1->GetLeft(), button.x);
    EXPECT_EQ(form->Memo1->GetWidth(), memo.width);
    // The control object was told the pane's new size in HIMETRIC at this resolution.
    ASSERT_FALSE(fakeLog.extents.empty());
    EXPECT_EQ(fakeLog.extents.back().cx, MulDiv(pane.width, 2540, PixelsPerInch));
    EXPECT_EQ(fakeLog.extents.back().cy, MulDiv(pane.height, 2540, PixelsPerInch));

    const Gdk::Rectangle frame = FrameOf(form->GetWindow());
    EXPECT_EQ(frame.get_x(), 192);
    EXPECT_EQ(frame.get_y(), 107);
    EXPECT_EQ(frame.get_width(), 544);
    EXPECT_EQ(frame.get_height(), 375);

    // The controls draw their text in the form's font at its new size.
    const Pango::FontDescription font = form->Memo1->GetTextView().get_style_context()->get_font();
    EXPECT_EQ(font.get_family(), "MS Sans Serif");
    const double pixels =
        font.get_size() / double(Pango::SCALE) * (font.get_size_is_absolute() ? 1.0 : 96.0 / 72.0);
    EXPECT_NEAR(pixels, -fontHeight, 0.01);
}

} // namespace
} // namespace GuiTests
