// Under a window manager: the stored bounds are the outer frame's, the start-up show command
// maximises or minimises the main form or shows it at its stored place, and a close request
// from outside ends the loop.
#include "VclTestSupport.h"

#include "vcl/startup/StartupInfo.h"

namespace ComponentTests {
namespace {

using WindowManager = VclTest;

constexpr Placement StoredFrame{192, 107, 544, 375};

TEST_F(WindowManager, TheStoredBoundsAreTheOuterFrame) {
    ASSERT_TRUE(RunUntil(HasWindowManager));
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_TRUE(RunUntil([&] { return FrameOf(*form) == StoredFrame; }))
        << "frame " << FrameOf(*form);
    // The frame takes its share from the client area.
    EXPECT_LT(form->GetClientWidth(), 544);
    EXPECT_LT(form->GetClientHeight(), 375);
    EXPECT_EQ(form->GetWidth(), 544);
    EXPECT_EQ(form->GetLeft(), 192);
    // With room for every control, no scroll bars; where the system's frame leaves too little,
    // both, as the vertical bar's share then takes the width the controls need.
    const bool roomy = HasRoomForTheStoredControls(*form);
    EXPECT_EQ(BarsOf(*form).horizontal, !roomy);
    EXPECT_EQ(BarsOf(*form).vertical, !roomy);
    if (roomy) {
        EXPECT_GE(form->GetClientWidth(), 521);
        EXPECT_GE(form->GetClientHeight(), 345);
    }
}

// One command for each way a main form first shows; which command shows which way is the
// shared decision's table (tests/unit/vcl/startup/StartupInfoTest.cpp), this is each way on screen.
struct ShowCase {
    const char* name;
    int command;
    Platform::FirstShowing showing;
};

void PrintTo(const ShowCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupShow : public VclTest, public testing::WithParamInterface<ShowCase> {
protected:
    void TearDown() override {
        Platform::SetStartupShowCommand(SW_SHOWDEFAULT);
        VclTest::TearDown();
    }
};

TEST_P(StartupShow, TheMainFormAppearsAsTheShowCommandSays) {
    ASSERT_TRUE(RunUntil(HasWindowManager));
    const ShowCase& c = GetParam();
    ASSERT_EQ(Platform::FirstShowingOf(c.command), c.showing);
    Platform::SetStartupShowCommand(c.command);
    TForm1* form = CreateMainForm();
    const auto matches = [&] {
        switch (c.showing) {
        case Platform::FirstShowing::Maximized:
            return IsMaximized(*form) && IsOnScreen(*form);
        case Platform::FirstShowing::Minimized:
            return IsMinimized(*form) && !IsOnScreen(*form);
        case Platform::FirstShowing::Stored:
            break;
        }
        return IsOnScreen(*form) && !IsMaximized(*form) && !IsMinimized(*form) &&
               FrameOf(*form) == StoredFrame;
    };
    // The state must hold for a while: a window manager may map a window before it applies
    // the state it was asked for.
    int held = 0;
    bool reached = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    Timer watch(50ms, [&] {
        held = matches() ? held + 1 : 0;
        reached = held >= 6;
        if (reached || std::chrono::steady_clock::now() > deadline) {
            Application->Terminate();
            return false;
        }
        return true;
    });
    Application->Run();
    EXPECT_TRUE(reached) << "maximised " << IsMaximized(*form) << ", minimised "
                         << IsMinimized(*form) << ", on screen " << IsOnScreen(*form) << ", frame "
                         << FrameOf(*form);
    // Maximised or minimised, the form keeps the bounds it goes back to.
    EXPECT_EQ((Placement{form->GetLeft(), form->GetTop(), form->GetWidth(), form->GetHeight()}),
              StoredFrame);
    Platform::RunExitProcs();
}

INSTANTIATE_TEST_SUITE_P(
    Showings, StartupShow,
    testing::Values(ShowCase{"Maximized", SW_SHOWMAXIMIZED, Platform::FirstShowing::Maximized},
                    ShowCase{"Minimized", SW_SHOWMINNOACTIVE, Platform::FirstShowing::Minimized},
                    ShowCase{"Stored", SW_SHOWMINIMIZED, Platform::FirstShowing::Stored}),
    [](const testing::TestParamInfo<ShowCase>& info) { return info.param.name; });

// The window manager's close (the title bar's button, Alt+F4) and the task bar's Close.
struct CloseCase {
    const char* name;
    bool (*close)(TCustomForm& form);
};

void PrintTo(const CloseCase& c, std::ostream* out) {
    *out << c.name;
}

class CloseFromOutside : public VclTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseFromOutside, EndsTheLoopAndTheWindowStays) {
    ASSERT_TRUE(RunUntil(HasWindowManager));
    TForm1* form = CreateMainForm();
    // The request goes once the form is on screen; a form that never comes ends the loop.
    bool asked = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    Timer closer(20ms, [&] {
        if (std::chrono::steady_clock::now() > deadline) {
            Application->Terminate();
            return false;
        }
        if (!IsOnScreen(*form)) {
            return true;
        }
        EXPECT_TRUE(GetParam().close(*form));
        asked = true;
        return false;
    });
    Application->Run();
    ASSERT_TRUE(asked) << "the form never came on screen: showing " << IsShowing(*form)
                       << ", minimised " << IsMinimized(*form);
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_TRUE(IsOnScreen(*form)) << "the window stays until the teardown";
    Platform::RunExitProcs();
}

INSTANTIATE_TEST_SUITE_P(Requests, CloseFromOutside,
                         testing::Values(CloseCase{"WindowManager", CloseFromWindowManager},
                                         CloseCase{"TaskBar", CloseFromTaskBar}),
                         [](const testing::TestParamInfo<CloseCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace ComponentTests
