// The Win32 backend's side of a control: the system window that stands for it, and what the
// form, the message loop and the controls share.
#pragma once

#include "vcl/components/ControlWindows.h"

#include <windows.h>

#include <string>

namespace Platform {

// What the backend's windows answer about themselves; a window leads to its object through a
// window property.
class Win32WindowSide {
public:
    HWND Window() const { return hwnd_; }
    // A notification the window sent its parent (WM_COMMAND's code).
    virtual void Command(WORD) {}

    static Win32WindowSide* Of(HWND hwnd);

protected:
    ~Win32WindowSide() = default;
    // Makes `hwnd` this object's window.
    void Attach(HWND hwnd);
    // Forgets the window, which is gone or going.
    void Release();
    // Destroys the window, once its messages no longer reach this object.
    void DestroyOwnWindow();

private:
    HWND hwnd_ = nullptr;
};

// The hidden window that child windows sit in until a form takes them, and again when it
// lets them go: a child window needs a parent from the start.
HWND ParkingWindow();

// Makes a control's child window of the system's class, hidden in the parking window until a
// form takes it; raises when the system refuses.
HWND MakeChildWindow(const char* className, DWORD style, DWORD extendedStyle = 0);

// Passes a parent's WM_COMMAND on to the control that sent it.
void ForwardCommand(WPARAM wParam, LPARAM lParam);

// The program's module, as window classes and resources name it.
HINSTANCE ProgramModule();

// Registers a window class of the program's, once: later calls with the same name do nothing.
// `background` is a system colour (COLOR_...), or -1 for none; raises when the system refuses.
void RegisterWindowClass(const char* name, WNDPROC procedure, int background,
                         HICON icon = nullptr);

// The icon the application loaded for its windows; the system's default one before.
HICON ApplicationIcon();

// The application's window (ApplicationWindow.cpp): it has no size, so nobody sees it, and it
// carries the program's task-bar button, with the application's title and icon. It owns every
// form, so that no form has a button of its own; Close on the button closes the main form.
// Made when first asked for; it goes with the application object (ReleaseApplicationWindow).
HWND ApplicationWindow();
void SetApplicationWindowTitle(const std::string& title);
void SetApplicationWindowIcon(HICON icon);
// Shows the task-bar button, once a form shows.
void ShowApplicationButton();
// Keeps a form hidden while the program is minimised to its button, and shows it when the
// program is restored.
void HideUntilRestored(HWND form);
// Minimises the program to its task-bar button: its forms hide until it is restored, as an
// owned window minimised on its own would sit on the desktop as a title bar.
void MinimizeApplication();

// A keyboard message for a window inside an OLE site goes to its object first; true when the
// object used it.
bool OfferKeyToOleObject(MSG& message);

// Gives an OLE control's user interface back once the focus has moved from it to another of
// the program's windows; the message loop asks after each message.
void UpdateUiActivation();
// Tells the OLE controls with a user interface in the form that the form, their frame, has
// been activated or deactivated.
void TellOleObjectsOfActivation(HWND form, bool active);

// Tab and Shift+Tab move the focus between a form's controls in tab order; true when the
// message was such a move.
bool HandleFormNavigation(const MSG& message);

// A control window of kind `Window` standing for a system window that a subclass makes.
template <class Window>
class Win32Control : public Window, public Win32WindowSide {
public:
    HWND Handle() const override { return Win32WindowSide::Window(); }
    void SetVisible(bool visible) override {
        ShowWindow(Handle(), visible ? SW_SHOWNA : SW_HIDE);
    }
    void SetEnabled(bool enabled) override { EnableWindow(Handle(), enabled ? TRUE : FALSE); }
    void SetSize(int width, int height) override {
        SetWindowPos(Handle(), nullptr, 0, 0, width, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    void Unplace() override {
        if (GetParent(Handle()) != ParkingWindow()) {
            SetParent(Handle(), ParkingWindow());
        }
    }
    bool HasFocus() const override {
        const HWND focus = GetFocus();
        return focus != nullptr && (focus == Handle() || IsChild(Handle(), focus));
    }
    bool TakeFocus(FocusEntry) override {
        SetFocus(Handle());
        return HasFocus();
    }

protected:
    ~Win32Control() { DestroyOwnWindow(); }
};

} // namespace Platform
