// The clock page as the pane runs it, read through the page's own script. The page's ticks
// are timed inside the page, so the checks don't depend on how fast this test polls.
#include "ProgramFixture.h"

#include "PageScript.h"

#include "vcl/gtk/GtkControl.h"
#include <ostream>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

// Wraps the page's tick so every tick is counted and timed, and notes the field's value just
// before the first tick writes it.
constexpr const char* TickSpy = R"(
  window.ticks = [];
  window.fieldBeforeFirstTick = null;
  (function () {
    var tick = TOfunc;
    TOfunc = function () {
      if (window.ticks.length == 0) window.fieldBeforeFirstTick = document.clock.disp.value;
      window.ticks.push(performance.now());
      tick();
    };
  })();
  'spying')";

class ClockPage : public WithRealBrowser {
protected:
    void SetUp() override {
        WithRealBrowser::SetUp();
        ClickUntilThereIsADocument();
        ClickButton();
        ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.clock ? 'ready' : ''", "ready"));
        ASSERT_EQ(Run(TickSpy), "spying");
    }

    static std::string Run(const std::string& script) {
        return GuiTests::EvaluateScript(View(), script).value_or("<no answer>");
    }
    // Clicks a switch the way a click event reaches it, and notes when in the page's time.
    static void Switch(const char* which) {
        const int index = std::string(which) == "on" ? 1 : 0;
        Run("window.clickedAt = performance.now(); document.clock.rad[" + std::to_string(index) +
            "].click(); 0");
    }
    // Waits until the time has passed in the page's own clock: a timer set now fires only
    // after every tick that fell due before it.
    static void WaitInPage(int milliseconds) {
        ASSERT_EQ(Run("window.waited = false; setTimeout(function () { window.waited = true; }, " +
                      std::to_string(milliseconds) + "); 'waiting'"),
                  "waiting");
        ASSERT_TRUE(PumpUntil([] { return Run("String(window.waited)") == "true"; }))
            << "the page's timer never fired";
    }
    static std::string Field() { return Run("document.clock.disp.value"); }
    static int Ticks() { return std::stoi(Run("String(window.ticks.length)")); }
    static std::string State() {
        return Run("enabled + '|' + document.clock.rad[0].checked + '|' + "
                   "document.clock.rad[1].checked + '|' + document.clock.disp.value");
    }
};

TEST_F(ClockPage, AsLoadedTheFieldIsEmptyAndOffIsSelectedUntilSomeoneClicks) {
    EXPECT_EQ(State(), "0|true|false|");
    WaitInPage(1300);
    EXPECT_EQ(State(), "0|true|false|");
    EXPECT_EQ(Ticks(), 0);
}

TEST_F(ClockPage, OnTicksEverySecondAfterTheFirstSecondAndASecondOnChangesNothing) {
    Switch("on");
    ASSERT_TRUE(GuiTests::RunUntil([] { return Ticks() >= 1; }, 5s));
    EXPECT_EQ(Run("String(window.fieldBeforeFirstTick)"), "") << "empty until the first tick";
    EXPECT_GE(std::stod(Run("String(window.ticks[0] - window.clickedAt)")), 990.0);
    const std::string first = Field();
    EXPECT_FALSE(first.empty()) << "the tick writes the date and time";

    Switch("on"); // while running: must not start a second chain of ticks
    EXPECT_EQ(State().substr(0, 11), "1|false|tru");
    ASSERT_TRUE(GuiTests::RunUntil([] { return Ticks() >= 4; }, 8s));
    // One tick pending at a time: ticks a second apart, never two close together.
    EXPECT_EQ(Run("window.ticks.slice(1).every((t, i) => t - window.ticks[i] > 900) ? 'apart' : "
                  "window.ticks.join(',')"),
              "apart");
    EXPECT_NE(Field(), first) << "renewed every second";
}

TEST_F(ClockPage, OffWhileRunningEmptiesTheFieldAtOnceAndNoTickFollows) {
    Switch("on");
    ASSERT_TRUE(GuiTests::RunUntil([] { return Ticks() >= 1; }, 5s));
    EXPECT_EQ(Run("window.clickedAt = 0; document.clock.rad[0].click(); "
                  "enabled + '|' + document.clock.disp.value"),
              "0|")
        << "emptied by the click itself";
    const int ticks = Ticks();
    WaitInPage(1500);
    EXPECT_EQ(Ticks(), ticks);
    EXPECT_EQ(State(), "0|true|false|");
}

