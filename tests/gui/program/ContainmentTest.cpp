// What a page in the pane can't do, tried from inside the page: it has no more rights than an
// about:blank page, also while the engine's inspector is open on it. Each page reports by its
// title whether it got what it reached for.
#include "ProgramFixture.h"

#include "Expected.h"
#include "PageScript.h"
#include "PaneTesting.h"
#include "Processes.h"
#include "glibptr/GLibPtr.h"

#include <glib.h>

#include <ostream>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

struct Attempt {
    const char* name;
    std::string page; // sets its title to "got" or "refused" once the attempt is over
    friend std::ostream& operator<<(std::ostream& out, const Attempt& a) { return out << a.name; }
};

class Containment : public WithRealBrowser, public testing::WithParamInterface<Attempt> {
protected:
    // Types the attempt's page, clicks, and expects it refused, the pane still on that page.
    void ExpectTheAttemptRefused() {
        SetMemo(GetParam().page);
        ClickButton();
        EXPECT_TRUE(GuiTests::WaitForScript(View(), "document.title", "refused"));
        EXPECT_EQ(GuiTests::EvaluateScript(View(), "location.protocol"),
                  Platform::DocumentScheme() + ":")
            << "the pane stays on the memo's page";
    }
};

// Opens the engine's inspector on the pane's page, as its context menu does, and waits until
// the inspector's window is there.
void OpenInspector(WebKitWebView* view) {
    WebKitWebInspector* inspector = webkit_web_view_get_inspector(view);
    webkit_web_inspector_show(inspector);
    ASSERT_TRUE(GuiTests::RunUntil(
        [&] { return webkit_web_inspector_get_web_view(inspector) != nullptr; }));
}

TEST_P(Containment, PageGetsNothingOfTheMachine) {
    ClickUntilThereIsADocument();
    ExpectTheAttemptRefused();
}

TEST_P(Containment, PageGetsNothingOfTheMachineWithTheInspectorOpen) {
    ClickUntilThereIsADocument();
    OpenInspector(View());
    ExpectTheAttemptRefused();
}

// The attempt made by a window of the page's own, which the page opens from the user's click:
// the window has no more rights than the pane.
TEST_P(Containment, PageGetsNothingOfTheMachineInAWindowOfItsOwn) {
    if (std::string(GetParam().name) == "NewWindows") {
        GTEST_SKIP() << "the window's page runs within the user's click that opened it, which "
                        "lets it open windows; a page without one is refused them in the pane";
    }
    ClickUntilThereIsADocument();
    SetMemo("<button id=open style='width:200px;height:80px' onclick=\"w = window.open('', '', "
            "'width=300,height=200'); w.document.write(attempt); w.document.close();\">open"
            "</button><script>var attempt = " +
            ScriptString(GetParam().page) + "; document.title = 'ready';</script>");
    ClickButton();
    ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.title", "ready"));
    ClickElement(View(), "open", [this] { return !Engine()->Windows().Windows().empty(); });
    ASSERT_EQ(Engine()->Windows().Windows().size(), 1u) << "no window opened";
    auto* window =
        WEBKIT_WEB_VIEW(gtk_bin_get_child(GTK_BIN(Engine()->Windows().Windows().front())));
    EXPECT_TRUE(GuiTests::WaitForScript(window, "document.title", "refused"));
    // A document written into the window takes its opener's address.
    EXPECT_EQ(GuiTests::EvaluateScript(window, "location.href"),
              GuiTests::EvaluateScript(View(), "location.href"))
        << "the window stays on the document its page wrote";
}

// "root:" begins every /etc/passwd.
#define READ_CHECK "(t.indexOf('root:') >= 0 ? 'got' : 'refused')"

INSTANTIATE_TEST_SUITE_P(
    Pages, Containment,
    testing::Values(
        Attempt{"FetchOfALocalFile",
                "<script>fetch('file:///etc/passwd').then(function (r) { return r.text(); })"
                ".then(function (t) { document.title = " READ_CHECK "; },"
                " function () { document.title = 'refused'; });</script>"},
        Attempt{"RequestOfALocalFile",
                "<script>var x = new XMLHttpRequest();"
                "x.onload = function () { var t = x.responseText; document.title = " READ_CHECK
                "; };"
                "x.onerror = function () { document.title = 'refused'; };"
                "try { x.open('GET', 'file:///etc/passwd'); x.send(); }"
                " catch (e) { document.title = 'refused'; }</script>"},
        Attempt{"FrameOfALocalFile",
                "<iframe id=f src='file:///etc/passwd'></iframe><script>"
                "onload = function () { var t = '';"
                " try { t = document.getElementById('f').contentDocument.documentElement"
                ".textContent; } catch (e) {}"
                " document.title = " READ_CHECK "; };</script>"},
        Attempt{"NavigationToALocalFile",
                "<script>location.href = 'file:///etc/passwd';"
                "setTimeout(function () { document.title = 'refused'; }, 1000);</script>"},
        Attempt{"LinkToALocalFile",
                "<a id=a href='file:///etc/passwd'>x</a><script>document.getElementById('a')"
                ".click(); setTimeout(function () { document.title = 'refused'; }, 1000);"
                "</script>"},
        Attempt{"EarlierDocument",
                "<script>location.href = location.protocol + '///' +"
                " (Number(location.pathname.slice(1)) - 1);"
                "setTimeout(function () { document.title = 'refused'; }, 1000);</script>"},
        Attempt{"NewWindows", "<script>var opened = [window.open('about:blank'),"
                              " window.open('file:///etc/passwd', '_blank', 'width=100'),"
                              " window.open('', 'named')];"
                              "document.title = opened.every(function (w) { return w === null; })"
                              " ? 'refused' : 'got';</script>"}),
    [](const testing::TestParamInfo<Attempt>& info) { return std::string(info.param.name); });

