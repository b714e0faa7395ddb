// Message boxes.
#pragma once

#include "kernel/WinTypes.h"
#include "rtl/AnsiString.h"

// The styles of a message box, as the system's MessageBox takes them: one button set, one
// icon and one modality, or'ed together. The stop and the error icon are one picture.
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONHAND = 0x00000010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x00000020;
constexpr UINT MB_ICONEXCLAMATION = 0x00000030;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x00000040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0x000000F0;
constexpr UINT MB_APPLMODAL = 0x00000000;
constexpr UINT MB_SYSTEMMODAL = 0x00001000;
constexpr UINT MB_TASKMODAL = 0x00002000;

namespace Platform {

// A modal message box with an OK button: over the window `owner` when there is one, on its own
// otherwise, with the icon that `style` names (MB_ICON...) or none. Narrow texts are in the
// ANSI code page. Answers the response of the button pressed.
int ShowMessageBox(HWND owner, const AnsiString& title, const AnsiString& text, UINT style);

} // namespace Platform
