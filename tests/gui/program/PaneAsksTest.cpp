// Where a page needs the user, the pane asks, and says on standard error what became of it,
// with the real engine and the program's own window: a page's windows open from a click and go
// with their page, its script dialogs go with their page, its permission requests are put to
// the user, and the end of its web process is said and shown.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "PaneTesting.h"
#include "StandardErrorCapture.h"
#include "Processes.h"
#include "browser/testing/BrowserTesting.h"
#include "browser/PageNotices.h"
#include "glibptr/GLibPtr.h"
#include "vcl/gtk/GtkControl.h"

#include <algorithm>
#include <csignal>
#include <functional>
#include <list>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

// Tests what the pane does when a page opens a window, raises a script dialog, asks a permission
// or loses its web process. A test loads HTML through the program's memo and button, drives it
// with clicks and scripts, then checks three things: the page's state, the engine's lists of open
// windows, dialogs and questions, and the captured standard error lines. Clicking the button again
// replaces the page, which is how the tests see that whatever the old page had open goes with it.
// Results arrive through the main loop, so a check either pumps until they come or follows one
// that did.
class PaneAsks : public WithRealBrowser {
protected:
    // Shows a page whose script ends by setting the title to "ready".
    void ShowPage(const std::string& page) {
        // The script appended to the page runs after the page's own inline scripts, so "ready"
        // overwrites any title they set, and a test needing such a result must keep it elsewhere.
        // A failed ASSERT leaves only this method, not the test that called it.
        ClickUntilThereIsADocument();
        SetMemo(page + "<script>document.title = 'ready';</script>");
        ClickButton();
        ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.title", "ready"));
    }

    // Waits until a line containing `part` was written; answers whether one came.
    bool WaitForLine(const std::string& part, std::chrono::milliseconds timeout = 30s) {
        // Pumps the main loop while it looks, so a line written by a later callback is found too.
        // Use HasLine instead where the line must already be there.
        return PumpUntil([&] { return HasLine(part); }, timeout);
    }
    // Looks once at what has been captured so far, without pumping, and matches any part of a
    // line, so prefixes need not be known.
    bool HasLine(const std::string& part) const {
        const std::vector<std::string> lines = capture.ProgramLines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(part) != std::string::npos;
        });
    }
    // Meant for failure messages: each captured line starts on a new indented line below the
    // message, and nothing is added when nothing was captured.
    std::string Lines() const {
        std::string all;
        for (const std::string& line : capture.ProgramLines()) {
            all += "\n  " + line;
        }
        return all;
    }

public:
    // What the page has open: its own windows, its script dialogs, its permission questions.
    static std::list<GtkWidget*> PageWindows() { return Engine()->Windows().Windows(); }
    static std::list<GtkWidget*> Dialogs() { return Engine()->Dialogs().Windows(); }
    // Public and static because Asked(), a free function, reads it without having a test object.
    static std::list<GtkWidget*> Questions() { return Engine()->Permissions().Windows(); }

protected:
    // The view inside a page's window.
    static WebKitWebView* ViewOf(GtkWidget* window) {
        // Relies on the view being the window's direct and only child; a container put between
        // them would break the cast.
        return WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(window)));
    }

    // As a member of the fixture it exists before SetUp runs and until after TearDown, so it spans
    // the whole life of the program's window.
    StandardErrorCapture capture;
};

// ---- a page's own windows -----------------------------------------------------------------

// Opens a window from a click on the button "open", writing a page into it that logs a line.
const std::string Opener =
    "<button id=open style='width:200px;height:80px' onclick=\"w = window.open('', '', "
    "'width=300,height=200'); w.document.write('<title>Second</title><p id=p>second</p>"
    "<script>console.log(&quot;from the window&quot;)</script>'); w.document.close(); "
    "document.title = 'opened';\">open</button>";

// A window's title, "" while it has none.
std::string TitleOf(GtkWidget* window) {
    // GTK gives null for a window without a title, and a std::string must not be built from null.
    const char* title = gtk_window_get_title(GTK_WINDOW(window));
    return title != nullptr ? title : "";
}

