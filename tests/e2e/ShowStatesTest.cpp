// The show state a launcher passes, through the program from start to close: 3 maximises the
// window, 7 starts the program minimised with the window not shown, anything else, or none,
// shows it at its stored place and size. Which state shows which way, and which texts are a
// state, are the tables of the shared decision (tests/unit/vcl/StartupInfoTest.cpp); here is
// one start for each way of showing, and one for each way the launcher may leave it.
#include "EndToEndTest.h"

namespace EndToEnd {
namespace {

enum class Showing { Maximised, Minimised, AtStoredPlace };

struct ShowRow {
    const char* name;
    std::optional<std::string> state; // DESKTOP_STARTUP_SHOWWINDOW's text; nothing: unset
    Showing expected;
};

// A row as GoogleTest names it in its messages.
void PrintTo(const ShowRow& row, std::ostream* out) { *out << row.name; }


const ShowRow ShowRows[] = {
    {"Maximise", "3", Showing::Maximised},
    {"Minimise", "7", Showing::Minimised},
    // A hiding state, which only a later showing would follow; no number; none.
    {"Hide", "0", Showing::AtStoredPlace},
    {"Garbage", "garbage", Showing::AtStoredPlace},
    {"Absent", std::nullopt, Showing::AtStoredPlace},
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
        return state.minimised && !state.viewable;
    case Showing::AtStoredPlace:
        return !state.maximised && !state.minimised && !state.hidden && !state.fullScreen &&
               state.viewable && driver.FrameOf(window) == Layout().frame;
    }
    return false;
}

TEST_P(ShowStates, TheWindowShowsAsTheLauncherAsked) {
    const ShowRow& row = GetParam();
    if (row.state) {
        Start({"DESKTOP_STARTUP_SHOWWINDOW=" + *row.state});
    } else {
        Start({}, {"DESKTOP_STARTUP_SHOWWINDOW"});
    }
    const WindowId window = MainWindow();
    EXPECT_TRUE(Holds(30s, [&] { return ShowsAs(driver_, window, row.expected); }))
        << "frame " << Describe(driver_.FrameOf(window)) << " (stored "
        << Describe(Layout().frame) << "), " << Describe(driver_.StateOf(window));
    EXPECT_EQ(CloseAndWait(window), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ShowStates, testing::ValuesIn(ShowRows),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace EndToEnd
