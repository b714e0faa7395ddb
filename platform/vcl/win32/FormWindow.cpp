// A form's system window: its class named after the form's class, placement by outer frame,
// the scrolling client area (ScrollingClient), the form's font, and the keyboard's moves
// between the controls.
#include "rtl/Exceptions.h"
#include "vcl/components/Forms.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/startup/StartupInfo.h"
#include "vcl/win32/Screen.h"
#include "vcl/win32/ScrollingClient.h"
#include "vcl/win32/Win32Control.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Platform {

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;

ShownAs ShownAsOf(HWND hwnd) {
    if (!IsWindowVisible(hwnd)) {
        return ShownAs::Hidden;
    }
    if (IsIconic(hwnd)) {
        return ShownAs::Minimized;
    }
    return IsZoomed(hwnd) ? ShownAs::Maximized : ShownAs::Normal;
}

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

class Win32FormWindow final : public Win32Control<FormWindow> {
public:
    explicit Win32FormWindow(TCustomForm& form) : form_(form) {}

    ~Win32FormWindow() override {
        Detach();
        DestroyOwnWindow();
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        if (ownBrush_ != nullptr) {
            DeleteObject(ownBrush_);
        }
    }

    // The window is made when it is first needed, once the form is whole: its class is named
    // after the form's own class, which a form under construction doesn't have yet.
    HWND Handle() const override {
        if (Window() == nullptr) {
            const_cast<Win32FormWindow*>(this)->Make();
        }
        return Window();
    }

    void SetVisible(bool visible) override {
        if (!visible && Window() == nullptr) {
            return;
        }
        const HWND hwnd = Handle();
        if (!visible) {
            ShowWindow(hwnd, SW_HIDE);
            return;
        }
        if (std::exchange(shown_, true)) {
            ShowWindow(hwnd, SW_SHOWNORMAL);
        } else if (firstShowing_ == FirstShowing::Minimized) {
            // Only the task-bar button shows; the form comes when the program is restored.
            HideUntilRestored(hwnd);
            const HWND application = ApplicationWindow();
            ShowFirstTime(
                firstShowing_, [application](int command) { ShowWindow(application, command); },
                [application] { return ShownAsOf(application); });
            return;
        } else {
            ShowFirstTime(
                firstShowing_, [hwnd](int command) { ShowWindow(hwnd, command); },
                [hwnd] { return ShownAsOf(hwnd); });
        }
        ShowApplicationButton();
        UpdateWindow(hwnd);
    }

    void SetEnabled(bool enabled) override {
        enabled_ = enabled;
        if (Window() != nullptr) {
            EnableWindow(Window(), enabled ? TRUE : FALSE);
        }
    }