class PageWindow : public PaneAsks {
public:
    // Leaves exactly one page window open, shown and filled. Callers check HasFatalFailure()
    // afterwards, since a failed ASSERT in here does not end their test, and PageWindows().front()
    // on an empty list would be undefined.
    void OpenFromAClick() {
        ShowPage(Opener);
        // A real click is needed: window.open without one is refused, as
        // AWindowWithoutAClickIsRefusedAndSaid shows.
        ClickElement(View(), "open");
        ASSERT_TRUE(PumpUntil([] { return PageWindows().size() == 1; }))
            << "no window came" << Lines();
        GtkWidget* window = PageWindows().front();
        ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(window); })) << "never shown";
        // The click handler sets this title as its last step, so once it is seen, `w` is assigned
        // and its document written and closed.
        ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.title", "opened"));
        // Checks the text through the new window's own view, which shows that this view holds the
        // document the opener wrote.
        ASSERT_TRUE(GuiTests::WaitForScript(ViewOf(window),
                                            "document.getElementById('p').textContent", "second"));
    }
};

TEST_F(PageWindow, AClickOpensItWithThePageAsked) {
    OpenFromAClick();
    ASSERT_FALSE(HasFatalFailure());
    GtkWidget* window = PageWindows().front();
    // The page's window must be one of its own, not the program's main window listed as the
    // page's.
    EXPECT_NE(window, GTK_WIDGET(Platform::GtkWindowOf(*Form1).gobj()));
    // The title reaches the GTK window some time after the document has it, so it is waited for
    // rather than read once.
    EXPECT_TRUE(PumpUntil([&] { return TitleOf(window) == "Second"; }))
        << "titled '" << TitleOf(window) << "'";
    int width = 0;
    int height = 0;
    gtk_window_get_size(GTK_WINDOW(window), &width, &height);
    // The size comes from the features given to window.open in Opener, 'width=300,height=200'.
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 200);
    // The page's window runs in the page's web process: the opener reaches into it.
    EXPECT_EQ(GuiTests::EvaluateScript(View(), "w.document.getElementById('p').textContent"),
              "second");
    EXPECT_TRUE(WaitForLine("the page opened a window")) << Lines();
    EXPECT_TRUE(WaitForLine(": from the window")) << "its messages reach standard error" << Lines();
    // Its view has the page's settings, the inspector in its menu among them.
    EXPECT_TRUE(
        webkit_settings_get_enable_developer_extras(webkit_web_view_get_settings(ViewOf(window))));
}

// Declared ahead because the two types need each other: CloseCase names the class in its function
// pointer, and the class takes CloseCase as its parameter type.
class PageWindowCloses;

struct CloseCase {
    const char* name;
    // A plain function pointer, so a case can only be a lambda without captures; all it needs
    // comes in as the test and the window.
    void (*close)(PageWindowCloses& test, GtkWidget* window);
    // Null means that the line is not checked, not that nothing may be said.
    const char* line; // said on standard error, or null
    // GoogleTest prints parameters with this operator; without it a failing case would be shown as
    // raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const CloseCase& c) { return out << c.name; }
};

// The lambdas in the cases stand outside the class, so the members they use are made public here;
// ViewOf, for one, is protected in PaneAsks.
class PageWindowCloses : public PageWindow, public testing::WithParamInterface<CloseCase> {
public:
    using PageWindow::application;
    using PageWindow::ClickButton;
    using PageWindow::SetMemo;
    using PageWindow::View;
    using PageWindow::ViewOf;
};

