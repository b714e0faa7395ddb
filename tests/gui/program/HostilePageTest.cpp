// Whatever a user types into the memo, and whatever the page then does, the window keeps
// working and the next click renders. One case each, in a table.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "PaneTesting.h"
#include "Processes.h"
#include "browser/testing/BrowserTesting.h"
#include "glibptr/GLibPtr.h"
#include "vcl/gtk/GtkControl.h"

#include <csignal>
#include <functional>
#include <list>
#include <memory>
#include <ostream>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

// The first of the page's script dialogs on screen, or null.
GtkWidget* ScriptDialogOf(const Platform::WebKitEngine* engine) {
    const std::list<GtkWidget*> dialogs = engine->Dialogs().Windows();
    return dialogs.empty() ? nullptr : dialogs.front();
}

class Hostile;

struct HostileCase {
    const char* name;
    std::string page;
    // What happens between the click that loads the page and the next one.
    std::function<void(Hostile&)> meanwhile;
    unsigned memoryLimit = 0; // megabytes a web process may use, 0 for the default
    friend std::ostream& operator<<(std::ostream& out, const HostileCase& c) {
        return out << c.name;
    }
};

class Hostile : public WithRealBrowser, public testing::WithParamInterface<HostileCase> {
protected:
    void SetUp() override {
        BrowserTesting::SetWebProcessMemoryLimit(GetParam().memoryLimit);
        MakeWindow();
        if (!HasFatalFailure()) {
            processes = std::make_unique<GuiTests::WebProcessWatch>(View());
            commits = std::make_unique<GuiTests::CommitWatch>(View());
        }
    }
    void TearDown() override {
        processes.reset();
        commits.reset();
        WithRealBrowser::TearDown();
    }

public:
    using WithRealBrowser::Engine;
    using WithRealBrowser::PumpUntil;
    using WithRealBrowser::View;

    // Loads of the documents the button hands over, committed since the test began.
    unsigned DocumentCommits() const {
        return commits->CommitsOf(Platform::DocumentScheme() + ":");
    }
    std::unique_ptr<GuiTests::WebProcessWatch> processes;
    std::unique_ptr<GuiTests::CommitWatch> commits;
};

TEST_P(Hostile, WindowKeepsWorkingAndTheNextClickRenders) {
    const HostileCase& c = GetParam();
    const std::size_t windows = Gtk::Window::list_toplevels().size();
    ClickUntilThereIsADocument();
    Form1->Memo1->SetText(c.page.c_str());
    const unsigned before = DocumentCommits();
    ClickButton();
    // The page's own script runs as the engine parses it, right after the load commits.
    ASSERT_TRUE(PumpUntil([&] { return DocumentCommits() > before; }))
        << "the page's load never committed";
    if (c.meanwhile) {
        c.meanwhile(*this);
    }

    SetMemo("<p id=next>next</p>");
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(View(), GuiTests::TextOfElement("next"), "next", 60s));
    EXPECT_TRUE(Platform::GtkWindowOf(*Form1).get_visible());
    EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows) << "a window came or went";
}

// Presses the button of the next script dialog and waits until that dialog is gone, so that a
// dialog the page shows next is not taken for it.
void WaitForDialogAndPress(Hostile& test, const char* button, const std::string& expectedTitle) {
    GtkWidget* dialog = nullptr;
    ASSERT_TRUE(test.PumpUntil([&] {
        dialog = ScriptDialogOf(test.Engine());
        return dialog != nullptr;
    })) << "no dialog came";
    g_object_add_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&dialog));
    ASSERT_TRUE(PressDialogButton(dialog, button));
    const bool gone = test.PumpUntil(
        [&] { return dialog == nullptr || ScriptDialogOf(test.Engine()) != dialog; });
    if (dialog != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(dialog), reinterpret_cast<gpointer*>(&dialog));
    }
    ASSERT_TRUE(gone) << "the pressed dialog stayed";
    if (!expectedTitle.empty()) {
        EXPECT_TRUE(GuiTests::WaitForScript(test.View(), "document.title", expectedTitle));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pages, Hostile,
    testing::Values(
        // Bytes that are no text in the code page: the memo shows replacement characters.
        HostileCase{"TextNotValidInTheCodePage", "<p>\xFF\xFE\xC0\x80\xED\xA0\x80</p>", {}},
        HostileCase{"LoopsForever", "<script>while (true) {}</script>", {}},
        HostileCase{
            "AllocatesUntilItsProcessDies",
            "<script>var hoard = []; setInterval(function () { for (var i = 0; i < 64; "
            "i++) hoard.push(new Float64Array(1 << 20).fill(i)); }, 0);</script>",
            [](Hostile& test) {
                // The engine's watch over its processes looks once a second.
                ASSERT_TRUE(test.PumpUntil([&] { return test.processes->Terminated(); }, 120s))
                    << "the web process was never stopped";
                EXPECT_EQ(test.processes->Reason(), WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT);
            },
            1024},
        HostileCase{"ClosesItsWindow", "<script>window.close(); window.close();</script>", {}},
        HostileCase{"OpensPopUps",
                    "<script>window.open('about:blank'); window.open(location.protocol + '///1', "
                    "'_blank', 'width=100'); document.title = String(window.open());</script>",
                    [](Hostile& test) {
                        EXPECT_TRUE(GuiTests::WaitForScript(test.View(), "document.title", "null"));
                    }},
        HostileCase{"NavigatesAway", "<script>location.href = 'http://127.0.0.1:9/';</script>", {}},
        HostileCase{"ReloadsItselfForever",
                    "<p>again</p><script>setTimeout(function () { location.reload(); }, "
                    "0);</script>",
                    [](Hostile& test) {
                        ASSERT_TRUE(test.PumpUntil([&] { return test.DocumentCommits() >= 5; }))
                            << "the page did not reload itself";
                    }},
        HostileCase{"AlertConfirmAndPrompt",
                    "<script>alert('one'); document.title = 'confirmed ' + confirm('two') + "
                    "' ' + prompt('three', 'x');</script>",
                    [](Hostile& test) {
                        WaitForDialogAndPress(test, "_OK", "");
                        WaitForDialogAndPress(test, "_OK", "");
                        WaitForDialogAndPress(test, "_OK", "confirmed true x");
                    }},
        HostileCase{"WebProcessKilledBetweenClicks", "<p>a page</p>",
                    [](Hostile& test) {
                        const std::vector<pid_t> processes =
                            GuiTests::DescendantsNamed("WebKitWebProces");
                        ASSERT_FALSE(processes.empty());
                        for (pid_t pid : processes) {
                            kill(pid, SIGKILL);
                        }
                        ASSERT_TRUE(test.PumpUntil([&] { return test.processes->Terminated(); }))
                            << "the view never noticed its web process was gone";
                    }}),
    [](const testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ProgramTests
