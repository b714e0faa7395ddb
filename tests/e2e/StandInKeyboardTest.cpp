// The Windows program's keyboard alone, with the stand-in browser control, which uses no keys
// and logs the ones it is offered: Tab and Shift+Tab move the focus through the controls in
// tab order (pane, button, memo), each key going to the browser control first, which may use
// it to move through its page; Space on the button clicks it, and the second click loads the
// memo's text. The focus entering the pane gives the control its user interface, at its
// page's first part going forward and its last going back, and the focus leaving takes it
// back. Another program's window becoming active, or the control's own Find box, leaves the
// control its user interface. Then, as a table of cases, the control keeps the first N
// presses of Tab, and of Shift+Tab, in its page each time the focus enters it, as a page with
// parts to move through does, and the focus leaves the pane at the next.
#include "EndToEndTest.h"

#include <regex>
#include <set>

namespace EndToEnd {
namespace {

const char* const Pane = "OleControlSite";
const char* const Button = "Button";
const char* const Memo = "Edit";

// What the control was to make of a Tab: keep it in its page, pass it back to the host, or
// none, when it was not the control's to have (the focus was elsewhere).
enum class Offer { Kept, Passed, None };

class StandInKeys : public EndToEndTest {
protected:
    void StartWithStandIn(std::vector<std::string> set = {}) {
        RegisterStandIn();
        for (std::string& each : StandInSet()) {
            set.push_back(each);
        }
        Start(set);
        window_ = MainWindow();
        driver_.Activate(window_);
    }

    std::string Focused() {
        for (const Control& control : driver_.ControlsOf(window_)) {
            if (control.focused) {
                return control.className;
            }
        }
        return "nothing";
    }

    // Waits for the focus to arrive at the main window's control of that class.
    void ExpectFocus(const std::string& className) {
        EXPECT_TRUE(Within(10s, [&] { return Focused() == className; }))
            << "the focus is on " << Focused() << ", not on " << className;
    }

    // Where the control last took its user interface ("first" or "last" part of its page),
    // and whether it has it now.
    std::string Entered() const {
        std::string where;
        for (const std::string& line : StandInLog()) {
            if (line.starts_with("UIActivate ")) {
                where = line.substr(11, line.find(' ', 11) - 11);
            }
        }
        return where;
    }
    bool Active() const { return CountLogged("^UIActivate ") > CountLogged("^UIDeactivate"); }

    void ExpectUserInterface(const std::string& entered, bool active) {
        EXPECT_TRUE(Within(10s, [&] { return Entered() == entered && Active() == active; }))
            << "the control's user interface is '" << Entered() << "' active " << Active()
            << ", not '" << entered << "' active " << active;
    }

    // How many Tab presses, with Shift or without, the control has been offered.
    std::size_t Offers() const { return CountLogged("^Key 9( kept)?$"); }

    // Presses the key and waits for the focus to be on `focus`, the control having made of
    // it what `offer` says.
    void Press(const std::string& key, const std::string& focus, Offer offer) {
        SCOPED_TRACE(key + " to " + focus);
        const std::size_t before = Offers();
        driver_.Key(key);
        if (offer != Offer::None) {
            ASSERT_TRUE(Within(10s, [&] { return Offers() > before; }))
                << key << " was not offered to the control";
            std::string last;
            for (const std::string& line : StandInLog()) {
                if (std::regex_match(line, std::regex("Key 9( kept)?"))) {
                    last = line;
                }
            }
            EXPECT_EQ(last, offer == Offer::Kept ? "Key 9 kept" : "Key 9");
        }
        ExpectFocus(focus);
        EXPECT_EQ(Offers(), before + (offer == Offer::None ? 0 : 1))
            << key << " was offered to the control another number of times";
        switch (offer) {
        case Offer::Kept:
            EXPECT_TRUE(Active()) << "the control gave up its user interface for a kept " << key;
            break;
        case Offer::None:
            ExpectUserInterface(key == "Tab" ? "first" : "last", true);
            break;
        case Offer::Passed:
            ExpectUserInterface(Entered(), false);
            break;
        }
    }

