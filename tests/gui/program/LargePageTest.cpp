// Large pages in the memo render, and the window works on afterwards: ten and fifty megabytes
// set as the memo's text, and a hundred pasted into it as a user pastes. The paste alone takes
// the toolkit a couple of minutes through the X selection, and the engine gigabytes for the
// largest pages, so these tests run alone.
#include "ProgramFixture.h"

#include "PageScript.h"

#include "vcl/gtk/GtkControl.h"
#include <gtkmm/clipboard.h>

#include <ostream>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

struct LargePage {
    const char* name;
    std::size_t megabytes;
    enum { SetAsText, Pasted } entered;
    std::chrono::seconds toRender;
    friend std::ostream& operator<<(std::ostream& out, const LargePage& c) { return out << c.name; }
};

// A page of paragraphs, at least the size asked for, with the line breaks given, and a last
// paragraph that shows when the page has been read to its end.
std::string PageOf(std::size_t bytes, const std::string& lineBreak) {
    std::string page = "<html><body>" + lineBreak;
    const std::string line =
        "<p>0123456789 abcdefghijklmnopqrstuvwxyz 0123456789 abcdef</p>" + lineBreak;
    page.reserve(bytes + line.size() + 64);
    while (page.size() < bytes) {
        page += line;
    }
    page += "<p id=end>end</p></body></html>";
    return page;
}

class LargePages : public WithRealBrowser, public testing::WithParamInterface<LargePage> {
protected:
    // As a user pastes: everything in the memo selected, then Ctrl+V.
    static void Paste(std::string page) {
        Gtk::Clipboard::get()->set_text(page);
        const std::size_t pasted = page.size();
        page.clear();
        page.shrink_to_fit();
        Platform::GtkTextViewOf(*Form1->Memo1).grab_focus();
        GuiTests::SendKey(Platform::GtkWindowOf(*Form1), GDK_KEY_a, GDK_CONTROL_MASK);
        GuiTests::SendKey(Platform::GtkWindowOf(*Form1), GDK_KEY_v, GDK_CONTROL_MASK);
        ASSERT_TRUE(GuiTests::RunUntil(
            [&] {
                Pump(10ms);
                return Platform::GtkTextViewOf(*Form1->Memo1).get_buffer()->get_char_count() >=
                       static_cast<int>(pasted);
            },
            120s))
            << "the paste never arrived";
        Gtk::Clipboard::get()->clear();
    }
};

TEST_P(LargePages, RenderAndTheNextClickWorks) {
    ClickUntilThereIsADocument();
    const std::size_t bytes = GetParam().megabytes * 1024 * 1024;
    if (GetParam().entered == LargePage::Pasted) {
        // Plain line breaks, so that the memo holds as many characters as were pasted.
        ASSERT_NO_FATAL_FAILURE(Paste(PageOf(bytes, "\n")));
    } else {
        std::string page = PageOf(bytes, "\r\n");
        Form1->Memo1->SetText(page.c_str());
        page.clear();
        page.shrink_to_fit();
    }
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("end"), "end",
                                        GetParam().toRender));

    SetMemo("<p id=next>next</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), "next", 120s));
    EXPECT_TRUE(Platform::GtkWindowOf(*Form1).get_visible());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, LargePages,
    testing::Values(LargePage{"TenMegabytesSetAsText", 10, LargePage::SetAsText, 240s},
                    LargePage{"FiftyMegabytesSetAsText", 50, LargePage::SetAsText, 600s},
                    LargePage{"HundredMegabytesPasted", 100, LargePage::Pasted, 600s}),
    [](const testing::TestParamInfo<LargePage>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ProgramTests
