// Reading the stored layout: the controls it makes and binds, the text box's lines, and the
// main form's close. Where the window and its controls show on screen, with the real browser
// control and at each resolution, is ScalingTest's.
#include "VclTestSupport.h"
#include "vcl/gtk/GtkControl.h"

#include "glibptr/GLibPtr.h"

namespace GuiTests {
namespace {

using FormLayout = VclTest;

TEST_F(FormLayout, TheLayoutMakesTheControlsAndBindsThem) {
    TForm1* form = CreateMainForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application->GetMainForm(), form);
    ASSERT_NE(form->WebBrowser1, nullptr);
    ASSERT_NE(form->BitBtn1, nullptr);
    ASSERT_NE(form->Memo1, nullptr);
    EXPECT_EQ(form->FindComponent("memo1"), form->Memo1);
    EXPECT_EQ(form->BitBtn1->GetCaption(), "BitBtn1");
    EXPECT_EQ(Platform::GtkWindowOf(*form).get_title(), "Form1");
    EXPECT_FALSE(Platform::GtkWindowOf(*form).get_visible()) << "forms stay hidden until shown";
}

TEST_F(FormLayout, MemoHoldsTheStoredLinesOfEachKind) {
    // The tests run in the C locale, whose ANSI code page is UTF-8.
    ASSERT_EQ(GetACP(), CP_UTF8);
    TForm1* form = CreateMainForm();
    EXPECT_EQ(form->Memo1->GetText(), "<html>\r\n"
                                      "\tTO = window.setTimeout( \r\n"
                                      "value=\"OFF\" checked onClick=\"\r\n"
                                      "   \"> \xE5\x85\xB3\r\n"
                                      "\r\n"
                                      "</html>\r\n");
    EXPECT_EQ(form->Memo1->Lines->GetCount(), 6);
    EXPECT_EQ(form->Memo1->Lines->GetStrings(3), "   \"> \xE5\x85\xB3");
}

TEST_F(FormLayout, ClosingTheMainFormEndsTheLoopButTheWindowStays) {
    TForm1* form = CreateMainForm();
    bool closed = false;
    // Run shows the form; once its window is mapped, the close comes.
    Glib::signal_timeout().connect(
        [&] {
            if (!Platform::GtkWindowOf(*form).get_mapped()) {
                return true;
            }
            // What the window manager sends for the close button, Alt+F4 or wmctrl -c.
            const Platform::GLibPtr<GdkEvent, gdk_event_free> event(gdk_event_new(GDK_DELETE));
            event->any.window =
                GDK_WINDOW(g_object_ref(Platform::GtkWindowOf(*form).get_window()->gobj()));
            event->any.send_event = TRUE;
            gtk_main_do_event(event.get());
            closed = true;
            return false;
        },
        10);
    Application->Run();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_TRUE(Platform::GtkWindowOf(*form).get_visible());
    EXPECT_TRUE(Platform::GtkWindowOf(*form).get_mapped());
    Platform::RunExitProcs();
    EXPECT_EQ(TForm1::Alive, 0) << "the teardown Run registered takes the forms down";
}

} // namespace
} // namespace GuiTests
