// The backend's windows: the object behind each, the hidden window that holds controls no
// form holds, and the program's window classes.
#include "vcl/win32/Win32Control.h"
#include "rtl/Exceptions.h"

namespace Platform {

namespace {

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

HWND MakeChildWindow(const char* className, DWORD style, DWORD extendedStyle) {
    const HWND hwnd = CreateWindowExA(extendedStyle, className, "", WS_CHILD | WS_CLIPSIBLINGS | style, 0, 0,
                                      0, 0, ParkingWindow(), nullptr, ProgramModule(), nullptr);
    if (hwnd == nullptr) {
        RaiseLastOSError();
    }
    return hwnd;
}

} // namespace Platform
