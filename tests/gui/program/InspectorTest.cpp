// The engine's inspector on the pane's page, with the real engine: it opens in a window of its
// own, follows the page a click shows, comes back on the page of a fresh web process, and goes
// with the program's window.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "Processes.h"
#include "vcl/gtk/GtkControl.h"

#include <csignal>
#include <ostream>
#include <string>
#include <vector>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

class Inspector : public WithRealBrowser {
protected:
    static WebKitWebInspector* Of() { return webkit_web_view_get_inspector(View()); }

    // The inspector's window, or null while it is closed.
    static GtkWidget* Window() {
        WebKitWebViewBase* view = webkit_web_inspector_get_web_view(Of());
        return view != nullptr ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    }

    // The page the inspector shows, as it names it: the last part of its address.
    static std::string Inspected() {
        const char* uri = webkit_web_inspector_get_inspected_uri(Of());
        return uri != nullptr ? uri : "";
    }

    // The number of the document load the pane shows now, as the inspector names its page.
    static std::string CurrentDocument() {
        return std::to_string(Engine()->DocumentLoadsStarted());
    }

    // Shows a page, then opens the inspector on it and waits until it shows that page.
    void OpenOnAPage() {
        ClickUntilThereIsADocument();
        ShowPage("<p id=p>first</p>");
        paneProcesses = GuiTests::DescendantsNamed("WebKitWebProces");
        webkit_web_inspector_show(Of());
        ASSERT_TRUE(PumpUntil([] { return Window() != nullptr; })) << "no inspector window";
        ASSERT_TRUE(PumpUntil([] { return Inspected() == CurrentDocument(); }))
            << "the inspector shows '" << Inspected() << "', the pane document "
            << CurrentDocument();
    }

    static void ShowPage(const std::string& page) {
        SetMemo(page + "<script>document.title = 'shown';</script>");
        ClickButton();
        ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.title", "shown"));
    }

    // The web processes there were before the inspector started its own.
    std::vector<pid_t> paneProcesses;
};

TEST_F(Inspector, OpensInAWindowOfItsOwn) {
    OpenOnAPage();
    GtkWidget* window = Window();
    ASSERT_TRUE(GTK_IS_WINDOW(window));
    EXPECT_NE(window, GTK_WIDGET(Platform::GtkWindowOf(*Form1).gobj()));
    EXPECT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(window); })) << "never shown";
    EXPECT_FALSE(webkit_web_inspector_is_attached(Of()));
    // The pane is too small for the engine to dock the inspector in it.
    EXPECT_FALSE(webkit_web_inspector_get_can_attach(Of()));
}

TEST_F(Inspector, FollowsThePageOfTheNextClick) {
    OpenOnAPage();
    const std::string before = Inspected();
    ShowPage("<p>second</p>");
    EXPECT_TRUE(PumpUntil([] { return Inspected() == CurrentDocument(); }))
        << "the inspector still shows '" << Inspected() << "'";
    EXPECT_NE(Inspected(), before);
}

// How a web process ends under the inspector.
struct ProcessEnd {
    const char* name;
    void (*end)(WebKitWebView* view, const std::vector<pid_t>& paneProcesses);
    friend std::ostream& operator<<(std::ostream& out, const ProcessEnd& e) { return out << e.name; }
};

class InspectorOnAFreshProcess : public Inspector, public testing::WithParamInterface<ProcessEnd> {};

TEST_P(InspectorOnAFreshProcess, ComesBackOnTheNextPage) {
    OpenOnAPage();
    GuiTests::WebProcessWatch watch(View());
    GetParam().end(View(), paneProcesses);
    ASSERT_TRUE(PumpUntil([&] { return watch.Terminated(); }));
    ShowPage("<p>after</p>");
    EXPECT_TRUE(PumpUntil([] { return Inspected() == CurrentDocument(); }))
        << "the inspector still shows '" << Inspected() << "', the pane document "
        << CurrentDocument();
    EXPECT_NE(Window(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, InspectorOnAFreshProcess,
    testing::Values(ProcessEnd{"EndedByTheEngine",
                               [](WebKitWebView* view, const std::vector<pid_t>&) {
                                   webkit_web_view_terminate_web_process(view);
                               }},
                    ProcessEnd{"Crashed",
                               [](WebKitWebView*, const std::vector<pid_t>& paneProcesses) {
                                   for (pid_t pid : paneProcesses) {
                                       kill(pid, SIGKILL);
                                   }
                               }}),
    [](const testing::TestParamInfo<ProcessEnd>& info) { return std::string(info.param.name); });

TEST_F(Inspector, GoesWithTheProgramsWindow) {
    OpenOnAPage();
    GtkWidget* window = Window();
    g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
    application.reset();
    Application = nullptr;
    Form1 = nullptr;
    EXPECT_TRUE(GuiTests::RunUntil([&] { return window == nullptr; }, 10s))
        << "the inspector's window outlives the program's";
    if (window != nullptr) {
        g_object_remove_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&window));
    }
}

} // namespace
} // namespace ProgramTests