TEST_P(PageWindowCloses, AndGoes) {
    OpenFromAClick();
    ASSERT_FALSE(HasFatalFailure());
    GtkWidget* window = PageWindows().front();
    // GObject sets `window` to null when the widget is disposed of, so the test can see it go
    // without touching a dead object.
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
    GetParam().close(*this, window);
    const bool gone = PumpUntil([&] { return window == nullptr; });
    // If the window is still alive, its weak pointer must be taken back, or GObject would later
    // write null to a local variable that no longer exists.
    if (window != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
    }
    EXPECT_TRUE(gone) << "the window stayed";
    // The WithTheProgram case has reset `application` by now, so the engine's list is read only in
    // the cases where the program still runs.
    if (application) {
        EXPECT_TRUE(PageWindows().empty());
    }
    // No waiting here: the line has to be written by the time the window is gone.
    if (GetParam().line != nullptr) {
        EXPECT_TRUE(HasLine(GetParam().line)) << Lines();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ways, PageWindowCloses,
    testing::Values(CloseCase{"ByTheOpener",
                              [](PageWindowCloses& test, GtkWidget*) {
                                  // The comma expression closes the window and then yields a
                                  // string, so the script has a plain value to return instead of
                                  // undefined.
                                  GuiTests::EvaluateScript(test.View(), "w.close(), 'closed'");
                              },
                              nullptr},
                    CloseCase{"ByItself",
                              [](PageWindowCloses&, GtkWidget* window) {
                                  GuiTests::EvaluateScript(PageWindowCloses::ViewOf(window),
                                                           "window.close(), 'closed'");
                              },
                              nullptr},
                    CloseCase{"ByTheNextClick",
                              [](PageWindowCloses& test, GtkWidget*) {
                                  test.SetMemo("<p>next</p>");
                                  test.ClickButton();
                              },
                              "the page's window \"Second\" was closed with its page"},
                    CloseCase{"WithTheProgram",
                              [](PageWindowCloses& test, GtkWidget*) {
                                  // Ends the program while the page's window is still open. The
                                  // globals are cleared with it, and AndGoes looks at
                                  // `application` before it asks for PageWindows().
                                  test.application.reset();
                                  Application = nullptr;
                                  Form1 = nullptr;
                              },
                              nullptr}),
    [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

TEST_F(PaneAsks, AWindowWithoutAClickIsRefusedAndSaid) {
    ShowPage("<script>var got = window.open('about:blank'); document.title = String(got);</script>"
             "<script>document.title = document.title == 'null' ? 'refused' : 'opened';</script>");
    // Reads `got` and not the title, because ShowPage's closing script has already replaced
    // 'refused' or 'opened' with "ready".
    EXPECT_EQ(GuiTests::EvaluateScript(View(), "String(got)"), "null");
    // The expected line is built by the program's own function with an empty first argument; its
    // first two characters are dropped and the rest may stand anywhere in a captured line.
    EXPECT_TRUE(WaitForLine(Platform::RefusedWindowLine("", "about:blank").substr(2))) << Lines();
    // That no window comes cannot be waited for, so a late one is given a moment to appear before
    // the list is checked.
    Pump(200ms);
    EXPECT_TRUE(PageWindows().empty());
}

TEST_F(PaneAsks, ALinkWithATargetOfItsOwnOpensAWindowOnAClick) {
    ShowPage("<a id=link target=_blank style='font-size:40px' "
             "href=\"javascript:'<title>Linked</title>'\">a link</a>"
             "<a id=blob target=_blank style='display:block;font-size:40px'>a blob</a>"
             "<script>document.getElementById('blob').href = URL.createObjectURL(new Blob("
             "['<title>Linked</title><p>linked</p>'], {type: 'text/html'}));</script>");
    // The blob holds a whole HTML document with a title, so "Linked" on the new window shows that
    // the link's target was really loaded there.
    ClickElement(View(), "blob");
    ASSERT_TRUE(PumpUntil([] { return PageWindows().size() == 1; })) << Lines();
    GtkWidget* window = PageWindows().front();
    EXPECT_TRUE(PumpUntil([&] { return TitleOf(window) == "Linked"; }))
        << "titled '" << TitleOf(window) << "'";
}

// ---- script dialogs -----------------------------------------------------------------------

// The engine's own sheet over the page, or null: the pane shows none of its own.
GtkWidget* SheetOf(WebKitWebView* view) {
    GtkWidget* found = nullptr;
    // Unlike gtk_container_foreach, forall also visits internal children, which a container does
    // not otherwise report. Only direct children of the view are visited.
    gtk_container_forall(
        GTK_CONTAINER(view),
        [](GtkWidget* child, gpointer data) {
            // The sheet is recognised by part of its type's name, and a hidden one does not count.
            if (std::string(G_OBJECT_TYPE_NAME(child)).find("ScriptDialog") != std::string::npos &&
                gtk_widget_get_visible(child)) {
                *static_cast<GtkWidget**>(data) = child;
            }
        },
        &found);
    return found;
}

TEST_F(PaneAsks, AnUnansweredAlertGoesWithItsPage) {
    ClickUntilThereIsADocument();
    // Loaded without ShowPage, because an open alert holds up the page's script and waiting for a
    // title could then hang. The timeout lets the page load before the alert comes.
    SetMemo("<p>first</p><script>setTimeout(function () { alert('hello'); }, 0);</script>");
    ClickButton();
    ASSERT_TRUE(PumpUntil([] { return Dialogs().size() == 1; })) << "no alert came";
    EXPECT_EQ(DialogText(Dialogs().front()), "hello");
    EXPECT_EQ(SheetOf(View()), nullptr);
    // Two rounds: the first shows that the open alert does not block the next page, the second
    // that the pane still works normally after an alert was dismissed.
    for (const char* next : {"second", "third"}) {
        SetMemo(std::string("<p id=next>") + next + "</p>");
        ClickButton();
        EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), next, 60s))
            << "the click after the alert did not render";
        EXPECT_TRUE(Dialogs().empty());
        EXPECT_EQ(SheetOf(View()), nullptr);
    }
    // The line must name the kind of dialog and its text, so the expected one is built from Alert
    // and "hello".
    EXPECT_TRUE(HasLine(
        Platform::DismissedDialogLine("", Platform::ScriptDialogKind::Alert, "hello").substr(2)))
        << Lines();
}

