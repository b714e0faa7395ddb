// The message loop: button clicks reach OnClick, and an exception a handler raises is caught
// at the toolkit's boundary, reported in the message-loop error report, and the loop goes on.
#include "VclTestSupport.h"

#include "vcl/components/Dialogs.h"

#include <stdexcept>

namespace ComponentTests {
namespace {

using MessageLoop = VclTest;

TEST_F(MessageLoop, ClickRunsOnClickWithTheButtonAsSender) {
    TForm1* form = CreateMainForm();
    TObject* sender = nullptr;
    form->onButton = [&](TObject* s) { sender = s; };
    PressButton(*form->BitBtn1);
    EXPECT_EQ(sender, form->BitBtn1);
}

struct RaisedCase {
    const char* name;
    std::function<void()> raise;
    std::string reported;
};

void PrintTo(const RaisedCase& c, std::ostream* out) {
    *out << c.name;
}

class MessageLoopReport : public VclTest, public testing::WithParamInterface<RaisedCase> {};

TEST_P(MessageLoopReport, ExceptionInAHandlerIsReportedAndTheLoopGoesOn) {
    TForm1* form = CreateMainForm();
    int clicks = 0;
    form->onButton = [&](TObject*) {
        if (++clicks == 1) {
            GetParam().raise();
        }
        Application->Terminate();
    };
    MessageBoxAnswerer answerer;
    // The first click raises; once the report is answered, the second click ends the loop.
    Timer clicker(50ms, [&] {
        if (clicks == 0 || (clicks == 1 && answerer.Count() == 1)) {
            PressButton(*form->BitBtn1);
        }
        return clicks < 2;
    });
    Application->Run();

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(answerer.Count(), 1);
    const SeenMessageBox& box = answerer.Seen();
    EXPECT_EQ(box.title, Application->GetTitle().str());
    EXPECT_EQ(box.text, GetParam().reported);
    // The error icon, drawn.
    EXPECT_EQ(box.icon, Platform::BoxIcon::Error);
    EXPECT_TRUE(box.iconShown);
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.owner, form->GetHandle());
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    Platform::RunExitProcs();
}

INSTANTIATE_TEST_SUITE_P(
    Raised, MessageLoopReport,
    testing::Values(
        RaisedCase{"Exception", [] { throw Exception("Access violation at address 0000"); },
                   "Access violation at address 0000."},
        RaisedCase{"EndsInPeriod", [] { throw EOleError("Already a sentence."); },
                   "Already a sentence."},
        RaisedCase{"StandardException", [] { throw std::runtime_error("bad state"); },
                   "bad state."},
        RaisedCase{"OleSysError", [] { OleCheck(E_NOINTERFACE); },
                   OleErrorText(E_NOINTERFACE, "No such interface supported") + "."}),
    [](const testing::TestParamInfo<RaisedCase>& info) { return info.param.name; });

// The loop ends on the system's quit message, however it came: from the main form's close,
// whose exit code is 0, or from any other code of the thread.
TEST_F(MessageLoop, ClosingTheMainFormPostsTheQuitMessage) {
    if (!HasSystemQuitMessage()) {
        GTEST_SKIP() << "the " << ToolkitName() << " backend's loop has no quit message of "
                     << "the system's";
    }
    TForm1* form = CreateMainForm();
    ASSERT_TRUE(ShowAndWait(*form));
    RequestClose(*form);
    std::optional<int> quit;
    EXPECT_TRUE(RunUntil([&] { return (quit = TakeQuitMessage()).has_value(); }))
        << "the close posted no quit message";
    EXPECT_EQ(quit, std::optional<int>(0));
    Platform::RunExitProcs();
}

TEST_F(MessageLoop, AQuitMessageFromElsewhereEndsTheLoop) {
    if (!HasSystemQuitMessage()) {
        GTEST_SKIP() << "the " << ToolkitName() << " backend's loop has no quit message of "
                     << "the system's";
    }
    TForm1* form = CreateMainForm();
    form->onButton = [](TObject*) { PostSystemQuitMessage(); };
    // A loop that never takes the quit message ends at the deadline.
    bool timedOut = false;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    int clicks = 0;
    Timer clicker(50ms, [&] {
        if (std::chrono::steady_clock::now() > deadline) {
            timedOut = true;
            Application->Terminate();
            return false;
        }
        if (clicks == 0 && IsOnScreen(*form)) {
            ++clicks;
            PressButton(*form->BitBtn1);
        }
        return true;
    });
    Application->Run();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(timedOut) << "the loop went on after the quit message";
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_TRUE(IsOnScreen(*form)) << "the window stays until the teardown";
    Platform::RunExitProcs();
}

// The loop takes each message in the character set of the window it is for, so that a
// character typed into a Unicode window, as the browser control's are, arrives whole, even
// one the ANSI code page lacks.
TEST_F(MessageLoop, AUnicodeWindowGetsTheCharactersTypedIntoIt) {
    UnicodeWindow window;
    if (!window.Exists()) {
        GTEST_SKIP() << "the " << ToolkitName() << " backend's windows take UTF-8 alone";
    }
    const std::u32string typed = U"A\u00e9\u4e2d\u03a9\U0001F600";
    for (char32_t character : typed) {
        window.PostCharacter(character);
    }
    EXPECT_TRUE(RunUntil([&] { return window.Received().size() >= typed.size(); }, 5s));
    EXPECT_EQ(window.Received(), typed);
}

TEST_F(MessageLoop, ProcessMessagesRaisesWhatAHandlerLeftPending) {
    TForm1* form = CreateMainForm();
    form->onButton = [](TObject*) { throw EOleError("from the handler"); };
    PressButton(*form->BitBtn1);
    try {
        Application->ProcessMessages();
        FAIL() << "nothing raised";
    } catch (const EOleError& e) {
        EXPECT_EQ(e.Message, "from the handler");
    }
    EXPECT_FALSE(Platform::HasPendingException());
    EXPECT_NO_THROW(Application->ProcessMessages());
}

TEST_F(MessageLoop, TitleComesFromTheExecutable) {
    EXPECT_EQ(Application->GetTitle(), TEST_PROGRAM_TITLE);
    const std::optional<std::string> shown = ProgramDisplayName();
    if (!shown) {
        GTEST_SKIP() << "the " << ToolkitName() << " backend gives the desktop no name of the "
                     << "program's own";
    }
    EXPECT_EQ(*shown, TEST_PROGRAM_TITLE);
}

TEST_F(MessageLoop, TheMessageBoxAnswersTheButtonPressed) {
    MessageBoxAnswerer answerer;
    EXPECT_EQ(Platform::ShowMessageBox(nullptr, "Title", "Text", MB_OK | MB_ICONERROR), IDOK);
    EXPECT_EQ(answerer.Count(), 1);
    EXPECT_EQ(Platform::ShowMessageBox(nullptr, "Title", "Text", MB_OKCANCEL), IDOK);
    EXPECT_EQ(answerer.Seen().buttons, (std::vector<int>{IDOK, IDCANCEL}));
}

} // namespace
} // namespace ComponentTests
