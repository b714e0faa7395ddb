// Where a page needs the user, the pane asks, as a person who tries pages meets it: a window the
// page opens from a click shows and closes with the page's window.close() and with the program;
// one opened without a click is refused and said; an alert nobody answered goes with its page at
// the next click; a permission request is asked and its answer reaches the page, both ways; a
// page whose web process ends is said, and the next click renders. One row each, in one run of
// the program, in the order of the table.
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

// Inside the pane, where each row's page puts its button: the whole top of the pane.
constexpr int PageButtonX = 150, PageButtonY = 60;

// A button over the top of the page that runs `script` when clicked.
std::string PageButton(const std::string& script) {
    return "<button style='position:fixed;left:0;top:0;width:100%;height:120px' onclick=\"" +
           script + "\">go</button>";
}

class PageAsks : public EndToEndTest {
protected:
    std::string Name() { return ProgramLaunch().program.filename().string(); }

    bool Said(const std::string& text) { return ProgramOutput().find(text) != std::string::npos; }

    // The text box's whole text becomes `text`, typed.
    void TypePage(const std::string& text) {
        ClickMemo(window_);
        driver_.Key("ctrl+a");
        driver_.Key("Delete");
        driver_.Type(text);
    }

    // Types the page and clicks the button until the pane turns blue, the page's last script
    // having coloured its background.
    void ShowPage(const std::string& text) {
        TypePage(text + "<script>document.documentElement.style.background = '#0000ff';</script>");
        ClickButton(window_);
        EXPECT_GT(PaneColourShare(window_, 0x0000ff, 0.3, 20s), 0.3) << "the page did not show";
    }

    // The program's window titled `title`, once there is one.
    std::optional<WindowId> ProgramWindow(const std::string& title) {
        const std::optional<WindowId> window = driver_.WaitForWindow(title);
        if (window) {
            EXPECT_EQ(driver_.ProcessOf(*window), driver_.Pid())
                << "the window '" << title << "' is not the program's";
        }
        return window;
    }

    bool NoWindowTitled(const std::string& title) { return !driver_.WindowTitled(title); }

public:
    // The rows, which the table below names.
    void WindowWithoutAClick() {
        ShowPage("<script>document.title = String(window.open('about:blank'));</script>");
        EXPECT_TRUE(Within(20s, [&] {
            return Said(Name() + ": a window the page opened without a click or a key was refused "
                                 "(about:blank)");
        })) << "the refused window was not said";
        EXPECT_TRUE(NoWindowTitled("about:blank")) << "a window opened without a click";
    }

    void AlertThenTwoClicks() {
        TypePage("<script>alert('hello from the page');</script>");
        ClickButton(window_);
        const std::optional<WindowId> dialog = ProgramWindow("The page says");
        ASSERT_TRUE(dialog) << "no alert";
        ASSERT_TRUE(Holds(20s, [&] { return driver_.StateOf(*dialog).viewable; }))
            << "the alert is not shown";
        driver_.Activate(window_);
        ShowPage("<p>next</p>");
        ShowPage("<p>next again</p>");
        EXPECT_TRUE(Within(10s, [&] { return NoWindowTitled("The page says"); }))
            << "the alert outlived its page";
        EXPECT_TRUE(Said(Name() + ": the page's alert \"hello from the page\" was closed unanswered: "
                                  "its page is gone"))
            << "the closed alert was not said";
    }

