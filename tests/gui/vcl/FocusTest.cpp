// Keyboard focus around a control object that reports it acts like a label or never takes the
// user interface: such an object is no tab stop. The stand-in reports that, which the real
// browser control never does; the focus with the real pane is tested with the program's own
// window (tests/gui/program/KeyboardFocusTest.cpp).
#include "VclTestSupport.h"
#include "vcl/gtk/GtkControl.h"

namespace GuiTests {
namespace {

TWinControl* Active(TForm1& form) {
    return form.GetActiveControl();
}

class FocusSkips : public VclTest, public testing::WithParamInterface<DWORD> {};

TEST_P(FocusSkips, ControlsThatActLikeLabelsOrNeverActivateAreNoTabStops) {
    fakeOptions.miscStatus |= GetParam();
    TForm1* form = CreateMainForm();
    EXPECT_FALSE(form->WebBrowser1->GetTabStop());
    ShowAndWait(*form);
    ASSERT_TRUE(RunUntil([&] { return Active(*form) != nullptr; }));
    EXPECT_EQ(Active(*form), form->BitBtn1);
    SendKey(Platform::GtkWindowOf(*form), GDK_KEY_Tab);
    EXPECT_EQ(Active(*form), form->Memo1);
    SendKey(Platform::GtkWindowOf(*form), GDK_KEY_Tab);
    EXPECT_EQ(Active(*form), form->BitBtn1);
}

INSTANTIATE_TEST_SUITE_P(MiscStatus, FocusSkips,
                         testing::Values(OLEMISC_ACTSLIKELABEL, OLEMISC_NOUIACTIVATE));

} // namespace
} // namespace GuiTests
