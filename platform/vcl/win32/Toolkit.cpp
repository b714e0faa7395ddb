// The system's windowing under the components: start-up, the message loop, and the program's
// icon.
#include "vcl/Toolkit.h"
#include "kernel/CodePages.h"
#include "rtl/Exceptions.h"
#include "vcl/SignalGuard.h"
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

void HandleToolkitMessage(bool wait) {
    MSG message{};
    if (wait) {
        if (GetMessageA(&message, nullptr, 0, 0) <= 0) {
            return;
        }
    } else if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        return;
    }
    if (message.message == WM_QUIT) {
        return;
    }
    if (IsKeyboardMessage(message.message) &&
        (OfferKeyToOleObject(message) || HandleFormNavigation(message))) {
        UpdateUiActivation();
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
    UpdateUiActivation();
}

bool ToolkitMessagePending() {
    MSG message{};
    return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

void WakeMessageLoop() {
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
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
