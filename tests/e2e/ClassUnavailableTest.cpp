// On a system without the browser control's class, start-up fails with the "Application
// Error" box naming the exception, the module and an address; the main window never shows,
// OLE is still left with nothing alive, and the exit code is 1. The module is named as the
// program was started: through a link, by the link's name.
#include "EndToEndTest.h"

#include <regex>

namespace EndToEnd {
namespace {

struct ModuleRow {
    const char* name;
    const char* link; // a link to the program to start it by, or none
    const char* module;
};

// A row as GoogleTest names it in its messages.
void PrintTo(const ModuleRow& row, std::ostream* out) { *out << row.name; }


const ModuleRow ModuleRows[] = {{"ByItsPath", nullptr, "htmlmemo"},
                                {"ThroughALink", "Linked.Name", "Linked.Name"}};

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
    Launch launch = ProgramLaunch({"COM_UNREGISTERED_CLASSES={8856F961-340A-11D0-A96B-00C04FD705A2}"});
    if (row.link != nullptr) {
        std::filesystem::create_symlink(launch.program, work_ / row.link);
        launch.program = work_ / row.link;
    }
    driver_.Start(launch, work_ / "program.log");
    const std::optional<WindowId> box = driver_.WaitForWindow("Application Error");
    ASSERT_TRUE(box) << "no Application Error box";

    // The box copies its caption and text on Ctrl+C, as the system's message boxes do.
    std::optional<std::string> copied;
    for (int attempt = 0; attempt < 20 && !copied; ++attempt) {
        driver_.Activate(*box);
        driver_.Key("ctrl+c");
        Within(1s, [&] {
            copied = driver_.Clipboard();
            return copied && !copied->empty();
        });
    }
    ASSERT_TRUE(copied) << "nothing was copied from the message box";
    const std::vector<std::string> lines = LinesOf(*copied);
    const auto has = [&](const std::regex& pattern) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& line) { return std::regex_match(line, pattern); });
    };
    EXPECT_TRUE(has(std::regex("Application Error"))) << *copied;
    std::string module = row.module;
    module = std::regex_replace(module, std::regex("\\."), "\\.");
    EXPECT_TRUE(has(std::regex("Exception EOleSysError in module " + module +
                               " at [0-9A-F]{8}\\.")))
        << "the first line doesn't name the exception, the module and an address:\n" << *copied;
    EXPECT_TRUE(has(std::regex("Class not registered\\."))) << "no system text with its period";
    EXPECT_FALSE(driver_.WindowTitled(Layout().caption)) << "the main window was shown";

    driver_.Activate(*box);
    driver_.Key("Return");
    EXPECT_EQ(ExitCode(), 1);
    const std::vector<std::string> trace = ComTrace();
    EXPECT_TRUE(std::find(trace.begin(), trace.end(), "OleUninitialize live-objects=0") != trace.end())
        << "OLE not left cleanly";
}

INSTANTIATE_TEST_SUITE_P(Rows, ClassUnavailable, testing::ValuesIn(ModuleRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
