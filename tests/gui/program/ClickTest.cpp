// The program's window with the real engine: what clicks do, in process. This test program
// is itself named htmlmemo, so the application title is the program's own.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "browser/WebBrowserClass.h"
#include "browser/WebBrowserControl.h"
#include "browser/webkit/WebKitEngine.h"
#include "com/ComObject.h"
#include "kernel/testing/GlobalMemoryTesting.h"
#include "kernel/LastError.h"
#include "vcl/components/Screen.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/gtk/GtkControl.h"

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;
using GuiTests::RunUntil;

class Click : public WithRealBrowser {};

TEST_F(Click, FirstClickOnlyStartsTheNavigation) {
    GuiTests::MessageBoxAnswerer answerer;
    const auto allocations = KernelTesting::GlobalAllocCalls();
    const auto navigations = Engine()->NavigationsStarted();
    ClickButton();
    ASSERT_TRUE(PumpUntil([] { return Engine()->HasDocument(); }))
        << "the click's navigation never committed";
    EXPECT_EQ(Engine()->NavigationsStarted(), navigations + 1);
    EXPECT_EQ(Engine()->DocumentLoadsStarted(), 0u);
    EXPECT_EQ(KernelTesting::GlobalAllocCalls(), allocations) << "no block without a document";
    EXPECT_EQ(answerer.Count(), 0) << "no message box";
}

TEST_F(Click, LaterClickRendersTheMemosPageAndThePageStays) {
    ClickUntilThereIsADocument();
    ClickButton();
    const std::string clockPage = "document.clock && document.clock.disp && "
                                  "document.clock.rad.length == 2 ? 'clock' : ''";
    ASSERT_TRUE(GuiTests::WaitForScript(View(), clockPage, "clock"));
    // Once the view has finished loading, the click's earlier navigation can no longer come in
    // and replace the page.
    ASSERT_TRUE(PumpUntil([] { return !webkit_web_view_is_loading(View()); }))
        << "the view never finished loading";
    EXPECT_EQ(GuiTests::EvaluateScript(View(), clockPage), "clock") << "the page stays";
}

TEST_F(Click, EachClickStartsOneNavigationAndOneLoad) {
    ClickUntilThereIsADocument();
    const auto navigations = Engine()->NavigationsStarted();
    const auto loads = Engine()->DocumentLoadsStarted();
    const auto allocations = KernelTesting::GlobalAllocCalls();
    for (int click = 1; click <= 5; ++click) {
        SetMemo("<p id=n>" + std::to_string(click) + "</p>");
        ClickButton();
        ASSERT_TRUE(
            GuiTests::WaitForScript(View(), GuiTests::TextOfElement("n"), std::to_string(click)));
    }
    EXPECT_EQ(Engine()->NavigationsStarted(), navigations + 5);
    EXPECT_EQ(Engine()->DocumentLoadsStarted(), loads + 5);
    EXPECT_EQ(KernelTesting::GlobalAllocCalls(), allocations + 5);
}

TEST_F(Click, EditedTextRendersAsEdited) {
    ClickUntilThereIsADocument();
    SetMemo("<p id=e>before</p>");
    ClickButton();
    ASSERT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("e"), "before"));
    // An edit as typing makes it: into the memo's own buffer.
    Glib::RefPtr<Gtk::TextBuffer> buffer = Platform::GtkTextViewOf(*Form1->Memo1).get_buffer();
    buffer->insert(buffer->end(), "<p id=f>typed</p>\n");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(
        View(), GuiTests::TextOfElement("e") + " + '|' + " + GuiTests::TextOfElement("f"),
        "before|typed"));
}

// The block after the memo's text is zero-filled. In an element whose text runs to the end of
// the page, the parser would turn such a zero into a replacement character, shown on the page.
TEST_F(Click, UnclosedElementsHoldTheMemosTextAndNoPadding) {
    struct Case {
        const char* memo;
        const char* text; // a script answering the element's text
        const char* codePoints;
    } cases[] = {
        // The memo adds CR LF after the line; the parser makes that one line feed.
        {"<textarea id=t>abc",
         "document.getElementById('t') ? document.getElementById('t').value : ''", "97,98,99,10"},
        // A title's whitespace at either end is stripped; a replacement character is not.
        {"<title>abc", "document.title", "97,98,99"},
    };
    ClickUntilThereIsADocument();
    for (const Case& test : cases) {
        SCOPED_TRACE(test.memo);
        SetMemo(test.memo);
        ClickButton();
        const std::string text = std::string("(") + test.text + ")";
        ASSERT_TRUE(GuiTests::WaitForScript(View(),
                                            "document.readyState == 'complete' && " + text +
                                                ".indexOf('abc') == 0 ? 'in' : ''",
                                            "in"));
        EXPECT_EQ(GuiTests::EvaluateScript(View(), "Array.from(" + text +
                                                       ").map(function (c) { return "
                                                       "c.codePointAt(0); }).join()"),
                  std::string(test.codePoints));
    }
}

// An empty memo gives a block of one zero byte: nothing but padding, so an empty page.
TEST_F(Click, EmptyMemoGivesAnEmptyPage) {
    ClickUntilThereIsADocument();
    SetMemo("<p id=e>before</p>");
    ClickButton();
    ASSERT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("e"), "before"));
    const auto loads = Engine()->DocumentLoadsStarted();
    Form1->Memo1->SetText("");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(
        View(),
        "document.readyState == 'complete' && !document.getElementById('e') ? "
        "document.documentElement.outerHTML : 'waiting'",
        "<html><head></head><body></body></html>"));
    EXPECT_EQ(Engine()->DocumentLoadsStarted(), loads + 1);
}

TEST_F(Click, FailingLoadIsReportedAndTheNextClickWorks) {
    ClickUntilThereIsADocument();
    GuiTests::MessageBoxAnswerer answerer;
    KernelTesting::FailGlobalAllocs(ERROR_NOT_ENOUGH_MEMORY);
    ClickButton();
    ASSERT_TRUE(RunUntil([&] {
        Pump(10ms);
        return answerer.Count() == 1;
    }));
    EXPECT_EQ(answerer.Seen().title, "htmlmemo");
    EXPECT_EQ(answerer.Seen().text, "System Error.  Code: 8.\r\nNot enough memory resources are "
                                    "available to process this command.");
    EXPECT_EQ(answerer.Seen().type, Gtk::MESSAGE_ERROR);
    EXPECT_TRUE(answerer.Seen().modal);

    SetMemo("<p id=a>after</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("a"), "after"));
    EXPECT_EQ(answerer.Count(), 1);
}

} // namespace
} // namespace ProgramTests
