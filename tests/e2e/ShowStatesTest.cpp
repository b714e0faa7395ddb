// The show state a launcher passes, through the program from start to close: 3 maximises the
// window, 7 starts the program minimised with the window not shown, anything else, or none,
// shows it at its stored place and size; Close on the task-bar button then ends it with exit
// code 0. Which state shows which way, and which texts are a state, are the tables of the
// shared decision (tests/unit/vcl/startup/StartupInfoTest.cpp); here is one start for each way of
// showing, one for each way the launcher may leave it, and on Windows one for each command.
//
// Wine shows a program's first window with the command the program gives; Windows may give it
// the start-up information's command instead, once per process. So under Wine a row proves
// what the program makes of the start-up information: the rows of the commands that hide or
// minimise a window (0, 2, 6, 11) fail if the program hands its start-up command on to the
// window system, and those of 3 and 7 if it does not read it. What the program does against
// Windows' own substitution is the shared decision's table (FirstShowingOnWindows), which runs
// on Windows' build too.
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

enum class Showing { Maximised, Minimised, AtStoredPlace };

struct ShowRow {
    const char* name;
    std::optional<std::string> state; // the launcher's text or number; nothing: none
    Showing expected;
    const char* notOnWindows = nullptr; // why Windows can't show the row, or nothing
};

// A row as GoogleTest names it in its messages.
void PrintTo(const ShowRow& row, std::ostream* out) { *out << row.name; }


const ShowRow ShowRows[] = {
    {"Maximise", "3", Showing::Maximised},
    {"Minimise", "7", Showing::Minimised},
    // A hiding state, which only a later showing would follow; no number; none.
    {"Hide", "0", Showing::AtStoredPlace},
    {"Garbage", "garbage", Showing::AtStoredPlace,
     "STARTUPINFO carries a number: there is no text a launcher could garble"},
    {"Absent", std::nullopt, Showing::AtStoredPlace},
    // The other commands, each as Windows' launchers may pass it: the ones that minimise or
    // hide a window (2, 6, 11) as well as those that show it.
    {"Normal", "1", Showing::AtStoredPlace},
    {"ShowMinimized", "2", Showing::AtStoredPlace},
    {"ShowNoActivate", "4", Showing::AtStoredPlace},
    {"Show", "5", Showing::AtStoredPlace},
    {"Minimize", "6", Showing::AtStoredPlace},
    {"ShowNA", "8", Showing::AtStoredPlace},
    {"Restore", "9", Showing::AtStoredPlace},
    {"ShowDefault", "10", Showing::AtStoredPlace},
    {"ForceMinimize", "11", Showing::AtStoredPlace},
};

class ShowStates : public EndToEndTest, public testing::WithParamInterface<ShowRow> {};

// Whether the window shows as expected: neither maximised nor minimised at the stored place
// and size, and shown; or maximised both ways and shown; or iconic and not shown.
bool ShowsAs(Driver& driver, WindowId window, Showing expected) {
    const WindowState state = driver.StateOf(window);
    switch (expected) {
    case Showing::Maximised:
        return state.maximised && state.viewable;
    case Showing::Minimised:
        // On Windows only the task-bar button shows: the form itself is not shown at all,
        // not even as a minimised window of its own.
        return state.minimised && !state.viewable &&
               (driver.Which() != System::Win32 || !driver.FactsOf(window).visible);
    case Showing::AtStoredPlace:
        return !state.maximised && !state.minimised && !state.hidden && !state.fullScreen &&
               state.viewable && driver.FrameOf(window) == Layout().frame;
    }
    return false;
}

TEST_P(ShowStates, TheWindowShowsAsTheLauncherAsked) {
    const ShowRow& row = GetParam();
    if (driver_.Which() == System::Win32 && row.notOnWindows != nullptr) {
        GTEST_SKIP() << row.notOnWindows;
    }
    Launch launch = ProgramLaunch();
    launch.showState = row.state;
    driver_.Start(launch, work_ / "program.log");
    const WindowId window = MainWindow();
    EXPECT_TRUE(Holds(30s, [&] { return ShowsAs(driver_, window, row.expected); }))
        << "frame " << Describe(driver_.FrameOf(window)) << " (stored "
        << Describe(Layout().frame) << "), " << Describe(driver_.StateOf(window));
    driver_.CloseFromTaskBar(window);
    EXPECT_EQ(ExitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShowStates, testing::ValuesIn(ShowRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