    // The clipboard read asked, answered with the dialog's `key`, the page's answer its
    // `colour`, the line's `word`.
    void Permission(const std::string& key, std::uint32_t colour, const std::string& word) {
        // Copied where a user copies it from: the text box, whose toolkit offers every kind of text.
        TypePage("copied");
        driver_.Key("ctrl+a");
        driver_.Key("ctrl+c");
        ShowPage(PageButton(
            "navigator.clipboard.readText().then(function (t) { console.log('read: ' + t); "
            "document.documentElement.style.background = t == 'copied' ? '#00ff00' : '#ffff00'; }, "
            "function (e) { console.log('refused: ' + e.name); "
            "document.documentElement.style.background = '#ff0000'; });"));
        ClickInPane(window_, PageButtonX, PageButtonY);
        const std::optional<WindowId> question = ProgramWindow("The page asks");
        ASSERT_TRUE(question) << "the page's request was not asked";
        driver_.Activate(*question);
        driver_.Key(key);
        EXPECT_GT(PaneColourShare(window_, colour, 0.3, 15s), 0.3)
            << "the page's answer is not its colour after " << key;
        EXPECT_TRUE(Within(10s, [&] {
            return Said(Name() + ": the page asked to read the clipboard; " + word + " for this page");
        })) << "the answer was not said";
    }
    void PermissionAllowed() { Permission("alt+a", 0x00ff00, "allowed"); }
    void PermissionDenied() { Permission("alt+d", 0xff0000, "refused"); }

    void ProcessCrash() {
        ShowPage("<p>a page</p>");
        ASSERT_GT(driver_.KillDescendants("WebKitWebProces"), 0) << "no web process to end";
        EXPECT_TRUE(Within(20s, [&] { return Said(Name() + ": the page's process ended: it crashed"); }))
            << "the crash was not said";
        ShowPage("<p>after</p>");
    }

    // A window from a click, with a page of its own that closes it when clicked; opened again,
    // it is left open, to go with the program.
    void WindowFromAClick() {
        ShowPage(PageButton(
            "w = window.open('', '', 'width=320,height=240'); w.document.write('<title>Second</title>"
            "<button style=&quot;width:100%;height:200px&quot; onclick=&quot;window.close()&quot;>"
            "close</button>'); w.document.close();"));
        ClickInPane(window_, PageButtonX, PageButtonY);
        std::optional<WindowId> second = ProgramWindow("Second");
        ASSERT_TRUE(second) << "the page's window did not open";
        ASSERT_TRUE(Holds(20s, [&] { return driver_.StateOf(*second).viewable; }))
            << "the page's window is not shown";
        EXPECT_TRUE(Within(10s, [&] { return Said(Name() + ": the page opened a window"); }))
            << "the opened window was not said";
        driver_.Click(*second, 100, 100);
        EXPECT_TRUE(Within(20s, [&] { return NoWindowTitled("Second"); }))
            << "window.close() left the page's window open";
        ClickInPane(window_, PageButtonX, PageButtonY);
        second = ProgramWindow("Second");
        ASSERT_TRUE(second) << "the page's window did not open the second time";
        EXPECT_TRUE(Holds(20s, [&] { return driver_.StateOf(*second).viewable; }))
            << "the page's window is not shown the second time";
    }

protected:
    WindowId window_ = 0;
};

struct AskRow {
    const char* name;
    void (PageAsks::*run)();
};

TEST_F(PageAsks, EachRowAsTheUserMeetsIt) {
    const AskRow rows[] = {
        {"window without a click", &PageAsks::WindowWithoutAClick},
        {"alert then two clicks", &PageAsks::AlertThenTwoClicks},
        {"permission allowed", &PageAsks::PermissionAllowed},
        {"permission denied", &PageAsks::PermissionDenied},
        {"process crash", &PageAsks::ProcessCrash},
        {"window from a click", &PageAsks::WindowFromAClick},
    };
    Start();
    window_ = MainWindow();
    ASSERT_TRUE(UntilPageShows(window_, [&] { ClickButton(window_); }))
        << "the page never showed in the pane";
    for (const AskRow& row : rows) {
        SCOPED_TRACE(row.name);
        driver_.Activate(window_);
        (this->*row.run)();
        ASSERT_FALSE(HasFatalFailure());
    }
    // The last row left the page's window open: it goes with the program's.
    EXPECT_EQ(CloseAndWait(window_), 0);
    EXPECT_TRUE(NoWindowTitled("Second")) << "the page's window outlived the program";
}

} // namespace
} // namespace EndToEnd
