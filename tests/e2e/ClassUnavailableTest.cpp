// On a system without the browser control's class, start-up fails with the "Application
// Error" box naming the exception, the module and an address, and then the system's text for
// the error; the main window never shows, OLE is still left with nothing alive, and the exit
// code is 1 once the box is dismissed. The module is named as the program was started:
// through a link, by the link's name.
#include "EndToEndTest.h"

#include <regex>

namespace EndToEnd {
namespace {

struct ModuleRow {
    const char* name;
    const char* link; // a link to the program to start it by, or none
    const char* module;
    const char* moduleOnWindows; // nothing: a row Windows can't show
};

// A row as GoogleTest names it in its messages.
void PrintTo(const ModuleRow& row, std::ostream* out) { *out << row.name; }


const ModuleRow ModuleRows[] = {{"ByItsPath", nullptr, "htmlmemo", "htmlmemo.exe"},
                                {"ThroughALink", "Linked.Name", "Linked.Name", nullptr}};

const char* const BrowserClass = "{8856F961-340A-11D0-A96B-00C04FD705A2}";
// REGDB_E_CLASSNOTREG
constexpr std::uint32_t ClassNotRegistered = 0x80040154;

class ClassUnavailable : public EndToEndTest, public testing::WithParamInterface<ModuleRow> {};

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (const char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) {
        lines.push_back(line);
    }
    return lines;
}

TEST_P(ClassUnavailable, StartUpReportsTheErrorAndEndsWithOne) {
    const ModuleRow& row = GetParam();
    const bool windows = driver_.Which() == System::Win32;
    if (windows && row.moduleOnWindows == nullptr) {
        GTEST_SKIP() << "Windows names a module by the file the system loaded it from; a "
                        "symbolic link there is no name of the program's own";
    }
    Launch launch = ProgramLaunch();
    launch.unavailableClasses = {BrowserClass};
    if (row.link != nullptr) {
        std::filesystem::create_symlink(launch.program, work_ / row.link);
        launch.program = work_ / row.link;
    }
    driver_.Start(launch, work_ / "program.log");
    const std::optional<WindowId> box = driver_.WaitForWindow("Application Error");
    ASSERT_TRUE(box) << "no Application Error box";

    const std::optional<std::string> copied = driver_.MessageBoxText(*box);
    const std::vector<std::string> lines = LinesOf(*copied);
    const auto has = [&](const std::regex& pattern) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return std::regex_match(line, pattern); });
    };
    EXPECT_TRUE(has(std::regex("Application Error"))) << *copied;
    std::string module = windows ? row.moduleOnWindows : row.module;
    module = std::regex_replace(module, std::regex("\\."), "\\.");
    const std::regex exception("Exception EOleSysError in module " + module + " at [0-9A-F]{8}\\.");
    const auto first = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::regex_match(line, exception);
    });
    ASSERT_NE(first, lines.end())
        << "no line names the exception, the module and an address:\n" << *copied;
    // The system's text for the error, with a period: on X the platform's own, on Windows
    // what the system says, or the program's own words where it says nothing (Wine lacks
    // the texts of several COM errors).
    std::string expected = "Class not registered.";
    if (windows) {
        const std::optional<std::string> text = driver_.SystemText(ClassNotRegistered);
        expected = text ? *text + "." : "OLE error 80040154.";
    }
    ASSERT_NE(first + 1, lines.end()) << "nothing follows the exception's line:\n" << *copied;
    EXPECT_EQ(first[1], expected) << *copied;
    EXPECT_FALSE(driver_.WindowTitled(Layout().caption)) << "the main window was shown";

    driver_.Activate(*box);
    driver_.Key("Return");
    EXPECT_EQ(ExitCode(), 1);
    EXPECT_FALSE(driver_.WindowTitled(Layout().caption)) << "the main window was shown";
    // OLE on Windows is the system's, which keeps no trace; the stand-in's teardown rows
    // (SessionEnd, StandInLoading) show its objects released there.
    if (!windows) {
        const std::vector<std::string> trace = ComTrace();
        EXPECT_TRUE(std::find(trace.begin(), trace.end(), "OleUninitialize live-objects=0") !=
                    trace.end())
            << "OLE not left cleanly";
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, ClassUnavailable, testing::ValuesIn(ModuleRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
