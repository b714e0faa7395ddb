// Keyboard focus in the program's window with the real browser pane, under a window manager
// so the window is active as on a desktop: the first focus goes to the pane, and each Tab or
// Shift+Tab moves the focus exactly one step around the controls, after the page's own
// focusable elements, whatever the pane holds.
#include "ProgramFixture.h"

#include "PageScript.h"

#include "vcl/gtk/GtkControl.h"
#include <ostream>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;
using GuiTests::RunUntil;

struct Key {
    guint keyval;
    GdkModifierType modifiers;
    const char* name;
};
const Key Tab{GDK_KEY_Tab, GdkModifierType(0), "Tab"};
const Key ShiftTab{GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK, "Shift+Tab"};

std::string NameOf(const TWinControl* control) {
    return control != nullptr ? control->GetName().str() : "(none)";
}

class KeyboardFocus : public WithRealBrowser {
protected:
    void SetUp() override {
        WithRealBrowser::SetUp();
        Gtk::Window& window = Platform::GtkWindowOf(*Form1);
        watch_ = window.signal_set_focus().connect([this](Gtk::Widget*) { Note(); });
        ASSERT_TRUE(RunUntil([&] { return window.is_active() && Active() != nullptr; }, 30s))
            << "the window never became active";
    }
    void TearDown() override {
        watch_.disconnect();
        WithRealBrowser::TearDown();
    }

    static TWinControl* Active() { return Form1->GetActiveControl(); }

    // Presses the key and answers the controls the focus was in from then until it settled,
    // the first being the one it was in before.
    std::vector<std::string> Press(const Key& key) {
        trail_ = {Active()};
        GuiTests::SendKey(Platform::GtkWindowOf(*Form1), key.keyval, key.modifiers);
        Settle();
        std::vector<std::string> names;
        for (const TWinControl* control : trail_) {
            names.push_back(NameOf(control));
        }
        return names;
    }

    // Expects the key to move the focus exactly one step, to `to`.
    void ExpectStep(const Key& key, const TWinControl* to) {
        const std::string from = NameOf(Active());
        EXPECT_EQ(Press(key), (std::vector<std::string>{from, NameOf(to)}))
            << key.name << " from " << from;
    }

    // Expects the key to leave the focus in the pane, and the page's focus on `inPage`.
    void ExpectInPage(const Key& key, const std::string& inPage) {
        EXPECT_EQ(Press(key), (std::vector<std::string>{"WebBrowser1"})) << key.name;
        EXPECT_EQ(PageFocus(), inPage) << key.name;
    }

    // The page's focused element by id, or by name and value; "" for none.
    static std::string PageFocus() {
        return GuiTests::EvaluateScript(
                   View(), "var e = document.activeElement;"
                           "!e || e === document.body ? '' : e.id || e.name + '=' + e.value")
            .value_or("<no answer>");
    }

    // Renders the memo's text in the pane as a user does: clicks until the pane has a
    // document, then once more, and waits for the page's element `ready`.
    static void Render(const std::string& ready) {
        if (!Engine()->HasDocument()) {
            ClickUntilThereIsADocument();
        }
        ClickButton();
        ASSERT_TRUE(GuiTests::WaitForScript(View(), ready + " ? 'ready' : ''", "ready"));
    }

private:
    void Note() {
        TWinControl* now = Active();
        if (trail_.empty() || trail_.back() != now) {
            trail_.push_back(now);
        }
    }

    // The engine answers a key before a script sent after it, and hands a key its page did
    // not use back to the window with that answer. After that the focus must stay put.
    void Settle() {
        EXPECT_TRUE(GuiTests::EvaluateScript(View(), "0").has_value()) << "the engine is silent";
        std::size_t seen = trail_.size();
        auto since = std::chrono::steady_clock::now();
        RunUntil(
            [&] {
                const auto now = std::chrono::steady_clock::now();
                if (trail_.size() != seen) {
                    seen = trail_.size();
                    since = now;
                }
                return now - since >= 300ms;
            },
            20s);
    }

    sigc::connection watch_;
    std::vector<TWinControl*> trail_;
};

TEST_F(KeyboardFocus, TheFirstFocusGoesToTheEnginesOwnView) {
    EXPECT_EQ(Active(), Form1->WebBrowser1);
    const Gtk::Widget* focus = Platform::GtkWindowOf(*Form1).get_focus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->gobj(), GTK_WIDGET(Engine()->WebView()));
}

// What the pane holds when the keys are pressed: nothing yet, or a page with nothing that
// takes the focus.
struct Content {
    const char* name;
    const char* html; // null: the pane has no document
};

std::ostream& operator<<(std::ostream& out, const Content& content) {
    return out << content.name;
}

class KeyboardFocusAround : public KeyboardFocus, public testing::WithParamInterface<Content> {};

