// The stored layout on screen at 96 pixels per inch: the window where the layout puts it,
// the controls exactly as stored, and scroll bars exactly while the controls don't fit.
#include "VclTestSupport.h"

#include <gtkmm/scrollbar.h>

namespace GuiTests {
namespace {

using FormLayout = VclTest;

TEST_F(FormLayout, WindowAndControlsAreWhereTheLayoutPutsThem) {
    TForm1* form = CreateMainForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Application->GetMainForm(), form);
    ASSERT_NE(form->WebBrowser1, nullptr);
    ASSERT_NE(form->BitBtn1, nullptr);
    ASSERT_NE(form->Memo1, nullptr);
    EXPECT_EQ(form->FindComponent("memo1"), form->Memo1);
    EXPECT_EQ(form->BitBtn1->GetCaption(), "BitBtn1");
    EXPECT_EQ(form->GetWindow().get_title(), "Form1");
    EXPECT_FALSE(form->GetWindow().get_visible()) << "forms stay hidden until shown";

    ShowAndWait(*form);
    ASSERT_EQ(Platform::ScreenPixelsPerInch(), 96);
    const Gdk::Rectangle frame = FrameOf(form->GetWindow());
    EXPECT_EQ(frame.get_x(), 192);
    EXPECT_EQ(frame.get_y(), 107);
    EXPECT_EQ(frame.get_width(), 544);
    EXPECT_EQ(frame.get_height(), 375);

    EXPECT_EQ(PlacementOf(*form->WebBrowser1->GetWidget()), (Placement{0, 0, 300, 345}));
    EXPECT_EQ(PlacementOf(*form->BitBtn1->GetWidget()), (Placement{376, 240, 105, 41}));
    EXPECT_EQ(PlacementOf(*form->Memo1->GetWidget()), (Placement{312, 0, 209, 177}));
    guint width = 0;
    guint height = 0;
    form->GetClientLayout().get_size(width, height);
    EXPECT_EQ(width, 521u);
    EXPECT_EQ(height, 345u);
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

struct ScrollCase {
    int clientWidth;
    int clientHeight;
    bool horizontal;
    bool vertical;
};

void PrintTo(const ScrollCase& c, std::ostream* out) {
    *out << c.clientWidth << "x" << c.clientHeight;
}

class ScrollBars : public VclTest, public testing::WithParamInterface<std::vector<ScrollCase>> {};

bool Shown(Gtk::Scrollbar* bar) {
    return bar->get_mapped() && bar->get_child_visible();
}

TEST_P(ScrollBars, ShowExactlyWhileTheClientAreaIsSmallerThanTheControls) {
    TForm1* form = CreateMainForm();
    ShowAndWait(*form);
    Gtk::Window& window = form->GetWindow();
    Gtk::ScrolledWindow& scroller = form->GetScroller();
    const Placement button = PlacementOf(*form->BitBtn1->GetWidget());
    const Placement memo = PlacementOf(*form->Memo1->GetWidget());

    for (const ScrollCase& c : GetParam()) {
        SCOPED_TRACE(testing::Message() << c.clientWidth << "x" << c.clientHeight);
        window.resize(c.clientWidth, c.clientHeight);
        ASSERT_TRUE(RunUntil([&] {
            return window.get_allocated_width() == c.clientWidth &&
                   window.get_allocated_height() == c.clientHeight;
        }));
        RunFor(100ms);
        EXPECT_EQ(Shown(scroller.get_hscrollbar()), c.horizontal);
        EXPECT_EQ(Shown(scroller.get_vscrollbar()), c.vertical);
        // Resizing never moves or resizes a control.
        EXPECT_EQ(form->BitBtn1->GetLeft(), 376);
        EXPECT_EQ(form->Memo1->GetWidth(), 209);
        if (!c.horizontal && !c.vertical) {
            EXPECT_EQ(PlacementOf(*form->BitBtn1->GetWidget()), button);
            EXPECT_EQ(PlacementOf(*form->Memo1->GetWidget()), memo);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Resizing, ScrollBars,
                         testing::Values(std::vector<ScrollCase>{{544, 375, false, false},
                                                                 {521, 345, false, false},
                                                                 {520, 375, true, false},
                                                                 {544, 344, false, true},
                                                                 {400, 300, true, true},
                                                                 {700, 500, false, false}}));

TEST_F(FormLayout, ClosingTheMainFormEndsTheLoopButTheWindowStays) {
    TForm1* form = CreateMainForm();
    bool closed = false;
    Glib::signal_timeout().connect_once(
        [&] {
            // What the window manager sends for the close button, Alt+F4 or wmctrl -c.
            GdkEvent* event = gdk_event_new(GDK_DELETE);
            event->any.window = GDK_WINDOW(g_object_ref(form->GetWindow().get_window()->gobj()));
            event->any.send_event = TRUE;
            gtk_main_do_event(event);
            gdk_event_free(event);
            closed = true;
        },
        200);
    Application->Run();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_TRUE(form->GetWindow().get_visible());
    EXPECT_TRUE(form->GetWindow().get_mapped());
    Platform::RunExitProcs();
    EXPECT_EQ(TForm1::Alive, 0) << "the teardown Run registered takes the forms down";
}

} // namespace
} // namespace GuiTests
