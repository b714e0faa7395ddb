// The memo over the system's multi-line EDIT control.
#include "vcl/components/Memo.h"
#include "rtl/Exceptions.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/win32/Win32Control.h"

#include <algorithm>
#include <string>

namespace Platform {

namespace {

AnsiString WindowText(HWND hwnd) {
    const int length = GetWindowTextLengthA(hwnd);
    if (length <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    const int copied = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(0, copied)));
    return AnsiString(std::move(text));
}

// A multi-line edit. Word wrap is a style the edit takes only when it is made, so a change of
// it makes the window anew, with the text, place and font of the old one.
class Win32MemoWindow final : public Win32Control<MemoWindow> {
public:
    Win32MemoWindow() { Attach(Make(wordWrap_, false, false)); }

    AnsiString GetText() const override { return WindowText(Handle()); }

    void SetText(const AnsiString& text) override {
        SetWindowTextA(Handle(), text.c_str());
        ++version_;
    }

    // The text goes in at the end; the selection and the lines in view stay where they were.
    void AppendText(const AnsiString& text) override {
        const HWND edit = Handle();
        DWORD selectionStart = 0;
        DWORD selectionEnd = 0;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&selectionStart),
                     reinterpret_cast<LPARAM>(&selectionEnd));
        const LRESULT firstVisible = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
        const int end = GetWindowTextLengthA(edit);
        SendMessageA(edit, EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(end));
        SendMessageA(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageA(edit, EM_SETSEL, selectionStart, static_cast<LPARAM>(selectionEnd));
        const LRESULT nowVisible = SendMessageA(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
        SendMessageA(edit, EM_LINESCROLL, 0, static_cast<LPARAM>(firstVisible - nowVisible));
        ++version_;
    }

    unsigned long TextVersion() const override { return version_; }

    void SetLayout(bool wordWrap, bool horizontalBar, bool verticalBar) override {
        if (wordWrap != wordWrap_ || horizontalBar != horizontalBar_ ||
            verticalBar != verticalBar_) {
            Remake(wordWrap, horizontalBar, verticalBar);
        }
    }

    bool GetReadOnly() const override {
        return (GetWindowLongPtrA(Handle(), GWL_STYLE) & ES_READONLY) != 0;
    }
    void SetReadOnly(bool readOnly) override {
        SendMessageA(Handle(), EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
    }

    void Command(WORD code) override {
        if (code == EN_CHANGE) {
            ++version_;
        }
    }

private:
    HWND Make(bool wordWrap, bool horizontalBar, bool verticalBar) {
        // A sunken edge, as the system draws a text box's, and the selection hidden while the
        // edit has no focus (no ES_NOHIDESEL).
        DWORD style = WS_TABSTOP | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
        if (!wordWrap) {
            style |= ES_AUTOHSCROLL;
        }
        if (horizontalBar) {
            style |= WS_HSCROLL;
        }
        if (verticalBar) {
            style |= WS_VSCROLL;
        }
        const HWND hwnd = MakeChildWindow("EDIT", style, WS_EX_CLIENTEDGE);
        // Without this an edit holds 30,000 characters at most.
        SendMessageA(hwnd, EM_SETLIMITTEXT, 0, 0);
        wordWrap_ = wordWrap;
        horizontalBar_ = horizontalBar;
        verticalBar_ = verticalBar;
        return hwnd;
    }

    void Remake(bool wordWrap, bool horizontalBar, bool verticalBar) {
        const HWND old = Handle();
        const AnsiString text = GetText();
        RECT place{};
        GetWindowRect(old, &place);
        const HWND parent = GetParent(old);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        const bool visible = IsWindowVisible(old) != FALSE;
        const bool enabled = IsWindowEnabled(old) != FALSE;
        const bool readOnly = GetReadOnly();
        const LRESULT font = SendMessageA(old, WM_GETFONT, 0, 0);

        const HWND hwnd = Make(wordWrap, horizontalBar, verticalBar);
        SetParent(hwnd, parent);
        SetWindowPos(hwnd, old, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_NOACTIVATE);
        SendMessageA(hwnd, WM_SETFONT, static_cast<WPARAM>(font), FALSE);
        SendMessageA(hwnd, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
        EnableWindow(hwnd, enabled ? TRUE : FALSE);
        SetWindowTextA(hwnd, text.c_str());
        Attach(hwnd);
        DestroyWindow(old);
        if (visible) {
            ShowWindow(hwnd, SW_SHOWNA);
        }
        ++version_;
    }

    unsigned long version_ = 0;
    bool wordWrap_ = true;
    bool horizontalBar_ = false;
    bool verticalBar_ = false;
};

} // namespace

std::unique_ptr<MemoWindow> NewMemoWindow(TMemo&) {
    return std::make_unique<Win32MemoWindow>();
}

} // namespace Platform
