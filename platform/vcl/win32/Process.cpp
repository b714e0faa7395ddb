// What start-up asks of the system on Windows: the program's module, the end of the session,
// and the show command it was started with.
#include "vcl/startup/Process.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/startup/StartupInfo.h"
#include "vcl/win32/Win32Control.h"

#include <windows.h>

namespace Platform {

namespace {

// Where the session's end goes; see WatchEndRequests.
void (*endRequested)(LifeEvent) = nullptr;

// The system asks every top-level window, shown or not, whether the session may end, and
// then tells each that it ends; the process may be ended as soon as all have returned from
// that. A hidden window of its own hears both whatever else the program has open, a modal
// box or no window at all.
LRESULT CALLBACK SessionProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_QUERYENDSESSION:
        // The program asks nothing before it closes, as after a click on its close box.
        return TRUE;
    case WM_ENDSESSION:
        // FALSE: the session goes on after all, and so does the program.
        if (wParam != FALSE) {
            Guarded([] { endRequested(LifeEvent::SessionEnding); });
        }
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void WatchEndRequests(void (*requested)(LifeEvent event)) {
    const bool watching = endRequested != nullptr;
    endRequested = requested;
    if (watching) {
        return;
    }
    RegisterWindowClass("SessionEnd", SessionProcedure, -1);
    // Top-level, as only those hear of the session's end; never shown, and kept until the
    // process ends.
    CreateWindowExA(WS_EX_TOOLWINDOW, "SessionEnd", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                    ProgramModule(), nullptr);
}

HINSTANCE ProgramInstance() {
    return GetModuleHandleA(nullptr);
}

void ReturnLargeBlocksToTheSystem() {
    // Nothing to set: the system's heap gives large blocks their own pages and returns them
    // when they are freed.
}

int TakeStartupShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
}

} // namespace Platform