struct AnswerCase {
    const char* name;
    std::string script; // whose value becomes the title
    const char* button;
    const char* typed; // into a prompt's field, or null
    std::string title;
    friend std::ostream& operator<<(std::ostream& out, const AnswerCase& c) {
        return out << c.name;
    }
};

class DialogAnswer : public PaneAsks, public testing::WithParamInterface<AnswerCase> {};

TEST_P(DialogAnswer, ReachesThePage) {
    ClickUntilThereIsADocument();
    // The dialog function blocks the page's script until it is answered, and only then is the
    // title set. For "confirm('b')" answered with _OK the title becomes 'answer ' + true, which is
    // "answer true".
    SetMemo("<script>setTimeout(function () { document.title = 'answer ' + " + GetParam().script +
            "; }, 0);</script>");
    ClickButton();
    ASSERT_TRUE(PumpUntil([] { return Dialogs().size() == 1; })) << "no dialog came";
    GtkWidget* dialog = Dialogs().front();
    EXPECT_TRUE(gtk_window_get_transient_for(GTK_WINDOW(dialog)) ==
                GTK_WINDOW(Platform::GtkWindowOf(*Form1).gobj()))
        << "the dialog belongs beside the program's window";
    if (GetParam().typed != nullptr) {
        GtkWidget* entry = nullptr;
        // Finds the prompt's field among the direct children of the message area; `entry` stays
        // null when there is none.
        gtk_container_forall(
            GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(dialog))),
            [](GtkWidget* child, gpointer data) {
                if (GTK_IS_ENTRY(child)) {
                    *static_cast<GtkWidget**>(data) = child;
                }
            },
            &entry);
        ASSERT_NE(entry, nullptr) << "a prompt has a field";
        // Replaces the text the prompt came with, so 'given' becomes 'typed' instead of being
        // added to.
        gtk_entry_set_text(GTK_ENTRY(entry), GetParam().typed);
    }
    // The button is named by its label with the mnemonic underscore, as in "_OK".
    ASSERT_TRUE(PressDialogButton(dialog, GetParam().button));
    EXPECT_TRUE(GuiTests::WaitForScript(View(), "document.title", GetParam().title));
    EXPECT_TRUE(Dialogs().empty());
}

