// The system's windowing under the components: start-up, the message loop, the hidden window
// that holds controls no form holds, and the program's icon.
#include "vcl/Toolkit.h"
#include "rtl/Exceptions.h"
#include "vcl/SignalGuard.h"
#include "vcl/win32/Win32Control.h"

#include <commctrl.h>

namespace Platform {

namespace {

HICON applicationIcon = nullptr;

// The window property that leads from a window to the backend's object for it: a property of
// its own, where other windows (a control's own, say) may keep anything in their user data.
constexpr const char* WindowSideProperty = "ComponentWindow";

LRESULT CALLBACK ParkingProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && lParam != 0) {
        ForwardCommand(wParam, lParam);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

bool IsKeyboardMessage(UINT message) {
    return message >= WM_KEYFIRST && message <= WM_KEYLAST;
}

} // namespace

Win32WindowSide* Win32WindowSide::Of(HWND hwnd) {
    return hwnd == nullptr ? nullptr
                           : static_cast<Win32WindowSide*>(GetPropA(hwnd, WindowSideProperty));
}

void Win32WindowSide::Attach(HWND hwnd) {
    hwnd_ = hwnd;
    SetPropA(hwnd, WindowSideProperty, this);
}

void Win32WindowSide::Release() {
    if (hwnd_ != nullptr) {
        RemovePropA(hwnd_, WindowSideProperty);
    }
    hwnd_ = nullptr;
}

void Win32WindowSide::DestroyOwnWindow() {
    if (const HWND hwnd = hwnd_) {
        Release();
        DestroyWindow(hwnd);
    }
}

HINSTANCE ProgramModule() {
    return GetModuleHandleA(nullptr);
}

void RegisterWindowClass(const char* name, WNDPROC procedure, int background, HICON icon) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    if (GetClassInfoExA(ProgramModule(), name, &windowClass)) {
        return;
    }
    windowClass = WNDCLASSEXA{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = ProgramModule();
    windowClass.hIcon = icon;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground =
        background < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    windowClass.lpszClassName = name;
    if (RegisterClassExA(&windowClass) == 0) {
        RaiseLastOSError();
    }
}

HWND ParkingWindow() {
    static const HWND parking = [] {
        RegisterWindowClass("ParkedControls", ParkingProcedure, -1);
        return CreateWindowExA(WS_EX_TOOLWINDOW, "ParkedControls", "", WS_POPUP, 0, 0, 0, 0,
                               nullptr, nullptr, ProgramModule(), nullptr);
    }();
    return parking;
}

void ForwardCommand(WPARAM wParam, LPARAM lParam) {
    if (Win32WindowSide* control = Win32WindowSide::Of(reinterpret_cast<HWND>(lParam))) {
        control->Command(HIWORD(wParam));
    }
}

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
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

bool ToolkitMessagePending() {
    MSG message{};
    return PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE) != FALSE;
}

void WakeMessageLoop() {
    PostThreadMessageA(GetCurrentThreadId(), WM_NULL, 0, 0);
}

void SetProgramDisplayName(const AnsiString&) {
    // The task bar shows each window's own title.
}

bool LoadApplicationIcon(const char* resourceName) {
    if (HICON icon = LoadIconA(ProgramModule(), resourceName)) {
        applicationIcon = icon;
        return true;
    }
    return false;
}

} // namespace Platform
