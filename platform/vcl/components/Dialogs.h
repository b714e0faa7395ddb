// Message boxes.
#pragma once

#include "kernel/WinTypes.h"
#include "kernel/WinUser.h"
#include "rtl/AnsiString.h"

namespace Platform {

// A modal message box with an OK button: over the window `owner` when there is one, on its own
// otherwise, with the icon that `style` names (MB_ICON...) or none. Narrow texts are in the
// ANSI code page. Answers the response of the button pressed.
int ShowMessageBox(HWND owner, const AnsiString& title, const AnsiString& text, UINT style);

// Ends the modal loop of every message box that is up, as its OK button would.
void CloseMessageBoxes();

} // namespace Platform
