// The message loop: button clicks reach OnClick, and an exception a handler raises is caught
// at the toolkit's boundary, reported in the message-loop error report, and the loop goes on.
#include "VclTestSupport.h"

#include "vcl/gtk/GtkControl.h"
#include <stdexcept>

namespace GuiTests {
namespace {

using MessageLoop = VclTest;

TEST_F(MessageLoop, ClickRunsOnClickWithTheButtonAsSender) {
    TForm1* form = CreateMainForm();
    TObject* sender = nullptr;
    form->onButton = [&](TObject* s) { sender = s; };
    Platform::GtkButtonOf(*form->BitBtn1).clicked();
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
    Glib::signal_timeout().connect(
        [&] {
            if (clicks == 0 || (clicks == 1 && answerer.Count() == 1)) {
                Platform::GtkButtonOf(*form->BitBtn1).clicked();
            }
            return clicks < 2;
        },
        50);
    Application->Run();

    EXPECT_EQ(clicks, 2);
    ASSERT_EQ(answerer.Count(), 1);
    const SeenMessageBox& box = answerer.Seen();
    EXPECT_EQ(box.title, Application->GetTitle().str());
    EXPECT_EQ(box.text, GetParam().reported);
    EXPECT_EQ(box.type, Gtk::MESSAGE_ERROR);
    // The error icon, drawn from the theme.
    EXPECT_EQ(box.iconName, "dialog-error");
    EXPECT_TRUE(box.iconShown);
    EXPECT_TRUE(box.iconDrawn);
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.transientFor, &Platform::GtkWindowOf(*form));
    EXPECT_EQ(box.buttons, 1);
    EXPECT_TRUE(box.hasOk);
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
        RaisedCase{"OleSysError", [] { OleCheck(E_NOINTERFACE); }, "No such interface supported."}),
    [](const testing::TestParamInfo<RaisedCase>& info) { return info.param.name; });

TEST_F(MessageLoop, ProcessMessagesRaisesWhatAHandlerLeftPending) {
    TForm1* form = CreateMainForm();
    form->onButton = [](TObject*) { throw EOleError("from the handler"); };
    Platform::GtkButtonOf(*form->BitBtn1).clicked();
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
    EXPECT_EQ(Application->GetTitle(), "vcl_gui_tests");
    EXPECT_STREQ(g_get_application_name(), "vcl_gui_tests");
}

} // namespace
} // namespace GuiTests
