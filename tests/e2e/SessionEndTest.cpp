// The end of the session ends the Windows program as its close box does. Asked whether the
// session may end, it agrees; told that it ends, it closes its window, closes and releases the
// browser control and leaves OLE before it answers, since the system may end the process as
// soon as it has, and ends with the close box's exit code: 0, or 1 after a failed start-up. A
// message box that is up, which nobody is left to answer, doesn't hold it back. The driver
// sends what the system sends and, as the system may, ends the process with exit code 99
// once the program has answered: the program must have ended itself by then.
#include "ControlLayout.h"
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

enum class Before { Running, ErrorBoxUp, StartUpFailed };

struct SessionRow {
    const char* name;
    Before before;
    int exitCode;
};

void PrintTo(const SessionRow& row, std::ostream* out) { *out << row.name; }

const SessionRow SessionRows[] = {
    {"Running", Before::Running, 0},
    // The message loop's error box is up, from a failing load.
    {"ErrorBox", Before::ErrorBoxUp, 0},
    // Start-up failed for want of the control's class, and its error report is up.
    {"StartUpError", Before::StartUpFailed, 1},
};

class SessionEnd : public EndToEndTest, public testing::WithParamInterface<SessionRow> {};

TEST_P(SessionEnd, EndsTheProgramAsItsCloseBoxDoes) {
    const SessionRow& row = GetParam();
    if (row.before == Before::StartUpFailed) {
        Launch launch = ProgramLaunch();
        launch.unavailableClasses = {"{8856F961-340A-11D0-A96B-00C04FD705A2}"};
        driver_.Start(launch, work_ / "program.log");
        ASSERT_TRUE(driver_.WaitForWindow("Application Error")) << "no Application Error box";
    } else {
        RegisterStandIn();
        std::vector<std::string> set = StandInSet();
        if (row.before == Before::ErrorBoxUp) {
            set.push_back("HTMLMEMO_STANDIN_FAIL_LOADS=1");
        }
        Start(set);
        const WindowId window = MainWindow();
        if (row.before == Before::ErrorBoxUp) {
            // The first click's navigation gives the pane a document, which the second
            // click's load goes into, and fails.
            ClickControl(driver_, window, driver_.ControlOf(window, "Button"));
            WaitLog("^NavigateComplete ", 1, "the first click's navigation did not end");
            ClickControl(driver_, window, driver_.ControlOf(window, "Button"));
            ASSERT_TRUE(driver_.WaitForWindow("htmlmemo")) << "no error box";
        }
    }

    const SessionEndAnswer answer = driver_.EndSession();
    EXPECT_TRUE(answer.agreed) << answer.windows << " windows, not all agreeing";
    EXPECT_FALSE(answer.stillRunning) << "the program had not ended when it answered";
    EXPECT_EQ(ExitCode(), row.exitCode);
    if (row.before != Before::StartUpFailed) {
        // The control was closed, let go of its site, and released for good before the
        // process ended.
        std::string teardown;
        for (const std::string& line : StandInLog()) {
            if (line.starts_with("Close") || line.starts_with("SetClientSite null") ||
                line.starts_with("Destroyed")) {
                const auto second = line.find(' ', line.find(' ') + 1);
                teardown += line.substr(0, second) + ",";
            }
        }
        EXPECT_EQ(teardown, "Close 1,SetClientSite null,Destroyed,")
            << "the control was not closed and released";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SessionEnd, testing::ValuesIn(SessionRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
