// Message boxes: the system's own.
#include "vcl/components/Dialogs.h"

namespace Platform {

namespace {

// The system's message boxes are dialogs of its class "#32770"; those of this thread are the
// ones ShowMessageBox opened.
BOOL CALLBACK CloseIfMessageBox(HWND hwnd, LPARAM) {
    char className[16] = {};
    if (GetClassNameA(hwnd, className, sizeof className) > 0 &&
        lstrcmpA(className, "#32770") == 0) {
        PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
    }
    return TRUE;
}

} // namespace

int ShowMessageBox(HWND owner, const AnsiString& title, const AnsiString& text, UINT style) {
    return MessageBoxA(owner, text.c_str(), title.c_str(), style);
}

void CloseMessageBoxes() {
    EnumThreadWindows(GetCurrentThreadId(), &CloseIfMessageBox, 0);
}

} // namespace Platform
