// A form's client area: a plane that holds the controls at fixed positions, and the form's own
// scroll bars, which show as ClientScrolling decides: exactly while the client area is smaller
// than the area the controls cover. Scrolling moves the controls on the plane, so every control, the browser's view
// among them, is an ordinary child at a real position.
#pragma once

#include "vcl/rules/ClientScrolling.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/container.h>
#include <gtkmm/fixed.h>
#include <gtkmm/scrollbar.h>

#include <vector>

namespace Platform {

// The plane the controls sit on. It has a window of its own, so that whatever a control draws
// beyond the client area is cut off there and never covers the scroll bars; and it asks for
// no room, so that the form can be made smaller than its controls.
class ControlPlane : public Gtk::Fixed {
public:
    ControlPlane();

protected:
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
};

class ScrollingClient : public Gtk::Container {
public:
    // Measures a widget along one axis: get_preferred_width or get_preferred_height.
    using Measure = void (Gtk::Widget::*)(int&, int&) const;

    ScrollingClient();
    ~ScrollingClient() override;

    // Puts a control's widget on the plane, or moves it, at a position in client coordinates
    // as they are when nothing is scrolled.
    void Put(Gtk::Widget& widget, int x, int y);
    void Move(Gtk::Widget& widget, int x, int y);
    // The right and bottom edges of the area the controls cover.
    void SetExtent(int width, int height);

    // The client area without the scroll bars that show.
    int GetViewWidth() const { return plane_.get_allocated_width(); }
    int GetViewHeight() const { return plane_.get_allocated_height(); }
    int GetScrollX() const { return scrollX_; }
    int GetScrollY() const { return scrollY_; }
    // Scrolls so that this point of the controls' area is at the client area's top-left,
    // within the range the scroll bars allow.
    void ScrollTo(int x, int y);

    Gtk::Fixed& GetPlane() { return plane_; }
    Gtk::Scrollbar& GetHorizontalBar() { return horizontal_; }
    Gtk::Scrollbar& GetVerticalBar() { return vertical_; }

protected:
    GType child_type_vfunc() const override;
    void forall_vfunc(gboolean includeInternals, GtkCallback callback, gpointer data) override;
    void on_add(Gtk::Widget* widget) override;
    void on_remove(Gtk::Widget* widget) override;
    Gtk::SizeRequestMode get_request_mode_vfunc() const override;
    void get_preferred_width_vfunc(int& minimum, int& natural) const override;
    void get_preferred_height_vfunc(int& minimum, int& natural) const override;
    void get_preferred_width_for_height_vfunc(int height, int& minimum,
                                              int& natural) const override;
    void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override;
    void on_size_allocate(Gtk::Allocation& allocation) override;

private:
    struct Placed {
        Gtk::Widget* widget;
        int x;
        int y;
    };

    void OnScrolled();
    void OnPlaneRemoved(Gtk::Widget* widget);
    bool OnWheel(GdkEventScroll* event);
    // Puts every control at its position less the scroll offset.
    void MoveControls();
    static void Configure(Gtk::Scrollbar& bar, int extent, int page, int value);
    // The size along one axis: `along` is the bar that scrolls along it, `across` the other.
    void Preferred(Measure measure, const Gtk::Scrollbar& along, const Gtk::Scrollbar& across,
                   int extent, int& minimum, int& natural) const;

    ControlPlane plane_;
    Gtk::Scrollbar horizontal_;
    Gtk::Scrollbar vertical_;
    std::vector<Placed> placed_;
    int extentWidth_ = 0;
    int extentHeight_ = 0;
    // The bars as last laid out.
    ScrollBarLayout layout_;
    int scrollX_ = 0;
    int scrollY_ = 0;
    bool configuring_ = false;
};

} // namespace Platform
