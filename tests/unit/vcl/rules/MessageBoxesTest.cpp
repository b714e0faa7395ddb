// What a message box shows and answers for its style.
#include "vcl/rules/MessageBoxes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct BoxCase {
    const char* name;
    UINT style;
    std::vector<int> answers; // the buttons, in order
    // 0 stands for a box that closing does not answer; no button in the table has that value.
    int answerWhenClosed;
    Platform::BoxIcon icon;
};

void PrintTo(const BoxCase& c, std::ostream* out) {
    *out << c.name;
}

class MessageBoxStyle : public testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxStyle, ShowsItsButtonsAndAnswersAsTheSystemsBoxDoes) {
    const BoxCase& c = GetParam();
    std::vector<int> answers;
    // The answers are gathered in the order the buttons come, so the one comparison of vectors
    // checks their number, their identity and their order.
    for (const Platform::BoxButton& button : Platform::BoxButtonsOf(c.style)) {
        answers.push_back(button.answer);
    }
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(Platform::BoxAnswerWhenClosed(c.style), c.answerWhenClosed);
    EXPECT_EQ(Platform::BoxIconOf(c.style), c.icon);
}

using Platform::BoxIcon;

// MB_ICONSTOP and MB_ICONERROR are the same value, so the second row differs from the first only
// by MB_TASKMODAL: a modality bit must change neither buttons nor icon. The function at the end
// turns each row's name into the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Styles, MessageBoxStyle,
    testing::Values(
        // The message-loop report's box, and the start-up report's.
        BoxCase{"OkError", MB_OK | MB_ICONERROR, {IDOK}, IDOK, BoxIcon::Error},
        BoxCase{"OkStopTaskModal", MB_OK | MB_ICONSTOP | MB_TASKMODAL, {IDOK}, IDOK,
                BoxIcon::Error},
        BoxCase{"Plain", MB_OK, {IDOK}, IDOK, BoxIcon::None},
        BoxCase{"OkCancel", MB_OKCANCEL | MB_ICONQUESTION, {IDOK, IDCANCEL}, IDCANCEL,
                BoxIcon::Question},
        BoxCase{"YesNoCancel", MB_YESNOCANCEL | MB_ICONWARNING, {IDYES, IDNO, IDCANCEL},
                IDCANCEL, BoxIcon::Warning},
        // Without Cancel, and more than OK, Esc and the close box do nothing.
        BoxCase{"YesNo", MB_YESNO | MB_ICONINFORMATION, {IDYES, IDNO}, 0, BoxIcon::Information},
        BoxCase{"AbortRetryIgnore", MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, 0,
                BoxIcon::None},
        BoxCase{"RetryCancel", MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, IDCANCEL, BoxIcon::None}),
    [](const testing::TestParamInfo<BoxCase>& info) { return info.param.name; });

// The three styles give 2 + 2 + 3 buttons, whose captions are joined into one list of seven. An
// ampersand marks the letter after it as the access key; OK and Cancel carry none, since Enter and
// Esc serve them.
TEST(MessageBoxStyle, CaptionsMarkTheirAccessKeysAsTheSystemsDo) {
    std::vector<std::string> captions;
    for (const UINT style : {MB_OKCANCEL, MB_YESNO, MB_ABORTRETRYIGNORE}) {
        for (const Platform::BoxButton& button : Platform::BoxButtonsOf(style)) {
            captions.emplace_back(button.caption);
        }
    }
    EXPECT_EQ(captions, (std::vector<std::string>{"OK", "Cancel", "&Yes", "&No", "&Abort",
                                                  "&Retry", "&Ignore"}));
}

} // namespace
