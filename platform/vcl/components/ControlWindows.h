// The windows that stand for controls on the screen. A control keeps its own state (bounds,
// text, tab order) and asks its window to show it; a backend makes the windows of its toolkit
// through the New...Window functions below, in its own folder (vcl/gtk, vcl/win32).
#pragma once

#include "kernel/WinTypes.h"
#include "rtl/AnsiString.h"

#include <memory>
#include <optional>

class TButton;
class TCustomForm;
class TFont;
class TMemo;
struct IOleClientSite;
struct IOleObject;

namespace Platform {

struct PaintColor;

// Where the keyboard focus lands in a window that holds focusable parts of its own, an OLE
// object's page, as it moves in: at its first part or at its last (FocusEntryFor).
enum class FocusEntry { First, Last };

// A move forward in tab order, and a focus that the program or a click gives, enter at the
// first part; a move backward enters at the last, so that Shift+Tab walks back through the
// parts in turn.
constexpr FocusEntry FocusEntryFor(bool forward) {
    return forward ? FocusEntry::First : FocusEntry::Last;
}

// What every control asks of its window.
class ControlWindow {
public:
    virtual ~ControlWindow() = default;

    virtual HWND Handle() const = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual void SetEnabled(bool enabled) = 0;
    // The size the window takes on its parent.
    virtual void SetSize(int width, int height) = 0;
    // Takes the window out of the parent it sits in.
    virtual void Unplace() = 0;
    // Whether the keyboard focus is in the window or in a window inside it.
    virtual bool HasFocus() const = 0;
    // Moves the keyboard focus into the window, entering as `entry` says; false when nothing in
    // it takes the focus.
    virtual bool TakeFocus(FocusEntry entry) = 0;
};

class ButtonWindow : public ControlWindow {
public:
    // "&" marks the access key, "&&" stands for "&" itself.
    virtual void SetCaption(const AnsiString& caption) = 0;
};

// A push button; pressing it clicks `button`.
std::unique_ptr<ButtonWindow> NewButtonWindow(TButton& button);

// A multi-line edit. Its text is narrow text in the ANSI code page with CR LF line breaks and
// no zero characters (MemoTextOf); the edit's lines are the memo's business.
class MemoWindow : public ControlWindow {
public:
    virtual AnsiString GetText() const = 0;
    virtual void SetText(const AnsiString& text) = 0;
    virtual void AppendText(const AnsiString& text) = 0;
    // A number that changes whenever the text does.
    virtual unsigned long TextVersion() const = 0;
    // Word wrap, and the scroll bars that may show: the horizontal one is never asked for
    // together with word wrap.
    virtual void SetLayout(bool wordWrap, bool horizontalBar, bool verticalBar) = 0;
    virtual bool GetReadOnly() const = 0;
    virtual void SetReadOnly(bool readOnly) = 0;
    // The text it holds now is the one it starts with, which Undo never takes back. An edit
    // whose system keeps its undo itself leaves it to the system.
    virtual void KeepAsStartingText() {}
};

std::unique_ptr<MemoWindow> NewMemoWindow(TMemo& memo);

// The window an OLE object is activated in; the object puts a window of its own into it, and
// the focus entering the site goes to that window. The window also makes the container's side
// of the object, the client site, with whatever else its toolkit's objects ask of a container.
class OleSiteWindow : public ControlWindow {
public:
    // The client site the object is given; the same one for the window's life. The caller
    // takes a reference of its own.
    virtual IOleClientSite* ClientSite() = 0;
    // The object the site holds, once it has been activated in the window; null when it goes.
    virtual void SetObject(IOleObject* object) = 0;
};

std::unique_ptr<OleSiteWindow> NewOleSiteWindow();

// A form's top-level window: placement by outer frame, a client area that scrolls when the
// window is smaller than the controls, the form's font, and the keyboard's moves between the
// controls, which it asks `form` for.
class FormWindow : public ControlWindow {
public:
    // The outer bounds; applied once the window has been placed.
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    // Puts the window at the form's stored bounds before it first shows; later calls do
    // nothing.
    virtual void PlaceBeforeShowing() = 0;
    // The client area's size, without frame and scroll bars, as the window has it; nothing
    // while the window has no size of its own yet (TCustomForm then reckons it).
    virtual std::optional<int> ClientWidth() const = 0;
    virtual std::optional<int> ClientHeight() const = 0;
    // The frame's share of the outer size, once the window manager has told it; 0 before.
    virtual int FrameWidth() const = 0;
    virtual int FrameHeight() const = 0;

    virtual void SetTitle(const AnsiString& title) = 0;
    virtual void SetFont(const TFont& font) = 0;
    // The colour the client area is painted in, where no control covers it.
    virtual void SetColor(const PaintColor& color) = 0;
    virtual void Maximize() = 0;
    // Starts as its task-bar button only, taking no focus from the window the user is in.
    virtual void MinimizeWithoutActivation() = 0;

    // Puts a control's window on the client area, or moves it there.
    virtual void PutChild(ControlWindow& child, int left, int top) = 0;
    virtual void MoveChild(ControlWindow& child, int left, int top) = 0;
    // The area the controls cover; the scroll bars show while the client area is smaller.
    virtual void SetClientExtent(int width, int height) = 0;

    // Stops telling the form about the window's events: the form is going.
    virtual void Detach() = 0;
};

std::unique_ptr<FormWindow> NewFormWindow(TCustomForm& form);

} // namespace Platform
