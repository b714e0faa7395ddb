// The GTK side of the controls: each control window is a widget, and its handle is the
// widget. Tests and tools that need the widgets behind the components reach them here.
#pragma once

#include "gtkhandle/WindowHandle.h"
#include "vcl/components/ControlWindows.h"

#include <gtkmm/button.h>
#include <gtkmm/fixed.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

class TButton;
class TControl;
class TCustomForm;
class TMemo;
class TOleControl;

namespace Platform {

class ScrollingClient;

// The widget behind a control window of this backend.
class GtkWidgetSide {
public:
    virtual Gtk::Widget& Widget() const = 0;

protected:
    ~GtkWidgetSide() = default;
};

// Whether the focus of the widget's top-level window is in the widget.
bool HasFocusInWidget(const Gtk::Widget& widget);
// Gives the widget the focus if it takes it; answers whether the focus is in `within` then.
bool GrabFocusInto(Gtk::Widget& widget, const Gtk::Widget& within);
// Takes the widget out of the container it sits in.
void RemoveFromParent(Gtk::Widget& widget);

// A control window of kind `Window` (ControlWindow or one of its refinements) standing for
// `widget`, which a subclass owns and may not have made yet when this part is made.
template <class Window>
class GtkControl : public Window, public GtkWidgetSide {
public:
    explicit GtkControl(Gtk::Widget& widget) : widget_(widget) {}

    Gtk::Widget& Widget() const override { return widget_; }
    HWND Handle() const override { return HandleOf(widget_.gobj()); }
    void SetVisible(bool visible) override { widget_.set_visible(visible); }
    void SetEnabled(bool enabled) override { widget_.set_sensitive(enabled); }
    void SetSize(int width, int height) override { widget_.set_size_request(width, height); }
    void Unplace() override { RemoveFromParent(widget_); }
    bool HasFocus() const override { return HasFocusInWidget(widget_); }
    bool TakeFocus(FocusEntry) override { return GrabFocusInto(FocusWidget(), widget_); }

protected:
    // The widget that takes the keyboard focus: the control's own by default.
    virtual Gtk::Widget& FocusWidget() { return widget_; }

private:
    Gtk::Widget& widget_;
};

// The widgets behind components.
Gtk::Widget& GtkWidgetOf(const TControl& control);
Gtk::Window& GtkWindowOf(TCustomForm& form);
ScrollingClient& ClientAreaOf(TCustomForm& form);
Gtk::Button& GtkButtonOf(TButton& button);
Gtk::TextView& GtkTextViewOf(TMemo& memo);
Gtk::ScrolledWindow& GtkScrollerOf(TMemo& memo);
// The window an OLE control's object is activated in.
Gtk::Fixed& GtkSiteOf(TOleControl& control);

} // namespace Platform
