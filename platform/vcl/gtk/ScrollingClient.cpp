// The client area's scrolling as GTK widgets: the scroll bars that ClientScrolling decides on,
// and the controls moved by the scroll offset on the plane.
#include "vcl/gtk/ScrollingClient.h"

#include <algorithm>
#include <cmath>

namespace Platform {

namespace {

// A widget's minimum size along one axis.
int MinimumOf(const Gtk::Widget& widget, ScrollingClient::Measure measure) {
    int minimum = 0;
    int natural = 0;
    (widget.*measure)(minimum, natural);
    return minimum;
}

} // namespace

ControlPlane::ControlPlane() {
    set_has_window(true);
}

void ControlPlane::get_preferred_width_vfunc(int& minimum, int& natural) const {
    // The controls are asked for their sizes, which the plane's allocation needs, but their
    // area is the scroll bars' business, not the window's.
    Gtk::Fixed::get_preferred_width_vfunc(minimum, natural);
    minimum = natural = 0;
}

void ControlPlane::get_preferred_height_vfunc(int& minimum, int& natural) const {
    Gtk::Fixed::get_preferred_height_vfunc(minimum, natural);
    minimum = natural = 0;
}

ScrollingClient::ScrollingClient()
    : horizontal_(Glib::RefPtr<Gtk::Adjustment>(), Gtk::ORIENTATION_HORIZONTAL),
      vertical_(Glib::RefPtr<Gtk::Adjustment>(), Gtk::ORIENTATION_VERTICAL) {
    set_has_window(false);
    plane_.set_parent(*this);
    horizontal_.set_parent(*this);
    vertical_.set_parent(*this);
    plane_.show();
    horizontal_.show();
    vertical_.show();
    horizontal_.set_child_visible(false);
    vertical_.set_child_visible(false);
    horizontal_.get_adjustment()->signal_value_changed().connect(
        sigc::mem_fun(*this, &ScrollingClient::OnScrolled));
    vertical_.get_adjustment()->signal_value_changed().connect(
        sigc::mem_fun(*this, &ScrollingClient::OnScrolled));
    plane_.signal_remove().connect(sigc::mem_fun(*this, &ScrollingClient::OnPlaneRemoved));
    plane_.add_events(Gdk::SCROLL_MASK | Gdk::SMOOTH_SCROLL_MASK);
    plane_.signal_scroll_event().connect(sigc::mem_fun(*this, &ScrollingClient::OnWheel));
}

ScrollingClient::~ScrollingClient() {
    // The three parts are members: they leave before they go, while this object is still
    // whole, so that no toolkit call reaches a container half taken down.
    placed_.clear();
    plane_.unparent();
    horizontal_.unparent();
    vertical_.unparent();
}

void ScrollingClient::Put(Gtk::Widget& widget, int x, int y) {
    placed_.push_back({&widget, x, y});
    plane_.put(widget, x - scrollX_, y - scrollY_);
}

void ScrollingClient::Move(Gtk::Widget& widget, int x, int y) {
    for (Placed& placed : placed_) {
        if (placed.widget == &widget) {
            placed.x = x;
            placed.y = y;
            plane_.move(widget, x - scrollX_, y - scrollY_);
        }
    }
}

void ScrollingClient::OnPlaneRemoved(Gtk::Widget* widget) {
    placed_.erase(
        std::remove_if(placed_.begin(), placed_.end(),
                       [widget](const Placed& placed) { return placed.widget == widget; }),
        placed_.end());
}

void ScrollingClient::SetExtent(int width, int height) {
    if (width != extentWidth_ || height != extentHeight_) {
        extentWidth_ = width;
        extentHeight_ = height;
        queue_resize();
    }
}

void ScrollingClient::ScrollTo(int x, int y) {
    // The adjustments keep the value within their range and report the change.
    horizontal_.get_adjustment()->set_value(x);
    vertical_.get_adjustment()->set_value(y);
}

void ScrollingClient::OnScrolled() {
    if (configuring_) {
        return;
    }
    const int x = static_cast<int>(std::lround(horizontal_.get_adjustment()->get_value()));
    const int y = static_cast<int>(std::lround(vertical_.get_adjustment()->get_value()));
    if (x != scrollX_ || y != scrollY_) {
        scrollX_ = x;
        scrollY_ = y;
        MoveControls();
    }
}

bool ScrollingClient::OnWheel(GdkEventScroll* event) {
    double across = 0;
    double down = 0;
    switch (event->direction) {
    case GDK_SCROLL_UP:
        down = -1;
        break;
    case GDK_SCROLL_DOWN:
        down = 1;
        break;
    case GDK_SCROLL_LEFT:
        across = -1;
        break;
    case GDK_SCROLL_RIGHT:
        across = 1;
        break;
    case GDK_SCROLL_SMOOTH:
        across = event->delta_x;
        down = event->delta_y;
        break;
    }
    const std::optional<WheelScroll> scroll =
        WheelScrollFor(across, down, (event->state & GDK_SHIFT_MASK) != 0, layout_);
    if (!scroll) {
        return false;
    }
    ScrollTo(scrollX_ + scroll->dx, scrollY_ + scroll->dy);
    return true;
}

void ScrollingClient::MoveControls() {
    for (const Placed& placed : placed_) {
        plane_.move(*placed.widget, placed.x - scrollX_, placed.y - scrollY_);
    }
}

void ScrollingClient::Configure(Gtk::Scrollbar& bar, int extent, int page, int value) {
    const ScrollSteps steps = ScrollStepsFor(page);
    bar.get_adjustment()->configure(value, 0, std::max(extent, page), steps.line, steps.page,
                                    page);
}

GType ScrollingClient::child_type_vfunc() const {
    return G_TYPE_NONE; // the parts are fixed; controls go on the plane
}

void ScrollingClient::forall_vfunc(gboolean, GtkCallback callback, gpointer data) {
    for (Gtk::Widget* part :
         {static_cast<Gtk::Widget*>(&plane_), static_cast<Gtk::Widget*>(&horizontal_),
          static_cast<Gtk::Widget*>(&vertical_)}) {
        if (part->get_parent() == this) {
            callback(part->gobj(), data);
        }
    }
}

void ScrollingClient::on_add(Gtk::Widget*) {
    g_warning("ScrollingClient holds controls on its plane, not as children");
}

void ScrollingClient::on_remove(Gtk::Widget* widget) {
    // Only the parts are children, and they leave only when the client area goes.
    if (widget != nullptr && widget->get_parent() == this) {
        widget->unparent();
    }
}

Gtk::SizeRequestMode ScrollingClient::get_request_mode_vfunc() const {
    return Gtk::SIZE_REQUEST_CONSTANT_SIZE;
}

void ScrollingClient::Preferred(Measure measure, const Gtk::Scrollbar& along,
                                const Gtk::Scrollbar& across, int extent, int& minimum,
                                int& natural) const {
    // The plane is measured too: the toolkit wants every child measured before it gets room.
    MinimumOf(plane_, measure);
    // Room for both scroll bars at the least; the controls' whole area when there is a choice.
    minimum = MinimumOf(along, measure) + MinimumOf(across, measure);
    natural = std::max(minimum, extent);
}

void ScrollingClient::get_preferred_width_vfunc(int& minimum, int& natural) const {
    Preferred(&Gtk::Widget::get_preferred_width, horizontal_, vertical_, extentWidth_, minimum,
              natural);
}

void ScrollingClient::get_preferred_height_vfunc(int& minimum, int& natural) const {
    Preferred(&Gtk::Widget::get_preferred_height, vertical_, horizontal_, extentHeight_, minimum,
              natural);
}

void ScrollingClient::get_preferred_width_for_height_vfunc(int, int& minimum, int& natural) const {
    get_preferred_width_vfunc(minimum, natural);
}

void ScrollingClient::get_preferred_height_for_width_vfunc(int, int& minimum, int& natural) const {
    get_preferred_height_vfunc(minimum, natural);
}

void ScrollingClient::on_size_allocate(Gtk::Allocation& allocation) {
    set_allocation(allocation);
    const int width = allocation.get_width();
    const int height = allocation.get_height();
    const int verticalWidth = MinimumOf(vertical_, &Gtk::Widget::get_preferred_width);
    const int horizontalHeight = MinimumOf(horizontal_, &Gtk::Widget::get_preferred_height);

    layout_ = LayOutScrollBars(width, height, extentWidth_, extentHeight_, verticalWidth,
                               horizontalHeight);
    const int viewWidth = layout_.viewWidth;
    const int viewHeight = layout_.viewHeight;
    const int x = ClampScroll(scrollX_, layout_.maxX);
    const int y = ClampScroll(scrollY_, layout_.maxY);
    configuring_ = true;
    Configure(horizontal_, extentWidth_, viewWidth, x);
    Configure(vertical_, extentHeight_, viewHeight, y);
    configuring_ = false;
    if (x != scrollX_ || y != scrollY_) {
        scrollX_ = x;
        scrollY_ = y;
        MoveControls();
    }

    horizontal_.set_child_visible(layout_.horizontal);
    vertical_.set_child_visible(layout_.vertical);
    const int left = allocation.get_x();
    const int top = allocation.get_y();
    Gtk::Allocation plane(left, top, viewWidth, viewHeight);
    plane_.size_allocate(plane);
    // A hidden bar gets its place as well, so the toolkit never finds a part unallocated.
    Gtk::Allocation bottom(left, top + viewHeight, std::max(1, viewWidth), horizontalHeight);
    horizontal_.size_allocate(bottom);
    Gtk::Allocation right(left + viewWidth, top, verticalWidth, std::max(1, viewHeight));
    vertical_.size_allocate(right);
}

} // namespace Platform
