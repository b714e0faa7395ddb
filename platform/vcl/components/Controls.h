// Controls: components with a place on a form, each shown by a window of the toolkit (see
// vcl/components/ControlWindows.h). A windowed control can be the parent of others.
#pragma once

#include "kernel/WinTypes.h"
#include "vcl/components/Component.h"
#include "vcl/components/ControlWindows.h"

#include <utility>
#include <vector>

class TWinControl;

namespace Platform {

// Positions and sizes are kept within 16-bit coordinates, which every window system takes: a
// layout may say anything, but a window beyond that would be refused or wrap around.
inline constexpr int MaxCoordinate = 32767;
void ClampBounds(int& left, int& top, int& width, int& height);

} // namespace Platform

class TControl : public TComponent {
public:
    explicit __fastcall TControl(TComponent* AOwner);
    ~TControl() override;

    int GetLeft() const { return left_; }
    int GetTop() const { return top_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void SetLeft(int value) { SetBounds(value, top_, width_, height_); }
    void SetTop(int value) { SetBounds(left_, value, width_, height_); }
    void SetWidth(int value) { SetBounds(left_, top_, value, height_); }
    void SetHeight(int value) { SetBounds(left_, top_, width_, value); }
    // Position in the parent's client area, and size, in pixels.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TWinControl* GetParent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    bool GetVisible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool GetEnabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // The control's text: a form's or button's caption, an edit's contents. Narrow text is in
    // the ANSI code page.
    virtual AnsiString GetText() const { return text_; }
    virtual void SetText(const AnsiString& text);
    AnsiString GetCaption() const { return GetText(); }
    void SetCaption(const AnsiString& caption) { SetText(caption); }

    // The text's length in bytes, in the ANSI code page.
    virtual int __fastcall GetTextLen();
    // Copies at most BufSize - 1 bytes of the text and a terminating zero; answers the number
    // of bytes copied, the zero not counted.
    int __fastcall GetTextBuf(char* Buffer, int BufSize);

    TNotifyEvent GetOnClick() const { return onClick_; }
    void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }
    // Fires OnClick with this control as the sender.
    virtual void Click();

    // Scales the control's edges by numerator / denominator, as a form does when its font
    // comes out at another height than the layout recorded.
    virtual void ScaleControls(int numerator, int denominator);

    const Platform::PropertyTable& StoredProperties() const override;

    // The window that shows the control on its parent; null only while a subclass is still
    // being made.
    Platform::ControlWindow* GetControlWindow() const { return window_; }

protected:
    // Subclasses name their window once it exists. It must live as long as the subclass part
    // of the control: the base parts never touch it while being destroyed.
    void SetControlWindow(Platform::ControlWindow& window);
    // The text that GetTextBuf copies; a subclass may hand over what GetTextLen prepared.
    virtual AnsiString TextForBuffer() { return GetText(); }
    // Applies the stored bounds to the window and the parent's placement.
    virtual void UpdateBounds();
    // Records bounds that the toolkit has applied already (a window the user moved).
    void StoreBounds(int left, int top, int width, int height) {
        left_ = left, top_ = top, width_ = width, height_ = height;
    }

private:
    friend class TWinControl;

    int left_ = 0;
    int top_ = 0;
    int width_ = 0;
    int height_ = 0;
    TWinControl* parent_ = nullptr;
    bool visible_ = true;
    bool enabled_ = true;
    AnsiString text_;
    TNotifyEvent onClick_;
    Platform::ControlWindow* window_ = nullptr;
};

class TWinControl : public TControl {
public:
    explicit __fastcall TWinControl(TComponent* AOwner);
    ~TWinControl() override;

    // The window handle. Asking for it makes the window first.
    HWND GetHandle();
    bool HandleAllocated() const { return handleCreated_; }
    // Makes the control's window, then those of its children, unless made already.
    void HandleNeeded();

    int GetControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* GetControls(int index) const;

    // The position among the parent's controls that Tab visits in turn.
    int GetTabOrder() const;
    void SetTabOrder(int value);
    bool GetTabStop() const { return tabStop_; }
    void SetTabStop(bool value) { tabStop_ = value; }

    // Visible and enabled, and so are all its parents.
    bool CanFocus() const;
    // Whether the keyboard focus is in this control.
    bool Focused() const;
    virtual void SetFocus();

    // The controls Tab visits, in order, children's own controls after each child.
    std::vector<TWinControl*> GetTabOrderList() const;

    // Moves the keyboard focus into the control, entering at its first part (forward) or its
    // last (FocusEntryFor); false when nothing in it can take the focus.
    virtual bool TakeFocus(bool forward);
    // Whether the control's content gives the focus away by itself when Tab leaves it: it asks
    // the window to move the focus on once it has worked through the Tab, and it may then hand
    // the same Tab back to the window as a key it did not use.
    virtual bool GivesFocusAwayItself() const { return false; }

    const Platform::PropertyTable& StoredProperties() const override;
    void Loaded() override;

protected:
    // Makes whatever the control needs beyond its window; an OLE control activates its object
    // here. Runs once, when the handle is first needed.
    virtual void CreateWnd() {}

    // A parent puts its children's windows in place. Only forms hold controls here.
    virtual void PlaceChild(TControl& child);
    virtual void MoveChild(TControl& child);
    virtual void ChildRemoved() {}

private:
    friend class TControl;

    void InsertControl(TControl* control);
    void RemoveControl(TControl* control, bool unplace);
    // Puts the tab list in the order the layout asked for, once all controls exist.
    void FixupTabList();

    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    int requestedTabOrder_ = -1;
    bool tabStop_ = false;
    bool handleCreated_ = false;
};
