// What the Windows program's site tells the browser control of itself, as the stand-in
// control asks it when it is given the site: one table. The page is drawn at the desktop's
// scale (the host is aware of the desktop's pixels per inch); everything else stays the
// control's own: its 3-D border, its context menu and its script-error box.
#include "EndToEndTest.h"

#include <sstream>

namespace EndToEnd {
namespace {

// The system's numbers.
constexpr unsigned long DOCHOSTUIFLAG_NO3DBORDER = 0x4;
constexpr unsigned long DOCHOSTUIFLAG_DPI_AWARE = 0x40000000;
constexpr const char* S_OK_TEXT = "0x0";
constexpr const char* S_FALSE_TEXT = "0x1";

// What the control wrote of its host's answers, word by word.
struct HostAnswers {
    std::string answered; // GetHostInfo's result
    unsigned long flags = 0;
    std::string doubleClick;
    std::string menu;     // ShowContextMenu's result
    std::string commands; // whether the site takes commands
};

struct HostRow {
    const char* what;
    bool (*holds)(const HostAnswers&);
};

const HostRow HostRows[] = {
    {"the site answers for the host's UI", [](const HostAnswers& a) { return a.answered == S_OK_TEXT; }},
    {"the page is drawn at the desktop's scale",
     [](const HostAnswers& a) { return (a.flags & DOCHOSTUIFLAG_DPI_AWARE) != 0; }},
    {"the control keeps its 3-D border",
     [](const HostAnswers& a) { return (a.flags & DOCHOSTUIFLAG_NO3DBORDER) == 0; }},
    {"a double click does what the control does with it",
     [](const HostAnswers& a) { return a.doubleClick == "0"; }},
    {"the control shows its own context menu", [](const HostAnswers& a) { return a.menu == S_FALSE_TEXT; }},
    {"the control shows its own script-error box: the site takes no commands",
     [](const HostAnswers& a) { return a.commands == "none"; }},
};

// The words after `first` on the log's first line that starts with it; nothing when none does.
std::optional<std::istringstream> FirstLine(const std::vector<std::string>& log, const std::string& first) {
    for (const std::string& line : log) {
        if (line.starts_with(first + " ")) {
            return std::istringstream(line.substr(first.size() + 1));
        }
    }
    return std::nullopt;
}

using ControlHost = EndToEndTest;

// One start for the whole table: each row reads what the control asked at that start.
TEST_F(ControlHost, TellsTheControlWhatTheTableSays) {
    RegisterStandIn();
    Start(StandInSet());
    const WindowId window = MainWindow();
    WaitLog("^Activated ", 1, "the control was not activated in place");
    const std::vector<std::string> log = StandInLog();
    auto info = FirstLine(log, "HostInfo");
    auto menu = FirstLine(log, "ShowContextMenu");
    auto commands = FirstLine(log, "CommandTarget");
    ASSERT_TRUE(info && menu && commands) << "the stand-in did not ask its host";
    HostAnswers answers;
    std::string flags;
    *info >> answers.answered >> flags >> answers.doubleClick;
    answers.flags = std::stoul(flags, nullptr, 16);
    *menu >> answers.menu;
    *commands >> answers.commands;
    for (const HostRow& row : HostRows) {
        EXPECT_TRUE(row.holds(answers)) << row.what;
    }
    EXPECT_EQ(CloseAndWait(window), 0) << "after closing the window";
}

} // namespace
} // namespace EndToEnd