    WindowId window_ = 0;
};

using StandInKeyboard = StandInKeys;

TEST_F(StandInKeyboard, TheFocusTheUserInterfaceAndTheKeys) {
    StartWithStandIn();
    // The first control in tab order has the focus when the window comes up, and the control
    // has its user interface, entered at the page's first part, with the frame's active
    // object set.
    ExpectFocus(Pane);
    ExpectUserInterface("first", true);
    const std::vector<std::string> log = StandInLog();
    const auto activated = std::find_if(log.begin(), log.end(), [](const std::string& line) {
        return line.starts_with("UIActivate ");
    });
    ASSERT_NE(activated, log.end());
    EXPECT_TRUE(activated + 1 != log.end() && activated[1].starts_with("SetActiveObject"))
        << "the control took its user interface without the frame's active object";

    // A character typed into the page reaches the control's window, a Unicode one, whole,
    // though the ANSI code page lacks it.
    driver_.Type("\xe4\xb8\xad");
    WaitLog("^Char U\\+", 1, "the typed character did not reach the page");
    std::set<std::string> chars;
    for (const std::string& line : StandInLog()) {
        if (line.starts_with("Char U+")) {
            chars.insert(line);
        }
    }
    EXPECT_EQ(chars, std::set<std::string>{"Char U+4E2D"});

    // Another program's window becomes active: the thread has no focus then, and the control
    // keeps its user interface, told that its frame and document window are inactive; back
    // in the window, it is told they are active again, and the focus is where it was.
    {
        Driver other;
        Launch notepad;
        notepad.program = "C:\\windows\\notepad.exe";
        other.Start(notepad, work_ / "notepad.log");
        const std::optional<WindowId> editor = other.WaitForWindow("Untitled - Notepad");
        ASSERT_TRUE(editor) << "no other program's window came up";
        other.Activate(*editor);
        WaitLog("^FrameWindowActivate 0$", 1, "the control was not told that its frame went inactive");
        WaitLog("^DocWindowActivate 0$", 1,
                "the control was not told that its document window went inactive");
        WaitLog("^Caret blinks while the frame is inactive$", 1,
                "the control's caret timer did not run while the frame was inactive");
        driver_.Activate(window_);
        WaitLog("^FrameWindowActivate 1$", 1, "the control was not told that its frame is active again");
        WaitLog("^DocWindowActivate 1$", 1,
                "the control was not told that its document window is active again");
        ExpectFocus(Pane);
        EXPECT_EQ(CountLogged("^UIDeactivate"), 0u) << "the control lost its user interface to another program";
        EXPECT_EQ(CountLogged("^UIActivate "), 1u) << "the control took its user interface anew";
        other.Close(*editor);
        EXPECT_EQ(other.WaitExit(), 0) << "the other program did not end";
    }

    // The control's own Find box takes the focus: a window of the program's thread, but none
    // of its controls, so the control keeps its user interface; closed, the focus is back in
    // the pane.
    driver_.Key("ctrl+f");
    WaitLog("^Find box opened$", 1, "Ctrl+F in the page opened no Find box");
    WaitLog("^Caret blinks while the Find box has the focus$", 1,
            "the caret did not blink while the Find box had the focus: the control lost its user "
            "interface, or its timer did not run");
    EXPECT_EQ(CountLogged("^UIDeactivate"), 0u) << "the control lost its user interface to its own Find box";
    // The box is known by its class and its owner: an edit window's title, read from another
    // process, is empty. Alt+F4 goes to it once it is in front; on a busy machine the window
    // manager may hand it the focus a while after it has shown.
    std::optional<WindowId> findBox;
    ASSERT_TRUE(Within(10s, [&] {
        for (const WindowId owned : driver_.OwnedBy(window_)) {
            if (driver_.ClassOf(owned) == Memo) {
                findBox = owned;
            }
        }
        return findBox.has_value();
    })) << "the Find box is not a window the main window owns";
    driver_.Activate(*findBox);
    driver_.Key("alt+F4");
    EXPECT_TRUE(Within(10s, [&] { return !driver_.Exists(*findBox); }))
        << "Alt+F4 did not close the Find box";
    driver_.Activate(window_);
    ExpectFocus(Pane);
    ExpectUserInterface("first", true);

    // Tab order, the pane's control offered each Tab first.
    driver_.Key("Tab");
    ExpectFocus(Button);
    ExpectUserInterface("first", false);
    EXPECT_GT(CountLogged("^Key 9$"), 0u) << "the pane's control was not offered the Tab first";
    const std::size_t offered = CountLogged("^Key 9$");
    driver_.Key("Tab");
    ExpectFocus(Memo);
    EXPECT_EQ(CountLogged("^Key 9$"), offered) << "a Tab in the memo went to the pane's control";
    driver_.Key("Tab");
    ExpectFocus(Pane);
    ExpectUserInterface("first", true);
    driver_.Key("shift+Tab");
    ExpectFocus(Memo);
    ExpectUserInterface("first", false);
    driver_.Key("shift+Tab");
    ExpectFocus(Button);
    // Back into the pane: at the page's last part.
    driver_.Key("shift+Tab");
    ExpectFocus(Pane);
    ExpectUserInterface("last", true);
    driver_.Key("Tab");
    ExpectFocus(Button);
    ExpectUserInterface("last", false);

    // The first press finds no document, the navigation it starts ends later, and the next
    // press loads into the document that navigation made.
    driver_.Key("space");
    WaitLog("^NavigateComplete ", 1, "Space on the button did not navigate");
    driver_.Key("space");
    WaitLog("^Load ", 1, "Space on the button loaded nothing");
    EXPECT_EQ(CloseAndWait(window_), 0) << "after closing the window";
}

// The number of Tab and of Shift+Tab presses the page keeps after each entry, as
// HTMLMEMO_STANDIN_KEEP_TABS sets it; each case starts with the focus in the pane.
class KeptTabs : public StandInKeys, public testing::WithParamInterface<int> {};

TEST_P(KeptTabs, TheFocusLeavesThePaneAtTheNextPressEachWay) {
    const int keep = GetParam();
    StartWithStandIn({"HTMLMEMO_STANDIN_KEEP_TABS=" + std::to_string(keep)});
    ExpectFocus(Pane);
    ExpectUserInterface("first", true);
    const auto presses = [&](const std::string& key) {
        for (int press = 0; press < keep; ++press) {
            Press(key, Pane, Offer::Kept);
        }
    };
    presses("Tab");
    Press("Tab", Button, Offer::Passed);
    // In again backwards: the count starts anew, and Shift+Tab leaves into the memo.
    Press("shift+Tab", Pane, Offer::None);
    presses("shift+Tab");
    Press("shift+Tab", Memo, Offer::Passed);
    // In again forwards, after the Tab presses kept the first time: a new count for each
    // key, the one not touched by the other.
    Press("Tab", Pane, Offer::None);
    presses("Tab");
    presses("shift+Tab");
    Press("shift+Tab", Memo, Offer::Passed);
    EXPECT_EQ(CloseAndWait(window_), 0) << "after closing the window";
}

INSTANTIATE_TEST_SUITE_P(Rows, KeptTabs, testing::Values(0, 2),
                         [](const auto& info) { return "Keep" + std::to_string(info.param); });

} // namespace
} // namespace EndToEnd
