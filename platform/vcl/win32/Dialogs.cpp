// Message boxes: the system's own.
#include "vcl/Dialogs.h"

namespace Platform {

int ShowMessageBox(HWND owner, const AnsiString& title, const AnsiString& text, UINT style) {
    return MessageBoxA(owner, text.c_str(), title.c_str(), style);
}

} // namespace Platform
