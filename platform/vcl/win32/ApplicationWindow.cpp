// The application's window: it carries the program's task-bar button, with the application's
// title and icon, and owns every form, so that no form has a button of its own.
#include "rtl/Exceptions.h"
#include "vcl/components/Application.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/components/Toolkit.h"
#include "vcl/win32/Win32Control.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace Platform {

namespace {

constexpr const char* ApplicationClassName = "TApplication";
// Where the application's window stands: as far off the screen as minimised windows go.
constexpr int OffScreen = -32000;

std::string applicationTitle;
HICON applicationWindowIcon = nullptr;
HWND applicationWindow = nullptr;
// The forms that the application's minimising hid, to show again when it is restored.
std::vector<HWND> hiddenForms;

// The forms the application window owns that show.
std::vector<HWND> ShownForms() {
    std::vector<HWND> forms;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND hwnd, LPARAM found) -> BOOL {
            if (GetWindow(hwnd, GW_OWNER) == applicationWindow && IsWindowVisible(hwnd)) {
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&forms));
    return forms;
}

void RestoreApplication() {
    ShowWindow(applicationWindow, SW_RESTORE);
    const std::vector<HWND> forms = std::exchange(hiddenForms, {});
    for (const HWND form : forms) {
        if (IsWindow(form)) {
            ShowWindow(form, SW_SHOW);
        }
    }
}

LRESULT CALLBACK ApplicationProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        // Close on the task-bar button closes the main form, as its own close button does.
        Guarded([] {
            if (Application != nullptr && Application->GetMainForm() != nullptr) {
                Application->GetMainForm()->Close();
            }
        });
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
            MinimizeApplication();
            return 0;
        case SC_RESTORE:
            if (IsIconic(hwnd)) {
                RestoreApplication();
                return 0;
            }
            break;
        default:
            break;
        }
        break;
    case WM_ACTIVATE:
        // The task-bar button activates this window, which nobody sees: the form it stands
        // for, the last one active, takes the activation.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            const HWND popup = GetLastActivePopup(hwnd);
            if (popup != hwnd && IsWindowVisible(popup) && IsWindowEnabled(popup)) {
                SetActiveWindow(popup);
                return 0;
            }
        }
        break;
    case WM_NCDESTROY:
        applicationWindow = nullptr;
        hiddenForms.clear();
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void SetIcons() {
    const HICON icon = applicationWindowIcon != nullptr ? applicationWindowIcon
                                                        : LoadIconA(nullptr, IDI_APPLICATION);
    SendMessageA(applicationWindow, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageA(applicationWindow, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

} // namespace

HWND ApplicationWindow() {
    if (applicationWindow == nullptr) {
        RegisterWindowClass(ApplicationClassName, ApplicationProcedure, -1);
        // A system menu, so that the task-bar button offers Restore, Minimize and Close. No
        // size, so that nobody sees the window itself; and far off the screen, where a window
        // manager that Wine hands the program's windows to gets nothing to frame.
        applicationWindow = CreateWindowExA(
            0, ApplicationClassName, applicationTitle.c_str(),
            WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX, OffScreen,
            OffScreen, 0, 0, nullptr, nullptr, ProgramModule(), nullptr);
        if (applicationWindow == nullptr) {
            RaiseLastOSError();
        }
        SetIcons();
    }
    return applicationWindow;
}

void ReleaseApplicationWindow() {
    if (applicationWindow != nullptr) {
        DestroyWindow(applicationWindow);
    }
}

void SetApplicationWindowTitle(const std::string& title) {
    applicationTitle = title;
    if (applicationWindow != nullptr) {
        SetWindowTextA(applicationWindow, title.c_str());
    }
}

void SetApplicationWindowIcon(HICON icon) {
    applicationWindowIcon = icon;
    if (applicationWindow != nullptr) {
        SetIcons();
    }
}

void ShowApplicationButton() {
    const HWND hwnd = ApplicationWindow();
    if (!IsWindowVisible(hwnd)) {
        ShowWindow(hwnd, SW_SHOWNA);
    } else if (IsIconic(hwnd)) {
        // A form that shows shows the program as restored.
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    }
}

void HideUntilRestored(HWND form) {
    if (std::find(hiddenForms.begin(), hiddenForms.end(), form) == hiddenForms.end()) {
        hiddenForms.push_back(form);
    }
}

void MinimizeApplication() {
    for (const HWND form : ShownForms()) {
        HideUntilRestored(form);
        ShowWindow(form, SW_HIDE);
    }
    ShowWindow(ApplicationWindow(), SW_MINIMIZE);
}

} // namespace Platform