TEST_P(KeyboardFocusAround, TabAndShiftTabGoRoundOneStepAtATimeFromEachControl) {
    if (GetParam().html != nullptr) {
        SetMemo(GetParam().html);
        Render("document.getElementById('end')");
    }
    ASSERT_EQ(Active(), Form1->WebBrowser1);
    TWinControl* pane = Form1->WebBrowser1;
    TWinControl* button = Form1->BitBtn1;
    TWinControl* memo = Form1->Memo1;
    for (const TWinControl* to : {button, memo, pane, button}) {
        ExpectStep(Tab, to);
    }
    for (const TWinControl* to : {pane, memo, button, pane, memo}) {
        ExpectStep(ShiftTab, to);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pane, KeyboardFocusAround,
    testing::Values(Content{"NoDocument", nullptr},
                    Content{"NothingFocusable",
                            "<p>Nothing on this page takes the focus.</p><p id=end></p>"}),
    [](const testing::TestParamInfo<Content>& info) { return std::string(info.param.name); });

TEST_F(KeyboardFocus, TabVisitsThePagesLinksAndFieldsAndThenLeavesThePane) {
    SetMemo("<a href='#one' id=one>one</a> <a href='#two' id=two>two</a> <input id=three>"
            "<p id=end></p>");
    Render("document.getElementById('end')");
    ASSERT_EQ(Active(), Form1->WebBrowser1);
    ExpectInPage(Tab, "one");
    ExpectInPage(Tab, "two");
    ExpectInPage(Tab, "three");
    ExpectStep(Tab, Form1->BitBtn1);
    EXPECT_EQ(PageFocus(), "") << "the page let its focus go";
    ExpectStep(Tab, Form1->Memo1);
    ExpectStep(Tab, Form1->WebBrowser1);

    ExpectInPage(ShiftTab, "three");
    // Keys reach the page's field, none is kept back from an earlier Tab.
    GuiTests::SendKey(Platform::GtkWindowOf(*Form1), GDK_KEY_x);
    EXPECT_TRUE(GuiTests::WaitForScript(View(), "document.getElementById('three').value", "x"));
    ExpectInPage(ShiftTab, "two");
    ExpectInPage(ShiftTab, "one");
    ExpectStep(ShiftTab, Form1->Memo1);
    ExpectStep(ShiftTab, Form1->BitBtn1);
    ExpectStep(ShiftTab, Form1->WebBrowser1);
}

// The clock page's field blurs itself whenever it gets the focus. The engine then starts its
// next Tab from the top of the page again, so Tab lands on the field each time and never gets
// past it; Shift+Tab goes from the checked switch (the two switches are one stop) to the field
// and back. Neither key leaves the pane, and neither ever moves the focus in the window.
TEST_F(KeyboardFocus, TheClockPageKeepsTabAndShiftTabInsideThePane) {
    Render("document.clock");
    ASSERT_EQ(GuiTests::EvaluateScript(View(), "window.focused = [];"
                                               "window.addEventListener('focus', function (e) {"
                                               "  if (e.target.name) focused.push(e.target.name);"
                                               "}, true); 'spying'"),
              "spying");
    ASSERT_EQ(Active(), Form1->WebBrowser1);
    for (int i = 0; i < 3; ++i) {
        ExpectInPage(Tab, "");
    }
    ExpectInPage(ShiftTab, "rad=OFF");
    ExpectInPage(ShiftTab, "");
    ExpectInPage(ShiftTab, "rad=OFF");
    EXPECT_EQ(GuiTests::EvaluateScript(View(), "focused.join(',')"), "disp,disp,disp,rad,disp,rad");
    EXPECT_EQ(GuiTests::EvaluateScript(View(), "enabled + '|' + document.clock.rad[0].checked + "
                                               "'|' + document.clock.disp.value"),
              "0|true|")
        << "moving the focus switches nothing";
}

TEST_F(KeyboardFocus, InTheMemoEnterStartsALineAndTabMovesOnAndNeitherPressesTheButton) {
    Form1->Memo1->SetText("ab");
    Form1->Memo1->SetFocus();
    ASSERT_EQ(Active(), Form1->Memo1);
    Glib::RefPtr<Gtk::TextBuffer> buffer = Platform::GtkTextViewOf(*Form1->Memo1).get_buffer();
    buffer->place_cursor(buffer->end());
    const unsigned long navigations = Engine()->NavigationsStarted();

    Gtk::Window& window = Platform::GtkWindowOf(*Form1);
    GuiTests::SendKey(window, GDK_KEY_Return);
    GuiTests::SendKey(window, GDK_KEY_c);
    EXPECT_EQ(Form1->Memo1->GetText(), "ab\r\nc");
    ExpectStep(Tab, Form1->WebBrowser1);
    EXPECT_EQ(Form1->Memo1->GetText(), "ab\r\nc") << "Tab is no character of the memo";
    EXPECT_EQ(Engine()->NavigationsStarted(), navigations) << "the button was pressed";
}

TEST_F(KeyboardFocus, TabFollowsAChangedTabOrder) {
    Form1->Memo1->SetTabOrder(1);
    EXPECT_EQ(Form1->WebBrowser1->GetTabOrder(), 0);
    EXPECT_EQ(Form1->Memo1->GetTabOrder(), 1);
    EXPECT_EQ(Form1->BitBtn1->GetTabOrder(), 2);
    ASSERT_EQ(Active(), Form1->WebBrowser1);
    for (const TWinControl* to :
         {static_cast<TWinControl*>(Form1->Memo1), static_cast<TWinControl*>(Form1->BitBtn1),
          static_cast<TWinControl*>(Form1->WebBrowser1)}) {
        ExpectStep(Tab, to);
    }
}

TEST_F(KeyboardFocus, EveryControlIsATabStop) {
    EXPECT_TRUE(Form1->WebBrowser1->GetTabStop());
    EXPECT_TRUE(Form1->BitBtn1->GetTabStop());
    EXPECT_TRUE(Form1->Memo1->GetTabStop());
}

} // namespace
} // namespace ProgramTests
