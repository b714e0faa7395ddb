// A form's system window: its class named after the form's class, placement by outer frame,
// scroll bars of its own that move the controls, the form's font, and the keyboard's moves
// between the controls.
#include "rtl/Exceptions.h"
#include "vcl/Forms.h"
#include "vcl/SignalGuard.h"
#include "vcl/win32/Win32Control.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Platform {

namespace {

constexpr DWORD FormStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// How far one step of a scroll bar's arrow, or of the mouse wheel, scrolls.
constexpr int ScrollLine = 16;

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
        ShowWindow(hwnd, std::exchange(firstShow_, SW_SHOWNORMAL));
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
        UpdateScrollBars();
    }

    int ClientWidth() const override {
        if (!placed_) {
            return form_.GetWidth() - FrameWidth();
        }
        RECT client{};
        GetClientRect(Handle(), &client);
        return client.right;
    }

    int ClientHeight() const override {
        if (!placed_) {
            return form_.GetHeight() - FrameHeight();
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
        const unsigned style = font.GetStyle();
        const HFONT made = CreateFontA(
            font.GetHeight(), 0, 0, 0, (style & (1u << fsBold)) != 0 ? FW_BOLD : FW_NORMAL,
            (style & (1u << fsItalic)) != 0, (style & (1u << fsUnderline)) != 0,
            (style & (1u << fsStrikeOut)) != 0, static_cast<BYTE>(font.GetCharset()),
            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
            font.GetName().c_str());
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

    void Maximize() override { firstShow_ = SW_SHOWMAXIMIZED; }

    void MinimizeWithoutActivation() override { firstShow_ = SW_SHOWMINNOACTIVE; }

    void PutChild(ControlWindow& child, int left, int top) override {
        const HWND hwnd = child.Handle();
        SetParent(hwnd, Handle());
        SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        MoveChild(child, left, top);
    }

    void MoveChild(ControlWindow& child, int left, int top) override {
        const HWND hwnd = child.Handle();
        if (GetParent(hwnd) == Handle()) {
            SetWindowPos(hwnd, nullptr, left - scroll_.x, top - scroll_.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }

    void SetClientExtent(int width, int height) override {
        extent_ = SIZE{width, height};
        UpdateScrollBars();
    }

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
        case WM_SIZE:
            UpdateScrollBars();
            RecordPlacement();
            break;
        case WM_MOVE:
            RecordPlacement();
            break;
        case WM_HSCROLL:
            ScrollWith(SB_HORZ, LOWORD(wParam));
            return 0;
        case WM_VSCROLL:
            ScrollWith(SB_VERT, LOWORD(wParam));
            return 0;
        case WM_MOUSEWHEEL: {
            const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            ScrollTo(scroll_.x, scroll_.y - steps * 3 * ScrollLine);
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(hwnd, focus)) {
                    lastFocus_ = focus;
                }
            } else if (HIWORD(wParam) == 0) { // not minimised
                RestoreFocus();
            }
            return 0;
        case WM_SETFOCUS:
            RestoreFocus();
            return 0;
        case WM_NCDESTROY:
            Release();
            break;
        default:
            break;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    TCustomForm& Form() const { return form_; }
    void AttachWindow(HWND hwnd) { Attach(hwnd); }

private:
    void Make() {
        const std::string className = form_.ClassName().str();
        RegisterWindowClass(className.c_str(), FormProcedure, COLOR_BTNFACE, ApplicationIcon());
        const HWND hwnd = CreateWindowExA(0, className.c_str(), title_.c_str(), FormStyle,
                                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                          CW_USEDEFAULT, nullptr, nullptr, ProgramModule(), this);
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
        if (!placed_ || detached_ || IsIconic(Window()) || IsZoomed(Window())) {
            return;
        }
        RECT outer{};
        GetWindowRect(Window(), &outer);
        Guarded([&] {
            form_.WindowPlaced(outer.left, outer.top, outer.right - outer.left,
                               outer.bottom - outer.top);
        });
    }

    // The bars show while the client area is smaller than the controls' extent; a bar that
    // comes or goes changes the other side, so the ranges are set until they hold.
    void UpdateScrollBars() {
        if (Window() == nullptr) {
            return;
        }
        for (int round = 0; round < 3; ++round) {
            RECT client{};
            GetClientRect(Window(), &client);
            SCROLLINFO horizontal{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0,
                                  std::max(0, static_cast<int>(extent_.cx) - 1),
                                  static_cast<UINT>(client.right), 0, 0};
            SCROLLINFO vertical{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0,
                                std::max(0, static_cast<int>(extent_.cy) - 1),
                                static_cast<UINT>(client.bottom), 0, 0};
            SetScrollInfo(Window(), SB_HORZ, &horizontal, TRUE);
            SetScrollInfo(Window(), SB_VERT, &vertical, TRUE);
            RECT after{};
            GetClientRect(Window(), &after);
            if (after.right == client.right && after.bottom == client.bottom) {
                break;
            }
        }
        ScrollTo(scroll_.x, scroll_.y);
    }

    void ScrollWith(int bar, WORD code) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(Window(), bar, &info);
        const int page = static_cast<int>(info.nPage);
        int position = info.nPos;
        switch (code) {
        case SB_LINEUP: position -= ScrollLine; break;
        case SB_LINEDOWN: position += ScrollLine; break;
        case SB_PAGEUP: position -= page; break;
        case SB_PAGEDOWN: position += page; break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: position = info.nTrackPos; break;
        case SB_TOP: position = 0; break;
        case SB_BOTTOM: position = info.nMax; break;
        default: return;
        }
        if (bar == SB_HORZ) {
            ScrollTo(position, scroll_.y);
        } else {
            ScrollTo(scroll_.x, position);
        }
    }

    // Scrolls the client area, and the controls with it, to show the extent from `x`, `y`.
    void ScrollTo(int x, int y) {
        RECT client{};
        GetClientRect(Window(), &client);
        x = std::clamp(x, 0, std::max(0, static_cast<int>(extent_.cx - client.right)));
        y = std::clamp(y, 0, std::max(0, static_cast<int>(extent_.cy - client.bottom)));
        if (x != scroll_.x || y != scroll_.y) {
            ScrollWindowEx(Window(), scroll_.x - x, scroll_.y - y, nullptr, nullptr, nullptr,
                           nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
            scroll_ = POINT{x, y};
        }
        SetScrollPos(Window(), SB_HORZ, x, TRUE);
        SetScrollPos(Window(), SB_VERT, y, TRUE);
    }

    // The focus goes back to the control that had it when the window was last left, or to
    // the first control in tab order.
    void RestoreFocus() {
        if (detached_) {
            return;
        }
        if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(Window(), lastFocus_) &&
            IsWindowVisible(lastFocus_) && IsWindowEnabled(lastFocus_)) {
            SetFocus(lastFocus_);
            return;
        }
        Guarded([this] {
            if (form_.GetActiveControl() == nullptr) {
                form_.SelectNext(nullptr, true, true);
            }
        });
    }

    TCustomForm& form_;
    AnsiString title_;
    HFONT font_ = nullptr;
    HWND lastFocus_ = nullptr;
    SIZE extent_{0, 0};
    POINT scroll_{0, 0};
    int firstShow_ = SW_SHOWNORMAL;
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