// A null `typed` leaves the field as the page filled it, so PromptOkWithTheGivenText expects
// "answer given". PromptCancel types first and still expects "answer null", since a cancelled
// prompt returns null whatever its field holds. An alert returns undefined, which String() turns
// into text.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogAnswer,
    testing::Values(AnswerCase{"AlertOk", "String(alert('a'))", "_OK", nullptr, "answer undefined"},
                    AnswerCase{"ConfirmOk", "confirm('b')", "_OK", nullptr, "answer true"},
                    AnswerCase{"ConfirmCancel", "confirm('b')", "_Cancel", nullptr, "answer false"},
                    AnswerCase{"PromptOk", "prompt('c', 'given')", "_OK", "typed", "answer typed"},
                    AnswerCase{"PromptOkWithTheGivenText", "prompt('c', 'given')", "_OK", nullptr,
                               "answer given"},
                    AnswerCase{"PromptCancel", "prompt('c', 'given')", "_Cancel", "typed",
                               "answer null"}),
    [](const testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// A page that asks before it is left, once the user has done something in it (the engine asks
// only then), and a link that leaves it.
const std::string AsksBeforeLeaving =
    "<button id=touch style='width:200px;height:80px'>touch</button>"
    "<a id=leave style='display:block;font-size:40px' href='about:blank'>leave</a>"
    "<script>onbeforeunload = function (e) { e.preventDefault(); e.returnValue = 'stay'; "
    "return 'stay'; };</script>";

TEST_F(PaneAsks, TheQuestionBeforeLeavingIsAnsweredAtOnceForTheButtonsPage) {
    ShowPage(AsksBeforeLeaving);
    // Counts as the user doing something in the page; without it the engine would not raise the
    // question and the test would prove nothing.
    ClickElement(View(), "touch");
    SetMemo("<p id=next>next</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), "next", 60s))
        << "the button's page did not come" << Lines();
    // The user's click on the program's button already decides to leave, so no dialog may be left
    // open; standard error says that the question was passed over.
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(HasLine(Platform::LeftWithoutAskingLine("").substr(2))) << Lines();
}

TEST_F(PaneAsks, TheQuestionBeforeLeavingForThePagesOwnLinkIsAsked) {
    ShowPage(AsksBeforeLeaving);
    ClickElement(View(), "touch");
    // The page's own link starts this navigation, so unlike with the button the question must
    // reach the user.
    ClickElement(View(), "leave", [] { return !Dialogs().empty(); });
    ASSERT_EQ(Dialogs().size(), 1u) << "the page's question was not put" << Lines();
    EXPECT_EQ(DialogText(Dialogs().front()), "The page asks whether you want to leave it.");
    ASSERT_TRUE(PressDialogButton(Dialogs().front(), "_Stay"));
    // Gives a navigation that went ahead despite _Stay the time to replace the page before the
    // next check.
    Pump(500ms);
    // The element "leave" exists only in the asking page; about:blank, where the link leads, has
    // none.
    EXPECT_EQ(GuiTests::EvaluateScript(View(), "document.getElementById('leave') != null"), "true")
        << "the page was left although the user stayed";
}

// ---- permission requests --------------------------------------------------------------------

// Reads the clipboard on a click of the button "read", and titles the page with what it got.
const std::string ClipboardReader =
    "<button id=read style='width:200px;height:80px' onclick=\"navigator.clipboard.readText()"
    ".then(function (t) { document.title = 'got ' + t; }, function (e) { document.title = "
    "'refused ' + e.name; });\">read</button>";

struct PermissionCase {
    const char* name;
    const char* button;
    // The title ClipboardReader sets once its promise settles: 'got ' and the text, or 'refused '
    // and the error's name.
    std::string title;
    std::string line;
    friend std::ostream& operator<<(std::ostream& out, const PermissionCase& c) {
        return out << c.name;
    }
};

// Whether the user is being asked one question now.
bool Asked() {
    // Exactly one, so a question put twice does not pass as asked. ClickElement takes this
    // function as its condition in the clipboard tests.
    return PaneAsks::Questions().size() == 1;
}

class ClipboardPermission : public PaneAsks, public testing::WithParamInterface<PermissionCase> {};

TEST_P(ClipboardPermission, IsAskedAndTheAnswerHoldsForThePage) {
    // Puts a known text on the clipboard, so an allowed read gives "got copied"; -1 lets GTK
    // measure the string itself.
    gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), "copied", -1);
    ShowPage(ClipboardReader);
    ClickElement(View(), "read", Asked);
    ASSERT_TRUE(Asked()) << "nobody was asked" << Lines();
    EXPECT_EQ(DialogText(Questions().front()), "The page asks to read the clipboard.");
    ASSERT_TRUE(PressDialogButton(Questions().front(), GetParam().button));
    EXPECT_TRUE(GuiTests::WaitForScript(View(), "document.title", GetParam().title)) << Lines();
    EXPECT_TRUE(HasLine(GetParam().line)) << Lines();

    // Asked again, the same page gets the same answer without a question.
    GuiTests::EvaluateScript(View(), "document.title = 'again', 'set'");
    ClickElement(View(), "read");
    // The title was set to 'again' before this click, so the wait cannot be met by what the first
    // answer left behind.
    EXPECT_TRUE(GuiTests::WaitForScript(View(), "document.title", GetParam().title));
    EXPECT_TRUE(Questions().empty());

    // The next page is asked afresh.
    ShowPage(ClipboardReader);
    // Even the same HTML loaded again counts as a new page: the earlier answer must not carry over
    // to it.
    ClickElement(View(), "read", Asked);
    EXPECT_TRUE(Asked()) << "the next page was not asked";
}

