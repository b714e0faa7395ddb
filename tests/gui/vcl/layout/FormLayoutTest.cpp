// Reading the stored layout: the controls it makes and binds, the text box's lines, and the
// main form's close. Where the window and its controls show on screen, with the system's own
// browser control and at each resolution, is ScalingTest's.
#include "VclTestSupport.h"

#include "TestText.h"

namespace ComponentTests {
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
    EXPECT_EQ(TitleOf(*form), "Form1");
    EXPECT_FALSE(IsShowing(*form)) << "forms stay hidden until shown";
}

TEST_F(FormLayout, MemoHoldsTheStoredLinesOfEachKind) {
    ANSI_CODE_PAGE_OR_SKIP(scope, CP_UTF8);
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
    // Run shows the form; once its window is on screen, the close comes.
    Timer closer(10ms, [&] {
        if (!IsOnScreen(*form)) {
            return true;
        }
        RequestClose(*form);
        closed = true;
        return false;
    });
    Application->Run();
    EXPECT_TRUE(closed);
    EXPECT_TRUE(Application->GetTerminated());
    EXPECT_TRUE(IsShowing(*form));
    EXPECT_TRUE(IsOnScreen(*form));
    Platform::RunExitProcs();
    EXPECT_EQ(TForm1::Alive, 0) << "the teardown Run registered takes the forms down";
}

// The client area shows the form's colour where no control covers it, as the system paints
// a window's background: the layout's button face, a window's background, or a colour of
// its own.
struct ColorCase {
    const char* name;
    TColor color;
    std::function<unsigned()> shown;
};

void PrintTo(const ColorCase& c, std::ostream* out) {
    *out << c.name;
}

class FormColor : public VclTest, public testing::WithParamInterface<ColorCase> {};

TEST_P(FormColor, TheClientAreaShowsTheFormsColour) {
    TForm1* form = CreateMainForm();
    if (GetParam().color != clBtnFace) {
        form->SetColor(GetParam().color);
    }
    EXPECT_EQ(form->GetColor(), GetParam().color);
    ASSERT_TRUE(ShowAndWait(*form));
    const unsigned expected = GetParam().shown();
    // Between the pane and the memo, where no control is.
    std::optional<unsigned> shown;
    EXPECT_TRUE(RunUntil([&] { return (shown = ClientPixelOf(*form, 306, 100)) == expected; }))
        << std::hex << "shows " << shown.value_or(0) << ", not " << expected;
}

INSTANTIATE_TEST_SUITE_P(
    Colors, FormColor,
    testing::Values(ColorCase{"ButtonFace", clBtnFace, ButtonFaceColor},
                    ColorCase{"Window", clWindow, WindowBackgroundColor},
                    ColorCase{"Red", clRed, [] { return 0xFF0000u; }},
                    ColorCase{"OwnColour", 0x336699, [] { return 0x996633u; }}),
    [](const testing::TestParamInfo<ColorCase>& info) { return info.param.name; });

} // namespace
} // namespace ComponentTests
