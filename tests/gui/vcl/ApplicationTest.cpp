// The application's icon: the program's own, or the theme's when it can't be had.
#include "VclTestSupport.h"

#include "vcl/Toolkit.h"

#include <gdkmm/pixbuf.h>

namespace GuiTests {
namespace {

using ApplicationIcon = VclTest;

TEST_F(ApplicationIcon, TheProgramsIconIsTheDefaultWindowIcon) {
    ASSERT_TRUE(Platform::LoadApplicationIcon("MAINICON"));
    const std::vector<Glib::RefPtr<Gdk::Pixbuf>> icons = Gtk::Window::get_default_icon_list();
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0]->get_width(), 32);
    EXPECT_EQ(icons[0]->get_height(), 32);
    ASSERT_TRUE(icons[0]->get_has_alpha());
    const guint8* pixels = icons[0]->get_pixels();
    EXPECT_EQ(pixels[3], 0) << "the mask leaves the top left corner clear";
    // The middle of the page is opaque white.
    const guint8* middle = pixels + 20 * icons[0]->get_rowstride() + 7 * 4;
    EXPECT_EQ(middle[0], 0xFF);
    EXPECT_EQ(middle[3], 0xFF);
}

TEST_F(ApplicationIcon, TheThemesIconStandsInForAMissingOrUnreadableOne) {
    for (const char* name : {"NOSUCHICON", "NOTANICON"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Platform::LoadApplicationIcon("MAINICON"));
        EXPECT_FALSE(Platform::LoadApplicationIcon(name));
        EXPECT_TRUE(Gtk::Window::get_default_icon_list().empty());
        EXPECT_STREQ(gtk_window_get_default_icon_name(), "application-x-executable");
    }
}

} // namespace
} // namespace GuiTests
