// A form's client area under the system: the form window's own scroll bars, shown as
// ClientScrolling decides, and the controls (its child windows) moved by the scroll offset.
#pragma once

#include "vcl/rules/ClientScrolling.h"

#include <windows.h>

namespace Platform {

class ScrollingClient {
public:
    // The window whose client area this is, once it exists.
    void Attach(HWND window) { window_ = window; }

    // The right and bottom edges of the area the controls cover.
    void SetExtent(int width, int height);
    // Lays the bars out again for the window's size (after WM_SIZE).
    void Update();

    // How far the controls are scrolled: a control at `left` in client coordinates as they
    // are when nothing is scrolled sits at `left - ScrollX()`.
    int ScrollX() const { return x_; }
    int ScrollY() const { return y_; }
    // Scrolls so that this point of the controls' area is at the client area's top-left,
    // within the range the bars allow.
    void ScrollTo(int x, int y);

    // A scroll bar's request (WM_HSCROLL, WM_VSCROLL): `bar` is SB_HORZ or SB_VERT, `code`
    // what was asked and `thumb` where the thumb went. The message's 16 bits hold every
    // position: the controls' area ends within 16-bit coordinates (ClampBounds).
    void Scroll(int bar, WORD code, WORD thumb);
    // The wheel turned by `across` and `down` notches, positive right and down.
    void Wheel(double across, double down, bool shift);

    const ScrollBarLayout& Layout() const { return layout_; }

private:
    void Apply(int bar, bool shown, int extent, int view, int position);

    HWND window_ = nullptr;
    ScrollBarLayout layout_;
    int extentWidth_ = 0;
    int extentHeight_ = 0;
    int x_ = 0;
    int y_ = 0;
    bool updating_ = false;
};

} // namespace Platform
