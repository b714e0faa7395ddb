// The show command a program is started with, from the text a launcher writes, and how the
// main form first appears with it: one table for every backend's first showing.
#include "vcl/startup/StartupInfo.h"
#include "kernel/WinUser.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <utility>

namespace Platform {

inline void PrintTo(ShownAs shown, std::ostream* out) {
    const char* names[] = {"hidden", "normal", "maximized", "minimized"};
    *out << names[static_cast<int>(shown)];
}

} // namespace Platform

namespace {

using Platform::FirstShowing;
using Platform::ShownAs;

struct ShowCase {
    const char* name;
    int command;
    FirstShowing showing;
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstShowingOf : public testing::TestWithParam<ShowCase> {};

TEST_P(FirstShowingOf, MaximisesForThreeMinimisesForSevenAndElseShowsTheStoredPlace) {
    EXPECT_EQ(Platform::FirstShowingOf(GetParam().command), GetParam().showing);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, FirstShowingOf,
    testing::Values(ShowCase{"Maximized", SW_SHOWMAXIMIZED, FirstShowing::Maximized},
                    ShowCase{"MinimizedWithoutActivation", SW_SHOWMINNOACTIVE,
                             FirstShowing::Minimized},
                    // Every other command shows the window at its stored place and size, the
                    // ones that would minimise or hide a later showing among them.
                    ShowCase{"Hide", SW_HIDE, FirstShowing::Stored},
                    ShowCase{"Normal", SW_SHOWNORMAL, FirstShowing::Stored},
                    ShowCase{"Minimized", SW_SHOWMINIMIZED, FirstShowing::Stored},
                    ShowCase{"NoActivate", SW_SHOWNOACTIVATE, FirstShowing::Stored},
                    ShowCase{"Show", SW_SHOW, FirstShowing::Stored},
                    ShowCase{"Minimize", SW_MINIMIZE, FirstShowing::Stored},
                    ShowCase{"ShowNa", SW_SHOWNA, FirstShowing::Stored},
                    ShowCase{"Restore", SW_RESTORE, FirstShowing::Stored},
                    ShowCase{"Default", SW_SHOWDEFAULT, FirstShowing::Stored},
                    ShowCase{"OutOfRange", 12345, FirstShowing::Stored},
                    ShowCase{"Negative", -3, FirstShowing::Stored}),
    [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// The window system as ShowWindow documents it, for a window that has never shown: each
// command's state, and, with the program's start-up information, the first command of the
// process replaced by the start-up information's.
class WindowSystem {
public:
    explicit WindowSystem(std::optional<int> startupCommand) : startup_(startupCommand) {}

    void Show(int command) {
        ++calls_;
        if (std::exchange(first_, false) && startup_) {
            command = *startup_;
        }
        switch (command) {
        case SW_HIDE:
            shown_ = ShownAs::Hidden;
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
        case SW_SHOWMINNOACTIVE:
        case ForceMinimize:
            shown_ = ShownAs::Minimized;
            break;
        case SW_SHOWMAXIMIZED:
            shown_ = ShownAs::Maximized;
            break;
        case SW_SHOW:
        case SW_SHOWNA:
            // In its current state, which for a window never shown is the normal one.
            shown_ = shown_ == ShownAs::Hidden ? ShownAs::Normal : shown_;
            break;
        default: // SW_SHOWNORMAL, SW_SHOWNOACTIVATE, SW_RESTORE, SW_SHOWDEFAULT
            shown_ = ShownAs::Normal;
            break;
        }
    }
    ShownAs Shown() const { return shown_; }
    int Calls() const { return calls_; }

    static constexpr int ForceMinimize = 11; // SW_FORCEMINIMIZE

private:
    std::optional<int> startup_;
    bool first_ = true;
    ShownAs shown_ = ShownAs::Hidden;
    int calls_ = 0;
};

struct StartCase {
    const char* name;
    int startupCommand; // what the launcher put into the start-up information
    ShownAs shown;      // how the main form shows
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.name;
}

class FirstShowingOnWindows : public testing::TestWithParam<StartCase> {};

// Whether the system puts the start-up command in place of the program's first one (Windows)
// or not (Wine), the program shows as its start-up command asks.
TEST_P(FirstShowingOnWindows, ShowsAsTheStartupCommandAsksWhateverTheSystemsFirstShowingDoes) {
    const StartCase& c = GetParam();
    for (const bool overridden : {true, false}) {
        SCOPED_TRACE(overridden ? "with the system's override" : "without it");
        WindowSystem system(overridden ? std::optional<int>(c.startupCommand) : std::nullopt);
        Platform::ShowFirstTime(
            Platform::FirstShowingOf(c.startupCommand),
            [&](int command) { system.Show(command); }, [&] { return system.Shown(); });
        EXPECT_EQ(system.Shown(), c.shown);
        EXPECT_LE(system.Calls(), 2);
    }
}

INSTANTIATE_TEST_SUITE_P(
    StartupCommands, FirstShowingOnWindows,
    testing::Values(StartCase{"Hide", SW_HIDE, ShownAs::Normal},
                    StartCase{"Normal", SW_SHOWNORMAL, ShownAs::Normal},
                    StartCase{"Minimized", SW_SHOWMINIMIZED, ShownAs::Normal},
                    StartCase{"Maximized", SW_SHOWMAXIMIZED, ShownAs::Maximized},
                    StartCase{"NoActivate", SW_SHOWNOACTIVATE, ShownAs::Normal},
                    StartCase{"Show", SW_SHOW, ShownAs::Normal},
                    StartCase{"Minimize", SW_MINIMIZE, ShownAs::Normal},
                    StartCase{"MinimizedWithoutActivation", SW_SHOWMINNOACTIVE,
                              ShownAs::Minimized},
                    StartCase{"ShowNa", SW_SHOWNA, ShownAs::Normal},
                    StartCase{"Restore", SW_RESTORE, ShownAs::Normal},
                    StartCase{"ForceMinimize", WindowSystem::ForceMinimize, ShownAs::Normal}),
    [](const testing::TestParamInfo<StartCase>& info) { return info.param.name; });

TEST(FirstShowingOnWindows, AWindowThatShowsAsAskedIsShownOnce) {
    WindowSystem system(std::nullopt);
    Platform::ShowFirstTime(
        Platform::FirstShowing::Maximized, [&](int command) { system.Show(command); },
        [&] { return system.Shown(); });
    EXPECT_EQ(system.Calls(), 1) << "a second command would show the window twice";
}

struct TextCase {
    const char* name;
    const char* text;
    int command;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

class ShowCommandFromText : public testing::TestWithParam<TextCase> {};

TEST_P(ShowCommandFromText, IsTheNumberOrTheDefault) {
    EXPECT_EQ(Platform::ShowCommandFromText(GetParam().text), GetParam().command);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ShowCommandFromText,
    testing::Values(TextCase{"Three", "3", 3}, TextCase{"Seven", "7", 7}, TextCase{"Zero", "0", 0},
                    TextCase{"Largest", "65535", 65535},
                    TextCase{"TooLarge", "65536", SW_SHOWDEFAULT},
                    TextCase{"Negative", "-1", SW_SHOWDEFAULT},
                    TextCase{"TrailingText", "7x", SW_SHOWDEFAULT},
                    TextCase{"Word", "garbage", SW_SHOWDEFAULT},
                    TextCase{"Empty", "", SW_SHOWDEFAULT},
                    TextCase{"Unset", nullptr, SW_SHOWDEFAULT},
                    TextCase{"Huge", "99999999999999999999", SW_SHOWDEFAULT}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

} // namespace