// A refusal reaches the page as a rejected promise whose error is named NotAllowedError, hence the
// title expected in the Denied case.
INSTANTIATE_TEST_SUITE_P(
    Answers, ClipboardPermission,
    testing::Values(PermissionCase{"Allowed", "_Allow", "got copied",
                                   "the page asked to read the clipboard; allowed for this page"},
                    PermissionCase{"Denied", "_Deny", "refused NotAllowedError",
                                   "the page asked to read the clipboard; refused for this page"}),
    [](const testing::TestParamInfo<PermissionCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(PaneAsks, AQuestionNobodyAnsweredIsRefusedWhenItsPageGoes) {
    ShowPage(ClipboardReader);
    ClickElement(View(), "read", Asked);
    ASSERT_TRUE(Asked()) << "nobody was asked" << Lines();
    // The question is left open on purpose; loading the next page has to settle it as refused and
    // close it.
    SetMemo("<p id=next>next</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), "next", 60s));
    EXPECT_TRUE(Questions().empty());
    EXPECT_TRUE(
        HasLine("the page asked to read the clipboard; refused: its page went before an answer"))
        << Lines();
}

// What the test's machine lacks is refused without a question: a virtual display has no
// session bus, so no notification service, and no camera.
TEST_F(PaneAsks, WhatTheMachineCannotGiveIsRefusedWithoutAsking) {
    // Any one of these signs means that the machine might serve a request after all, and then the
    // expected refusals would not hold: a bus address in the environment, a bus socket in the
    // user's runtime directory, or a video device.
    if (g_getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr ||
        g_file_test((std::string(g_get_user_runtime_dir()) + "/bus").c_str(), G_FILE_TEST_EXISTS) ||
        g_file_test("/dev/video0", G_FILE_TEST_EXISTS)) {
        GTEST_SKIP() << "this machine has a session bus or a camera";
    }
    // The camera is asked for only after the notification answer is in the title, so both results
    // end up in one string in a fixed order: "notifications denied" and then " no camera".
    ShowPage(
        "<button id=ask style='width:200px;height:80px' onclick=\"Notification.requestPermission()"
        ".then(function (p) { document.title = 'notifications ' + p; navigator.mediaDevices"
        ".getUserMedia({video: true}).then(function () { document.title += ' camera'; }, "
        "function (e) { document.title += ' no camera'; }); });\">ask</button>");
    ClickElement(View(), "ask");
    EXPECT_TRUE(GuiTests::WaitForScript(View(), "document.title", "notifications denied no camera"))
        << Lines();
    EXPECT_TRUE(Questions().empty());
    EXPECT_TRUE(HasLine("the page asked to show notifications; refused without asking: the desktop "
                        "has no notification service"))
        << Lines();
}

// ---- the end of the page's process ----------------------------------------------------------

TEST_F(PaneAsks, APageOverTheMemoryLimitIsEndedSaidAndTheNextClickRenders) {
    // Before the engine starts: its limit is set once, for the process.
    TearDown();
    // The fixture's window already exists when a test body starts, so it is taken down first and
    // made anew after the limit is set. GoogleTest calls TearDown once more at the end.
    BrowserTesting::SetWebProcessMemoryLimit(600);
    MakeWindow();
    // Made before the page is loaded, so that an early end of the process is not missed.
    GuiTests::WebProcessWatch watch(View());
    // Each turn adds 64 arrays of 1 << 20 doubles, 8 MiB each and 512 MiB in all, so the second
    // turn is already past 600 MB. Filling them makes the memory really used, and `hoard` keeps it
    // from being collected.
    ShowPage("<script>var hoard = []; setInterval(function () { for (var i = 0; i < 64; i++) "
             "hoard.push(new Float64Array(1 << 20).fill(i)); }, 0);</script>");
    ASSERT_TRUE(PumpUntil([&] { return watch.Terminated(); }, 120s)) << "never ended";
    EXPECT_TRUE(WaitForLine("the page's process ended: it used more memory than allowed (600 MB)"))
        << Lines();
    EXPECT_TRUE(GuiTests::WaitForScript(
        View(), "document.body.innerText.indexOf('Click the button to load the text again.') >= 0",
        "true"))
        << "the pane shows no notice";
    // The notice must not be a dead end: the button has to load a page in a new process.
    SetMemo("<p id=next>next</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), "next", 60s));
}

TEST_F(PaneAsks, ACrashedPageIsSaidAndShownAsEnded) {
    ShowPage("<p>a page</p>");
    GuiTests::WebProcessWatch watch(View());
    // Linux keeps only 15 characters of a process name, so the name looked for lacks its last
    // letter. Every match among the descendants is killed, without working out which one serves
    // this view.
    for (pid_t pid : GuiTests::DescendantsNamed("WebKitWebProces")) {
        kill(pid, SIGKILL);
    }
    ASSERT_TRUE(PumpUntil([&] { return watch.Terminated(); }));
    EXPECT_TRUE(WaitForLine("the page's process ended: it crashed")) << Lines();
    // The doubled backslash leaves \' in the script, so the apostrophe does not end the JavaScript
    // string.
    EXPECT_TRUE(GuiTests::WaitForScript(
        View(), "document.body.innerText.indexOf('The page\\'s process ended: it crashed.') >= 0",
        "true"));
}

TEST_F(PaneAsks, AStuckPageReplacedAtTheNextClickIsSaid) {
    ClickUntilThereIsADocument();
    // Set without ShowPage, whose closing script would never get to run after this endless loop.
    SetMemo("<script>while (true) {}</script>");
    ClickButton();
    // The stuck page can answer no script, so there is nothing to wait for; a fixed time lets the
    // loop begin before the next click.
    Pump(500ms);
    SetMemo("<p id=next>next</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), "next", 60s));
    EXPECT_TRUE(HasLine("the page's process stopped answering; a new one loads the next page"))
        << Lines();
}

} // namespace
} // namespace ProgramTests
