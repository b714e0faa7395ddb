// The form window's scroll bars and the scrolling of its child windows.
#include "vcl/win32/ScrollingClient.h"

namespace Platform {

void ScrollingClient::SetExtent(int width, int height) {
    extentWidth_ = width;
    extentHeight_ = height;
    Update();
}

void ScrollingClient::Update() {
    if (window_ == nullptr || updating_) {
        return; // showing or hiding a bar resizes the client area, which comes back here
    }
    updating_ = true;
    // The client area as it would be with no bar showing.
    RECT client{};
    GetClientRect(window_, &client);
    const LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE);
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int width = client.right + ((style & WS_VSCROLL) != 0 ? barWidth : 0);
    const int height = client.bottom + ((style & WS_HSCROLL) != 0 ? barHeight : 0);
    layout_ = LayOutScrollBars(width, height, extentWidth_, extentHeight_, barWidth, barHeight);
    Apply(SB_HORZ, layout_.horizontal, extentWidth_, layout_.viewWidth, x_);
    Apply(SB_VERT, layout_.vertical, extentHeight_, layout_.viewHeight, y_);
    updating_ = false;
    ScrollTo(x_, y_);
}

void ScrollingClient::Apply(int bar, bool shown, int extent, int view, int position) {
    // A shown bar's range is the controls' area and its page the view; a hidden one has none.
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    info.nMin = 0;
    info.nMax = shown ? extent - 1 : 0;
    info.nPage = shown ? static_cast<UINT>(view) : 0;
    info.nPos = shown ? position : 0;
    SetScrollInfo(window_, bar, &info, TRUE);
    ShowScrollBar(window_, bar, shown ? TRUE : FALSE);
}

void ScrollingClient::ScrollTo(int x, int y) {
    if (window_ == nullptr) {
        return;
    }
    x = ClampScroll(x, layout_.maxX);
    y = ClampScroll(y, layout_.maxY);
    if (x != x_ || y != y_) {
        ScrollWindowEx(window_, x_ - x, y_ - y, nullptr, nullptr, nullptr, nullptr,
                       SW_SCROLLCHILDREN | SW_INVALIDATE | SW_ERASE);
        x_ = x;
        y_ = y;
    }
    if (layout_.horizontal) {
        SetScrollPos(window_, SB_HORZ, x_, TRUE);
    }
    if (layout_.vertical) {
        SetScrollPos(window_, SB_VERT, y_, TRUE);
    }
}

void ScrollingClient::Scroll(int bar, WORD code, WORD thumb) {
    const bool across = bar == SB_HORZ;
    ScrollRequest request{};
    switch (code) {
    case SB_LINEUP: request = ScrollRequest::LineBack; break;
    case SB_LINEDOWN: request = ScrollRequest::LineForward; break;
    case SB_PAGEUP: request = ScrollRequest::PageBack; break;
    case SB_PAGEDOWN: request = ScrollRequest::PageForward; break;
    case SB_TOP: request = ScrollRequest::Start; break;
    case SB_BOTTOM: request = ScrollRequest::End; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: request = ScrollRequest::Track; break;
    default: return;
    }
    const int position = ScrollPositionAfter(
        request, across ? x_ : y_, thumb, across ? layout_.viewWidth : layout_.viewHeight,
        across ? layout_.maxX : layout_.maxY);
    ScrollTo(across ? position : x_, across ? y_ : position);
}

void ScrollingClient::Wheel(double across, double down, bool shift) {
    if (const std::optional<WheelScroll> scroll = WheelScrollFor(across, down, shift, layout_)) {
        ScrollTo(x_ + scroll->dx, y_ + scroll->dy);
    }
}

} // namespace Platform
