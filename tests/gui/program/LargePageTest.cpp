// A paste of 100 MB into the memo renders, and the window works on afterwards. The paste alone
// takes the toolkit a couple of minutes through the X selection, and the engine gigabytes for
// the page, so this test runs alone.
#include "ProgramFixture.h"

#include "PageScript.h"

#include "vcl/gtk/GtkControl.h"
#include <gtkmm/clipboard.h>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

class LargePaste : public WithRealBrowser {};

TEST_F(LargePaste, HundredMegabytesPastedIntoTheMemoRenderAndTheNextClickWorks) {
    ClickUntilThereIsADocument();
    std::string page = "<html><body>\n";
    const std::string line = "<p>0123456789 abcdefghijklmnopqrstuvwxyz 0123456789 abcdef</p>\n";
    while (page.size() < 100u * 1024 * 1024) {
        page += line;
    }
    page += "<p id=end>end</p></body></html>";
    Gtk::Clipboard::get()->set_text(page);
    const std::size_t pasted = page.size();
    page.clear();
    page.shrink_to_fit();

    // As a user pastes: everything selected, then Ctrl+V into the memo.
    Platform::GtkTextViewOf(*Form1->Memo1).grab_focus();
    GuiTests::SendKey(Platform::GtkWindowOf(*Form1), GDK_KEY_a, GDK_CONTROL_MASK);
    GuiTests::SendKey(Platform::GtkWindowOf(*Form1), GDK_KEY_v, GDK_CONTROL_MASK);
    ASSERT_TRUE(GuiTests::RunUntil(
        [&] {
            Pump(10ms);
            return Platform::GtkTextViewOf(*Form1->Memo1).get_buffer()->get_char_count() >=
                   static_cast<int>(pasted);
        },
        60s));
    Gtk::Clipboard::get()->clear();

    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("end"), "end", 600s));

    SetMemo("<p id=next>next</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), "next", 120s));
    EXPECT_TRUE(Platform::GtkWindowOf(*Form1).get_visible());
}

} // namespace
} // namespace ProgramTests
