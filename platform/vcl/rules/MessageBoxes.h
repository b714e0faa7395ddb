// What a message box shows and answers for its style (MB_...), as the system's MessageBox
// decides it; a backend whose toolkit draws the box itself shows what this says.
#pragma once

#include "kernel/WinTypes.h"
#include "kernel/WinUser.h"

#include <vector>

namespace Platform {

enum class BoxIcon { None, Error, Question, Warning, Information };

// The picture the MB_ICON... part of the style names; the stop, hand and error icon are one.
BoxIcon BoxIconOf(UINT style);

struct BoxButton {
    int answer;          // what the box answers when it is pressed: IDOK, IDCANCEL, ...
    const char* caption; // "&" marks the access key
    friend bool operator==(const BoxButton&, const BoxButton&) = default;
};

// The buttons of the style's button set, in the order they show, the default one first; any
// set but the five below (MB_OKCANCEL ... MB_RETRYCANCEL) shows OK alone.
std::vector<BoxButton> BoxButtonsOf(UINT style);

// The answer when the box is closed without a button, by Esc or by its close box: Cancel in a
// box that has a Cancel button, OK in a box with OK alone; 0 where such a close does nothing
// (Yes and No, or Abort, Retry and Ignore), and the box stays.
int BoxAnswerWhenClosed(UINT style);

} // namespace Platform
