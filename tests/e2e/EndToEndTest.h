// The fixture of every end-to-end case: a folder of its own for the run, the driver on the
// test's display, the program started from PROGRAM with its COM trace in the folder, and the
// steps many cases share (the page in the pane, closing and the exit code).
#pragma once

#include "Driver.h"
#include "StoredLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace EndToEnd {

// The clock page as the engine draws it in the pane, in the pane's coordinates: the inside of
// the text field, the field with its border, the two switches' labels, and where to click the
// switches and the field. These come from the page's own layout in the engine, not from the
// form's.
inline constexpr Rect ClockFieldText{12, 12, 150, 12};
inline constexpr Rect ClockFieldBox{4, 4, 180, 24};
inline constexpr Rect ClockLabelOff{28, 30, 16, 16};
inline constexpr Rect ClockLabelOn{70, 30, 16, 16};
inline constexpr int ClockOffX = 16, ClockOnX = 58, ClockSwitchY = 38;
inline constexpr int ClockFieldX = 90, ClockFieldY = 18;

// Where the user's folders of a run lie: "defaults" leaves the XDG folders unset, so they lie
// under HOME and the runtime folder is the cache folder; "named" names each of them, the
// runtime folder made with mode 0700.
enum class Folders { Defaults, Named };

class EndToEndTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A launch of the program with its COM trace in the run's folder.
    Launch ProgramLaunch(std::vector<std::string> set = {}, std::vector<std::string> unset = {});
    void Start(std::vector<std::string> set = {}, std::vector<std::string> unset = {});
    // The home, temporary and XDG folders of a run under `root`, made, as the environment
    // that gives them to the program.
    Launch WithFolders(Launch launch, const std::filesystem::path& root, Folders folders);

    // The main window, once it shows; a failure of the test when it never does.
    WindowId MainWindow();
    // Presses (a click on the button, a key) until the pane shows the clock page, looking for
    // it after each press, and keeps the last picture; false when it never comes. The first
    // press only starts the pane's first navigation; pressing on until the page shows is
    // what a user does.
    bool UntilPageShows(WindowId window, const std::function<void()>& press);
    void ClickButton(WindowId window);
    void ClickMemo(WindowId window);
    void ClickInPane(WindowId window, int x, int y, int button = 1);
    // Looks at the pane until `colour` covers more than `minimum` of it, for `timeout` at
    // most, and answers the share last seen.
    double PaneColourShare(WindowId window, std::uint32_t colour, double minimum, Seconds timeout);
    // Closes the window as a task bar does and answers the exit code (-1: it never ended).
    int CloseAndWait(WindowId window);
    int ExitCode(Seconds timeout = 30s);
    // The COM trace's lines, and the program's output.
    std::vector<std::string> ComTrace() const;
    std::string ProgramOutput() const;
    bool Logged(const std::string& line) const;
    // Keeps a picture under E2E_SCREENSHOTS, when that is set, for a person to look at.
    void Keep(const Picture& picture, const std::string& name) const;
    // Whatever names the process in the shared temporary folder, two levels deep.
    std::vector<std::filesystem::path> LeftInTmp(int pid) const;

    // The stand-in browser control (STANDIN, Windows only), registered in the test's prefix
    // in place of the system's; the environment that has it write its calls and its loads
    // into the run's folder; its log's lines; and a wait for `count` lines matching
    // `pattern` while the program runs, a failure of the test saying `what` when they don't
    // come.
    void RegisterStandIn();
    std::vector<std::string> StandInSet() const;
    std::filesystem::path StandInOutput() const { return work_ / "loaded.html"; }
    std::vector<std::string> StandInLog() const;
    std::size_t CountLogged(const std::string& pattern) const;
    void WaitLog(const std::string& pattern, std::size_t count, const std::string& what);

    std::filesystem::path work_;
    Driver driver_;
    Picture lastPicture_;
};

// Whether the picture shows the clock page in the pane: a white page with the empty text
// field in its border and both switches' labels drawn. An error page, or any other page, draws
// none of these where they are.
bool ClockPageDrawn(const Picture& window);
// What is left in the folders, below them.
std::vector<std::filesystem::path> FilesBelow(const std::vector<std::filesystem::path>& folders);
std::string Listed(const std::vector<std::filesystem::path>& paths);

} // namespace EndToEnd