    void SetSize(int width, int height) override {
        if (placed_) {
            SetWindowPos(Handle(), nullptr, 0, 0, width, height,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    void Detach() override { detached_ = true; }

    void SetBounds(int left, int top, int width, int height) override {
        if (placed_) {
            SetWindowPos(Handle(), nullptr, left, top, width, height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    void PlaceBeforeShowing() override {
        if (placed_) {
            return;
        }
        SetWindowPos(Handle(), nullptr, form_.GetLeft(), form_.GetTop(),
                     std::max(1, form_.GetWidth()), std::max(1, form_.GetHeight()),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        placed_ = true;
        client_.Update();
    }

    std::optional<int> ClientWidth() const override {
        if (!placed_) {
            return std::nullopt;
        }
        RECT client{};
        GetClientRect(Handle(), &client);
        return client.right;
    }

    std::optional<int> ClientHeight() const override {
        if (!placed_) {
            return std::nullopt;
        }
        RECT client{};
        GetClientRect(Handle(), &client);
        return client.bottom;
    }

    int FrameWidth() const override {
        const RECT frame = Frame();
        return frame.right - frame.left;
    }

    int FrameHeight() const override {
        const RECT frame = Frame();
        return frame.bottom - frame.top;
    }

    void SetTitle(const AnsiString& title) override {
        title_ = title;
        if (Window() != nullptr) {
            SetWindowTextA(Window(), title.c_str());
        }
    }

    void SetFont(const TFont& font) override {
        const HFONT made = CreateFontFrom(FontRequestOf(font));
        if (made == nullptr) {
            return; // the controls keep the font they have
        }
        const HFONT old = std::exchange(font_, made);
        if (Window() != nullptr) {
            for (HWND child = GetWindow(Window(), GW_CHILD); child != nullptr;
                 child = GetWindow(child, GW_HWNDNEXT)) {
                SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
            }
        }
        if (old != nullptr) {
            DeleteObject(old);
        }
    }

    void Maximize() override { firstShowing_ = FirstShowing::Maximized; }

    void MinimizeWithoutActivation() override { firstShowing_ = FirstShowing::Minimized; }

    void PutChild(ControlWindow& child, int left, int top) override {
        const HWND hwnd = child.Handle();
        SetParent(hwnd, Handle());
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        MoveChild(child, left, top);
    }

    void MoveChild(ControlWindow& child, int left, int top) override {
        const HWND hwnd = child.Handle();
        if (GetParent(hwnd) == Handle()) {
            SetWindowPos(hwnd, nullptr, left - client_.ScrollX(), top - client_.ScrollY(), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    void SetClientExtent(int width, int height) override { client_.SetExtent(width, height); }

    LRESULT Receive(UINT message, WPARAM wParam, LPARAM lParam) {
        const HWND hwnd = Window();
        switch (message) {
        case WM_CLOSE:
            if (!detached_) {
                Guarded([this] { form_.Close(); });
            }
            return 0; // the window stays until the application takes it down
        case WM_COMMAND:
            if (lParam != 0) {
                ForwardCommand(wParam, lParam);
                return 0;
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                MinimizeApplication();
                return 0;
            }
            break;
        case WM_SIZE:
            client_.Update();
            RecordPlacement();
            break;
        case WM_MOVE:
            RecordPlacement();
            break;
        case WM_HSCROLL:
            client_.Scroll(SB_HORZ, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_VSCROLL:
            client_.Scroll(SB_VERT, LOWORD(wParam), HIWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL:
        case WM_MOUSEHWHEEL: {
            // A turn away from the user, positive, scrolls up; a tilt right scrolls right.
            const double notches =
                static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
            const bool shift = (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) != 0;
            if (message == WM_MOUSEWHEEL) {
                client_.Wheel(0, -notches, shift);
            } else {
                client_.Wheel(notches, 0, shift);
            }
            return 0;
        }
        case WM_ACTIVATE:
            TellOleObjectsOfActivation(hwnd, LOWORD(wParam) != WA_INACTIVE);
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd, focus)) {
                    lastFocus_ = focus;
                }
            } else if (HIWORD(wParam) == 0) { // not minimised
                Activated();
            }
            return 0;
        case WM_SETFOCUS:
            Activated();
            return 0;
        case WM_ERASEBKGND: {
            // The client area in the form's colour, as the system paints a window's
            // background with its class's brush.
            RECT client{};
            GetClientRect(hwnd, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, Brush());
            return 1;
        }
        case WM_NCDESTROY:
            Release();
            break;
        default:
            break;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    void SetColor(const PaintColor& color) override {
        color_ = color;
        if (ownBrush_ != nullptr) {
            DeleteObject(ownBrush_);
            ownBrush_ = nullptr;
        }
        if (!color.system) {
            ownBrush_ = CreateSolidBrush(RGB(color.red, color.green, color.blue));
        }
        if (Window() != nullptr) {
            InvalidateRect(Window(), nullptr, TRUE);
        }
    }

    TCustomForm& Form() const { return form_; }
    void AttachWindow(HWND hwnd) {
        Attach(hwnd);
        client_.Attach(hwnd);
    }

private:
    // A system colour's brush is the system's own, which is never deleted.
    HBRUSH Brush() const {
        return color_.system ? GetSysColorBrush(color_.index) : ownBrush_;
    }

    void Make() {
        const std::string className = form_.ClassName().str();
        RegisterWindowClass(className.c_str(), FormProcedure, COLOR_BTNFACE, ApplicationIcon());
        // Owned by the application's window, which carries the program's task-bar button.
        const HWND hwnd = CreateWindowExA(0, className.c_str(), title_.c_str(), FormStyle,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                          CW_USEDEFAULT, ApplicationWindow(), nullptr,
                                          ProgramModule(), this);
        if (hwnd == nullptr) {
            RaiseLastOSError();
        }
        // The window's own icon as well as its class's: the task bar and the window switcher
        // ask the window.
        SendMessageA(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(ApplicationIcon()));
        SendMessageA(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(ApplicationIcon()));
        EnableWindow(hwnd, enabled_ ? TRUE : FALSE);
    }

    // The frame's share of the outer size, scroll bars not counted.
    RECT Frame() const {
        RECT frame{0, 0, 0, 0};
        AdjustWindowRectEx(&frame, FormStyle, FALSE, 0);
        return frame;
    }

    void RecordPlacement() {
        if (!placed_ || detached_) {
            return;
        }
        RECT outer{};
        GetWindowRect(Window(), &outer);
        const bool normal = !IsIconic(Window()) && !IsZoomed(Window());
        Guarded([&] {
            form_.WindowPlaced(outer.left, outer.top, outer.right - outer.left,
                               outer.bottom - outer.top, normal);
        });
    }

    // The window keeps its focus while it is left, as a dialog does: the focus goes back to
    // the window that had it. The form decides what happens when none had it yet.
    void Activated() {
        if (detached_) {
            return;
        }
        if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(Window(), lastFocus_) &&
            IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)) {
            SetFocus(lastFocus_);
        }
        Guarded([this] { form_.WindowActivated(); });
    }

    TCustomForm& form_;
    AnsiString title_;
    HFONT font_ = nullptr;
    HWND lastFocus_ = nullptr;
    PaintColor color_;
    HBRUSH ownBrush_ = nullptr;
    ScrollingClient client_;
    FirstShowing firstShowing_ = FirstShowing::Stored;
    bool shown_ = false;
    bool enabled_ = true;
    bool placed_ = false;
    bool detached_ = false;
};

LRESULT CALLBACK FormProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* window = static_cast<Win32FormWindow*>(create->lpCreateParams);
        window->AttachWindow(hwnd);
    }
    if (auto* window = dynamic_cast<Win32FormWindow*>(Win32WindowSide::Of(hwnd))) {
        return window->Receive(message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

} // namespace

bool HandleFormNavigation(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != VK_TAB ||
        (GetKeyState(VK_CONTROL) & 0x8000) != 0 || (GetKeyState(VK_MENU) & 0x8000) != 0) {
        return false;
    }
    auto* window = dynamic_cast<Win32FormWindow*>(
        Win32WindowSide::Of(GetAncestor(message.hwnd, GA_ROOT)));
    if (window == nullptr) {
        return false;
    }
    const bool forward = (GetKeyState(VK_SHIFT) & 0x8000) == 0;
    TCustomForm& form = window->Form();
    Guarded([&] { form.SelectNext(form.GetActiveControl(), forward, true); });
    return true;
}

std::unique_ptr<FormWindow> NewFormWindow(TCustomForm& form) {
    return std::make_unique<Win32FormWindow>(form);
}

} // namespace Platform