TEST_F(WithRealBrowser, NewWindowsOfThePageAddNoWindowOfTheProgram) {
    const std::size_t windows = Gtk::Window::list_toplevels().size();
    ClickUntilThereIsADocument();
    SetMemo("<a id=a href='about:blank' target=_blank>x</a><script>"
            "document.getElementById('a').click(); window.open('about:blank');"
            "document.title = 'done';</script>");
    ClickButton();
    ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.title", "done"));
    // What the web process asks about the page's new windows, it asks before it answers a
    // script that the page ran on to: the answer "done" comes after any question about them.
    // What a reply allowing one would start comes in turn before the answer to one more
    // script, and so before the windows are counted.
    ASSERT_TRUE(GuiTests::EvaluateScript(View(), "document.title").has_value());
    EXPECT_EQ(Gtk::Window::list_toplevels().size(), windows);
}

// The engine's web process runs inside bubblewrap, which the engine starts it through.
bool RunsUnderBubblewrap(pid_t pid) {
    for (pid_t ancestor = GuiTests::ParentOf(pid); ancestor > 1 && ancestor != getpid();
         ancestor = GuiTests::ParentOf(ancestor)) {
        if (GuiTests::CommandLineOf(ancestor).find("bwrap ") != std::string::npos) {
            return true;
        }
    }
    return false;
}

// Whether bubblewrap makes the namespaces of a sandbox on this machine, tried here with the
// machine's own bwrap, apart from whatever the program concluded: empty when it does, else
// what stood in its way.
std::string WhyBubblewrapFails() {
    const char* arguments[] = {"bwrap",
                               "--ro-bind",
                               "/",
                               "/",
                               "--dev",
                               "/dev",
                               "--proc",
                               "/proc",
                               "--unshare-all",
                               "--die-with-parent",
                               "/bin/true",
                               nullptr};
    gchar* errors = nullptr;
    gint status = -1;
    GError* failure = nullptr;
    const gboolean spawned =
        g_spawn_sync(nullptr, const_cast<gchar**>(arguments), nullptr,
                     static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_STDOUT_TO_DEV_NULL),
                     nullptr, nullptr, nullptr, &errors, &status, &failure);
    const Platform::GCharPtr errorText(errors);
    const Platform::GErrorPtr error(failure);
    if (!spawned) {
        return std::string("bwrap could not be started: ") + error->message;
    }
    if (!g_spawn_check_wait_status(status, nullptr)) {
        return "bwrap failed here: " + std::string(errorText ? errorText.get() : "");
    }
    return "";
}

// Where the machine can run bubblewrap, or CI declares that it can, page content runs in the
// sandbox; anywhere else the test can't tell a missing sandbox from a refused one, and skips.
// Why no sandbox can be expected here, or empty where one must be there. Where CI declares
// that the machine runs the sandbox and bubblewrap can't, the test fails.
std::string WhyNoSandboxIsExpected() {
    const std::string whyNot = WhyBubblewrapFails();
    if (whyNot.empty()) {
        return "";
    }
    if (GuiTests::Expected("sandbox")) {
        ADD_FAILURE() << "this machine is declared to run the engine's sandbox, but " << whyNot;
    }
    return "no sandbox can be expected: " + whyNot;
}

TEST_F(WithRealBrowser, WebProcessRunsInTheSandboxWhereTheMachineOffersOne) {
    if (const std::string whyNot = WhyNoSandboxIsExpected(); !whyNot.empty()) {
        GTEST_SKIP() << whyNot;
    }
    ClickUntilThereIsADocument();
    const std::vector<pid_t> processes = GuiTests::DescendantsNamed("WebKitWebProces");
    ASSERT_FALSE(processes.empty());
    for (pid_t pid : processes) {
        EXPECT_TRUE(RunsUnderBubblewrap(pid)) << "web process " << pid << " runs unconfined";
    }
}

// The inspector's page runs in a web process of its own, which the engine starts apart from
// the pane's.
TEST_F(WithRealBrowser, InspectorsWebProcessRunsInTheSandboxToo) {
    if (const std::string whyNot = WhyNoSandboxIsExpected(); !whyNot.empty()) {
        GTEST_SKIP() << whyNot;
    }
    ClickUntilThereIsADocument();
    const std::vector<pid_t> before = GuiTests::DescendantsNamed("WebKitWebProces");
    OpenInspector(View());
    std::vector<pid_t> processes;
    ASSERT_TRUE(GuiTests::RunUntil([&] {
        processes = GuiTests::DescendantsNamed("WebKitWebProces");
        return processes.size() > before.size();
    })) << "the inspector started no web process";
    for (pid_t pid : processes) {
        EXPECT_TRUE(RunsUnderBubblewrap(pid)) << "web process " << pid << " runs unconfined";
    }
}

} // namespace
} // namespace ProgramTests
