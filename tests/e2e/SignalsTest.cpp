// The signals that ask a process to end, SIGTERM (a session's end, `kill`), SIGINT (Ctrl+C in
// a terminal, to the whole foreground process group) and SIGHUP (a closed terminal), end the
// program as its close box does: exit code 0, or 1 when start-up had failed; no COM object
// alive when OLE is left; and nothing of the run left in the user's home, cache, data,
// configuration, runtime or temporary folders. Each row runs with folders of its own, the
// program started as a terminal starts a job: in a process group of its own, the signals at
// their default actions.
#include "EndToEndTest.h"

#include <csignal>
#include <thread>

namespace EndToEnd {
namespace {

enum class When {
    Page,         // with a page in the pane (the engine's processes running)
    Repeated,     // as Page, and the signal again every tenth of a second until it ends
    Starting,     // as soon as the program catches the signal, before its window shows
    StartupError, // while the start-up error report is up
};

struct SignalRow {
    const char* name;
    Folders folders;
    int signal;
    SignalTarget target;
    When when;
    int exitCode;
};

void PrintTo(const SignalRow& row, std::ostream* out) { *out << row.name; }

const SignalRow SignalRows[] = {
    {"Term", Folders::Defaults, SIGTERM, SignalTarget::Program, When::Page, 0},
    {"Interrupt", Folders::Named, SIGINT, SignalTarget::Group, When::Page, 0},
    {"HangUp", Folders::Defaults, SIGHUP, SignalTarget::Group, When::Page, 0},
    {"TermAgain", Folders::Named, SIGTERM, SignalTarget::Program, When::Repeated, 0},
    {"TermStarting", Folders::Defaults, SIGTERM, SignalTarget::Program, When::Starting, 0},
    {"StartupError", Folders::Named, SIGTERM, SignalTarget::Program, When::StartupError, 1},
};

class SignalsBase : public EndToEndTest {
protected:
    std::filesystem::path Root() const { return work_ / "row"; }

    void StartInOwnGroup(Folders folders, std::vector<int> ignored, std::vector<std::string> set = {}) {
        Launch launch = WithFolders(ProgramLaunch(std::move(set)), Root(), folders);
        launch.ownProcessGroup = true;
        launch.ignoredSignals = std::move(ignored);
        driver_.Start(launch, work_ / "program.log");
    }

    WindowId PageShown() {
        const WindowId window = MainWindow();
        EXPECT_TRUE(UntilPageShows(window, [&] { ClickButton(window); })) << "no page in the pane";
        return window;
    }

    // The program ended with the exit code, left OLE once with no COM object alive, and left
    // nothing in the row's folders nor, under its pid, in /tmp.
    void EndsAsClosed(int exitCode) {
        const int pid = driver_.Pid();
        EXPECT_EQ(ExitCode(60s), exitCode);
        const std::vector<std::string> trace = ComTrace();
        ASSERT_FALSE(trace.empty()) << "no OLE trace";
        std::vector<std::string> leaving;
        std::copy_if(trace.begin(), trace.end(), std::back_inserter(leaving),
                     [](const std::string& line) { return line.starts_with("OleUninitialize"); });
        EXPECT_EQ(leaving, std::vector<std::string>{"OleUninitialize live-objects=0"})
            << "OLE was not left once with no COM object alive";
        std::vector<std::filesystem::path> left;
        for (const auto& path : FilesBelow({Root()})) {
            if (path != Root() / "home" && path != Root() / "tmp" && path != Root() / "runtime") {
                left.push_back(path);
            }
        }
        EXPECT_TRUE(left.empty()) << "files left behind:" << Listed(left);
        const auto inTmp = LeftInTmp(pid);
        EXPECT_TRUE(inTmp.empty()) << "left in /tmp:" << Listed(inTmp);
    }
};

class Signals : public SignalsBase, public testing::WithParamInterface<SignalRow> {};

TEST_P(Signals, EndTheProgramAsItsCloseBoxDoes) {
    const SignalRow& row = GetParam();
    std::vector<std::string> set;
    if (row.when == When::StartupError) {
        set.push_back("COM_UNREGISTERED_CLASSES=*");
    }
    StartInOwnGroup(row.folders, {}, set);
    switch (row.when) {
    case When::Page:
    case When::Repeated:
        PageShown();
        break;
    case When::Starting:
        ASSERT_TRUE(Within(30s, [&] {
            const auto caught = driver_.CaughtSignals();
            return caught && (*caught & (std::uint64_t{1} << (row.signal - 1))) != 0;
        })) << "the program never caught the signal";
        break;
    case When::StartupError:
        ASSERT_TRUE(driver_.WaitForWindow("Application Error")) << "no start-up error report";
        break;
    }
    ASSERT_FALSE(HasFatalFailure());
    driver_.Signal(row.signal, row.target);
    if (row.when == When::Repeated) {
        while (driver_.Running()) {
            driver_.Signal(row.signal, row.target);
            std::this_thread::sleep_for(100ms);
        }
    }
    EndsAsClosed(row.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Rows, Signals, testing::ValuesIn(SignalRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Started with SIGHUP ignored, as nohup starts it, the program stays so: a hang-up leaves it
// running and its page's clock still starts; the close box then ends it. The hang-up goes to
// the program alone: the engine's own processes don't keep an ignored SIGHUP (they start with
// its default action), so one to the whole group ends the web process, which the pane
// replaces at its next load.
using IgnoredHangUp = SignalsBase;

TEST_F(IgnoredHangUp, LeavesTheProgramRunningUntilItIsClosed) {
    StartInOwnGroup(Folders::Named, {SIGHUP});
    const WindowId window = PageShown();
    ASSERT_FALSE(HasFatalFailure());
    driver_.Signal(SIGHUP, SignalTarget::Program);
    ClickInPane(window, ClockOnX, ClockSwitchY);
    const Rect field{Layout().pane.x + ClockFieldText.x, Layout().pane.y + ClockFieldText.y,
                     ClockFieldText.width, ClockFieldText.height};
    EXPECT_TRUE(Within(10s, [&] {
        // A picture of a window that is gone would fail the test for another reason.
        if (!driver_.Running() || !driver_.Exists(window)) {
            return true;
        }
        return driver_.PictureOf(window).Region(field).WhiteShare() < 0.999;
    }) && driver_.Running()) << "the clock did not start after the hang-up, or the program went";
    driver_.Close(window);
    EndsAsClosed(0);
}

} // namespace
} // namespace EndToEnd
