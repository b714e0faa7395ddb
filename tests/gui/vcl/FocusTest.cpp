// Keyboard focus: the first control in tab order takes it when the window first shows, and
// Tab and Shift+Tab go round the controls in tab order, not in the toolkit's geometric order.
#include "VclTestSupport.h"

namespace GuiTests {
namespace {

using Focus = VclTest;

TWinControl* Active(TForm1& form) {
    return form.GetActiveControl();
}

TEST_F(Focus, FirstFocusGoesToThePaneAndTabFollowsTheTabOrder) {
    TForm1* form = CreateMainForm();
    ShowAndWait(*form);
    ASSERT_TRUE(RunUntil([&] { return Active(*form) != nullptr; }));
    EXPECT_EQ(Active(*form), form->WebBrowser1);
    EXPECT_EQ(form->GetWindow().get_focus(), Glib::wrap(static_cast<GtkWidget*>(fakeLog.widget)))
        << "the focus is in the control's own widget";

    Gtk::Window& window = form->GetWindow();
    const std::vector<TWinControl*> forward{form->BitBtn1, form->Memo1, form->WebBrowser1,
                                            form->BitBtn1};
    for (TWinControl* expected : forward) {
        SendKey(window, GDK_KEY_Tab);
        EXPECT_EQ(Active(*form), expected) << "Tab to " << expected->GetName().str();
    }
    const std::vector<TWinControl*> backward{form->WebBrowser1, form->Memo1, form->BitBtn1,
                                             form->WebBrowser1};
    for (TWinControl* expected : backward) {
        SendKey(window, GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
        EXPECT_EQ(Active(*form), expected) << "Shift+Tab to " << expected->GetName().str();
    }
}

TEST_F(Focus, TabOrderCanChange) {
    TForm1* form = CreateMainForm();
    form->Memo1->SetTabOrder(0);
    EXPECT_EQ(form->Memo1->GetTabOrder(), 0);
    EXPECT_EQ(form->WebBrowser1->GetTabOrder(), 1);
    EXPECT_EQ(form->BitBtn1->GetTabOrder(), 2);
    ShowAndWait(*form);
    ASSERT_TRUE(RunUntil([&] { return Active(*form) != nullptr; }));
    EXPECT_EQ(Active(*form), form->Memo1);
    SendKey(form->GetWindow(), GDK_KEY_Tab);
    EXPECT_EQ(Active(*form), form->WebBrowser1);
}

class FocusSkips : public VclTest, public testing::WithParamInterface<DWORD> {};

TEST_P(FocusSkips, ControlsThatActLikeLabelsOrNeverActivateAreNoTabStops) {
    fakeOptions.miscStatus |= GetParam();
    TForm1* form = CreateMainForm();
    EXPECT_FALSE(form->WebBrowser1->GetTabStop());
    ShowAndWait(*form);
    ASSERT_TRUE(RunUntil([&] { return Active(*form) != nullptr; }));
    EXPECT_EQ(Active(*form), form->BitBtn1);
    SendKey(form->GetWindow(), GDK_KEY_Tab);
    EXPECT_EQ(Active(*form), form->Memo1);
    SendKey(form->GetWindow(), GDK_KEY_Tab);
    EXPECT_EQ(Active(*form), form->BitBtn1);
}

INSTANTIATE_TEST_SUITE_P(MiscStatus, FocusSkips,
                         testing::Values(OLEMISC_ACTSLIKELABEL, OLEMISC_NOUIACTIVATE));

TEST_F(Focus, AnOrdinaryControlObjectIsATabStop) {
    TForm1* form = CreateMainForm();
    EXPECT_TRUE(form->WebBrowser1->GetTabStop());
    EXPECT_TRUE(form->BitBtn1->GetTabStop());
    EXPECT_TRUE(form->Memo1->GetTabStop());
}

} // namespace
} // namespace GuiTests
