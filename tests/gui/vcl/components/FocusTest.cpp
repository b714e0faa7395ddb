// Keyboard focus around a control object that reports it acts like a label or never takes the
// user interface: such an object is no tab stop. The stand-in reports that, which the real
// browser control never does; the focus with the real pane is tested with the program's own
// window (tests/gui/program/KeyboardFocusTest.cpp).
#include "VclTestSupport.h"

namespace ComponentTests {
namespace {

class FocusSkips : public VclTest, public testing::WithParamInterface<DWORD> {};

TEST_P(FocusSkips, ControlsThatActLikeLabelsOrNeverActivateAreNoTabStops) {
    fakeOptions.miscStatus |= GetParam();
    TForm1* form = CreateMainForm();
    EXPECT_FALSE(form->WebBrowser1->GetTabStop());
    ASSERT_TRUE(ShowAndWait(*form));
    ASSERT_TRUE(RunUntil([&] { return form->GetActiveControl() != nullptr; }));
    EXPECT_EQ(form->GetActiveControl(), form->BitBtn1);
    SendKey(*form, Key::Tab);
    EXPECT_EQ(form->GetActiveControl(), form->Memo1);
    SendKey(*form, Key::Tab);
    EXPECT_EQ(form->GetActiveControl(), form->BitBtn1);
    SendKey(*form, Key::Tab, true);
    EXPECT_EQ(form->GetActiveControl(), form->Memo1);
}

INSTANTIATE_TEST_SUITE_P(MiscStatus, FocusSkips,
                         testing::Values(OLEMISC_ACTSLIKELABEL, OLEMISC_NOUIACTIVATE));

} // namespace
} // namespace ComponentTests