TEST_F(ClockPage, OffWithinASecondOfOnLeavesNoTick) {
    // Off comes 300 ms after on in the page's own time, however slowly this test gets there.
    Run("document.clock.rad[1].click(); "
        "setTimeout(function () { document.clock.rad[0].click(); }, 300); 0");
    ASSERT_TRUE(PumpUntil([] { return Run("String(enabled)") == "0"; }))
        << "OFF never switched the clock off";
    WaitInPage(1500);
    EXPECT_EQ(Ticks(), 0);
    EXPECT_EQ(State(), "0|true|false|");
}

TEST_F(ClockPage, OffWhileOffChangesNothing) {
    Switch("OFF");
    WaitInPage(1200);
    EXPECT_EQ(Ticks(), 0);
    EXPECT_EQ(State(), "0|true|false|");
}

TEST_F(ClockPage, OnOffOnLeavesOneTickPendingFromTheLastOn) {
    Run("document.clock.rad[1].click(); document.clock.rad[0].click(); "
        "window.clickedAt = performance.now(); document.clock.rad[1].click(); 0");
    ASSERT_TRUE(GuiTests::RunUntil([] { return Ticks() >= 3; }, 8s));
    EXPECT_GE(std::stod(Run("String(window.ticks[0] - window.clickedAt)")), 990.0);
    EXPECT_EQ(Run("window.ticks.slice(1).every((t, i) => t - window.ticks[i] > 900) ? 'apart' : "
                  "window.ticks.join(',')"),
              "apart");
}

TEST_F(ClockPage, TheFieldGivesUpTheFocusAtOnce) {
    // A page hears of focus only while it has the focus itself: its window active and the pane
    // holding the keyboard focus, as when a user clicks into it. Newer engines hold focus events
    // back from a page without it, so the window is activated first, as a user's click would.
    Platform::GtkWindowOf(*Form1).present();
    ASSERT_TRUE(GuiTests::RunUntil([] {
        return Platform::GtkWindowOf(*Form1).is_active() &&
               gtk_widget_has_focus(GTK_WIDGET(View()));
    }));
    ASSERT_TRUE(GuiTests::WaitForScript(View(), "document.hasFocus() ? 'page has focus' : ''",
                                        "page has focus"));
    EXPECT_EQ(Run("window.focusEvents = 0; "
                  "document.clock.disp.addEventListener('focus', () => ++window.focusEvents); "
                  "document.clock.disp.focus(); "
                  "window.focusEvents + ' focus event, ' + "
                  "(document.activeElement === document.clock.disp ? 'kept' : 'given up')"),
              "1 focus event, given up");
}

// ---- the labels in each code page ---------------------------------------------------------

struct LabelCase {
    const char* name;
    const char* locale;
    const char* codePoints; // of the page's characters beyond ASCII, and of its "?"
    friend std::ostream& operator<<(std::ostream& out, const LabelCase& c) { return out << c.name; }
};

class ClockLabels : public WithRealBrowser, public testing::WithParamInterface<LabelCase> {
protected:
    void SetUp() override { MakeWindow(GetParam().locale); }
};

TEST_P(ClockLabels, RenderAsTheCodePageSpellsThem) {
    ClickUntilThereIsADocument();
    ClickButton();
    EXPECT_TRUE(GuiTests::WaitForScript(
        View(),
        "document.body ? Array.from(document.body.textContent).filter(c => c.codePointAt(0) > "
        "127 || c == '?').map(c => c.codePointAt(0)).join(',') : ''",
        GetParam().codePoints));
}

INSTANTIATE_TEST_SUITE_P(CodePages, ClockLabels,
                         testing::Values(LabelCase{"cp936", "zh_CN.GBK", "20851,24320"},
                                         LabelCase{"cp65001", "en_US.UTF-8", "20851,24320"},
                                         LabelCase{"cp1252", "en_US.ISO-8859-1", "63,63"}),
                         [](const testing::TestParamInfo<LabelCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace ProgramTests
