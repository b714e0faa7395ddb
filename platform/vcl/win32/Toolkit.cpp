// The system's windowing under the components: start-up, the message loop, and the program's
// icon.
#include "vcl/components/Toolkit.h"
#include "kernel/CodePages.h"
#include "rtl/Exceptions.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/win32/Win32Control.h"

#include <commctrl.h>

#include <utility>

namespace Platform {

namespace {

HICON applicationIcon = nullptr;

bool IsKeyboardMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

HICON ApplicationIcon() {
    return applicationIcon != nullptr ? applicationIcon : LoadIconA(nullptr, IDI_APPLICATION);
}

bool StartToolkit(int&, char**&) {
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    return true;
}

bool HandleToolkitMessage(bool wait) {
    // A message is taken in the character set of the window it is for: a Unicode window, as
    // the browser control's are, gets its typed characters as UTF-16 rather than squeezed
    // through the ANSI code page, where one the code page lacks would arrive as "?".
    MSG message{};
    while (!PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
        if (!wait) {
            return false;
        }
        WaitMessage();
    }
    const bool unicode = message.hwnd == nullptr || IsWindowUnicode(message.hwnd) != FALSE;
    const BOOL taken = unicode ? PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)
                               : PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);
    if (!taken) {
        return false;
    }
    if (message.message == WM_QUIT) {
        return true;
    }
    if (IsKeyboardMessage(message.message) &&
        (OfferKeyToOleObject(message) || HandleFormNavigation(message))) {
        UpdateUiActivation();
        return false;
    }
    TranslateMessage(&message);
    if (unicode) {
        DispatchMessageW(&message);
    } else {
        DispatchMessageA(&message);
    }
    UpdateUiActivation();
    return false;
}

bool ToolkitMessagePending() {
    MSG message{};
    return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

void PostQuit() {
    PostQuitMessage(0);
}

void SetProgramDisplayName(const AnsiString& name) {
    static bool named = false;
    if (!std::exchange(named, true)) {
        SetApplicationWindowTitle(name.str());
    }
}

bool LoadApplicationIcon(const char* resourceName) {
    // Without the resource the system's standard icon stands in (ApplicationIcon).
    applicationIcon = LoadIconA(ProgramModule(), resourceName);
    SetApplicationWindowIcon(applicationIcon);
    return applicationIcon != nullptr;
}

std::string LowerCaseUtf8(std::string_view utf8) {
    WideText wide = CodePageToWide(utf8, CP_UTF8);
    if (!wide.empty()) {
        CharLowerBuffW(wide.data(), static_cast<DWORD>(wide.size()));
    }
    return WideToCodePage(wide, CP_UTF8);
}

} // namespace Platform
