// The styles of the Windows program's windows as the system keeps them, read from outside:
// one table, each row a style the window manager and the controls act on, of those that Wine
// keeps as the program asks them (its edit control, for one, drops WS_BORDER for a border of
// its own). The stand-in browser control is registered, as it writes down the frame window it
// is given at its in-place activation. Then Close on the program's task-bar button ends it.
#include "EndToEndTest.h"

#include <regex>
#include <sstream>

namespace EndToEnd {
namespace {

// The system's numbers for the styles the rows look at.
constexpr std::uint32_t WS_EX_CLIENTEDGE = 0x200;
constexpr std::uint32_t ES_NOHIDESEL = 0x100;
constexpr std::uint32_t WS_EX_APPWINDOW = 0x40000;
constexpr std::uint32_t WS_EX_TOOLWINDOW = 0x80;
constexpr std::uint32_t BS_TYPEMASK = 0xf;
constexpr std::uint32_t BS_PUSHBUTTON = 0x0;
constexpr std::uint32_t BS_OWNERDRAW = 0xb;

// What the rows read: the form, its owner, its controls, and the frame window the control
// was given, as its log writes handles.
struct Styles {
    WindowId form = 0;
    WindowFacts facts;
    WindowFacts owner;
    std::string ownerTitle;
    Control memo;
    Control button;
    std::string frame;     // the frame window of the control's in-place activation
    std::string frameInfo; // the window its frame information names
};

std::string HandleText(WindowId window) {
    std::ostringstream text;
    text << "0x" << std::hex << window;
    return text.str();
}

struct StyleRow {
    const char* name;
    const char* what;
    bool (*holds)(const Styles&);
};

const StyleRow StyleRows[] = {
    {"MemoEdgeSunken", "the memo's edge is sunken",
     [](const Styles& s) { return (s.memo.exStyle & WS_EX_CLIENTEDGE) != 0; }},
    {"MemoHidesSelection", "the memo hides its selection while it has no focus",
     [](const Styles& s) { return (s.memo.style & ES_NOHIDESEL) == 0; }},
    {"ButtonIsPlainPush", "the button is a push button, not the default one",
     [](const Styles& s) {
         const std::uint32_t type = s.button.style & BS_TYPEMASK;
         return type == BS_PUSHBUTTON || type == BS_OWNERDRAW;
     }},
    {"FormOwnedByApplication", "the form is owned by a window titled with the application's title",
     [](const Styles& s) { return s.facts.owner != 0 && s.ownerTitle == "htmlmemo"; }},
    {"OwnerCarriesButton",
     "that window carries the task-bar button: shown, owned by none, no tool window",
     [](const Styles& s) {
         return s.owner.visible && s.owner.owner == 0 && (s.owner.exStyle & WS_EX_TOOLWINDOW) == 0;
     }},
    {"FormHasNoButton", "the form has no task-bar button of its own",
     [](const Styles& s) { return (s.facts.exStyle & WS_EX_APPWINDOW) == 0; }},
    {"ControlFrameIsForm", "the control's frame window is the form's",
     [](const Styles& s) { return s.frame == HandleText(s.form); }},
    {"ControlFrameInfoIsForm", "the control's frame information names the form",
     [](const Styles& s) { return s.frameInfo == HandleText(s.form); }},
};

using WindowStyles = EndToEndTest;

// One start for the whole table: each row reads what that start's windows keep.
TEST_F(WindowStyles, AsTheTableSays) {
    RegisterStandIn();
    Start(StandInSet());
    const WindowId window = MainWindow();
    WaitLog("^Activated ", 1, "the control was not activated in place");

    Styles styles;
    styles.form = window;
    styles.facts = driver_.FactsOf(window);
    ASSERT_NE(styles.facts.owner, 0u) << "the form has no owner";
    // The owner shows with the form, and under Wine on a loaded machine was seen a moment
    // after it.
    Within(10s, [&] { return driver_.FactsOf(styles.facts.owner).visible; });
    styles.owner = driver_.FactsOf(styles.facts.owner);
    styles.ownerTitle = driver_.TextOf(styles.facts.owner);
    styles.memo = driver_.ControlOf(window, "Edit");
    styles.button = driver_.ControlOf(window, "Button");
    const std::regex frameLine("^FrameWindow (\\S+) (\\S+)$");
    for (const std::string& line : StandInLog()) {
        std::smatch match;
        if (std::regex_match(line, match, frameLine)) {
            styles.frame = match[1];
            styles.frameInfo = match[2];
        }
    }
    ASSERT_FALSE(styles.frame.empty()) << "the control wrote down no frame window";
    for (const StyleRow& row : StyleRows) {
        EXPECT_TRUE(row.holds(styles)) << row.name << ": " << row.what;
    }

    // Close on the task-bar button closes the form, and the program ends.
    driver_.CloseFromTaskBar(window);
    EXPECT_EQ(ExitCode(), 0) << "after Close on the task-bar button";
}

} // namespace
} // namespace EndToEnd
