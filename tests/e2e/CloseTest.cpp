// Closing the main window with its close box (a polite close request), from its task-bar
// button and with Alt+F4 each end the program with exit code 0, and no COM object is alive
// when OLE is left.
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

enum class CloseBy { Request, TaskBar, AltF4 };

struct CloseRow {
    const char* name;
    CloseBy how;
};

// A row as GoogleTest names it in its messages.
void PrintTo(const CloseRow& row, std::ostream* out) { *out << row.name; }


const CloseRow CloseRows[] = {{"CloseRequest", CloseBy::Request},
                              {"TaskBarButton", CloseBy::TaskBar},
                              {"AltF4", CloseBy::AltF4}};

class Close : public EndToEndTest, public testing::WithParamInterface<CloseRow> {};

TEST_P(Close, EndsTheProgramWithNothingAlive) {
    Start();
    const WindowId window = MainWindow();
    // Alt+F4 goes to whichever window has the focus, so the program's window must have it first.
    driver_.Activate(window);
    if (GetParam().how == CloseBy::Request) {
        driver_.Close(window);
    } else if (GetParam().how == CloseBy::TaskBar) {
        driver_.CloseFromTaskBar(window);
    } else {
        // The window manager takes Alt+F4 from the keyboard. On a busy machine a press right
        // after the focus moved now and then reaches nobody (seen on a fresh Debian 13
        // machine), so it is pressed again, a few times at most, until the program ends.
        for (int press = 0; press < 5; ++press) {
            driver_.Key("alt+F4");
            if (Within(5s, [&] { return !driver_.Running(); })) {
                break;
            }
        }
    }
    EXPECT_EQ(ExitCode(), 0);
    // OLE on Windows is the system's, which keeps no trace; the stand-in's teardown rows
    // (SessionEnd, StandInLoading) show the control released there.
    if (driver_.Which() == System::Win32) {
        return;
    }
    const std::vector<std::string> trace = ComTrace();
    EXPECT_EQ(std::count_if(trace.begin(), trace.end(),
                            [](const std::string& line) { return line.starts_with("OleUninitialize"); }),
              1)
        << "OLE left other than once";
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "OleUninitialize live-objects=0");
}

INSTANTIATE_TEST_SUITE_P(Rows, Close, testing::ValuesIn(CloseRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
