// A message box's picture, buttons and answers.
#include "vcl/rules/MessageBoxes.h"

namespace Platform {

namespace {

// Reads two separate bit fields of a style, one for the picture and one for the button set. The
// answer for a closed box is worked out from the button list itself, so the two can't disagree.
constexpr BoxButton Ok{IDOK, "OK"};
constexpr BoxButton Cancel{IDCANCEL, "Cancel"};
constexpr BoxButton Abort{IDABORT, "&Abort"};
constexpr BoxButton Retry{IDRETRY, "&Retry"};
constexpr BoxButton Ignore{IDIGNORE, "&Ignore"};
constexpr BoxButton Yes{IDYES, "&Yes"};
constexpr BoxButton No{IDNO, "&No"};

} // namespace

BoxIcon BoxIconOf(UINT style) {
    switch (style & MB_ICONMASK) {
    case MB_ICONHAND:
        return BoxIcon::Error;
    case MB_ICONQUESTION:
        return BoxIcon::Question;
    case MB_ICONEXCLAMATION:
        return BoxIcon::Warning;
    case MB_ICONASTERISK:
        return BoxIcon::Information;
    default:
        return BoxIcon::None;
    }
}

std::vector<BoxButton> BoxButtonsOf(UINT style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {Ok, Cancel};
    case MB_ABORTRETRYIGNORE:
        return {Abort, Retry, Ignore};
    case MB_YESNOCANCEL:
        return {Yes, No, Cancel};
    case MB_YESNO:
        return {Yes, No};
    case MB_RETRYCANCEL:
        return {Retry, Cancel};
    // MB_OK is zero, so a style that names no button set lands here too.
    default:
        return {Ok};
    }
}

int BoxAnswerWhenClosed(UINT style) {
    const std::vector<BoxButton> buttons = BoxButtonsOf(style);
    for (const BoxButton& button : buttons) {
        if (button.answer == IDCANCEL) {
            return IDCANCEL;
        }
    }
    // Reached only without a Cancel button: MB_OK gives IDOK, while MB_YESNO has two buttons and
    // gives 0.
    return buttons.size() == 1 && buttons.front().answer == IDOK ? IDOK : 0;
}

} // namespace Platform
