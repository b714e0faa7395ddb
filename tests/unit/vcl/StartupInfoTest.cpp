// The show command a program is started with, from the text a launcher writes, and how the
// main form first appears with it: one table for every backend's first showing.
#include "vcl/StartupInfo.h"
#include "kernel/WinUser.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

using Platform::FirstShowing;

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
