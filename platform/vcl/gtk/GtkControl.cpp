// Focus and parenting for every control window of the GTK backend.
#include "vcl/gtk/GtkControl.h"
#include "vcl/Controls.h"

#include <gtkmm/container.h>

namespace Platform {

bool HasFocusInWidget(const Gtk::Widget& widget) {
    const auto* window = dynamic_cast<const Gtk::Window*>(widget.get_toplevel());
    if (window == nullptr) {
        return false;
    }
    const Gtk::Widget* focus = window->get_focus();
    return focus != nullptr &&
           (focus == &widget || focus->is_ancestor(const_cast<Gtk::Widget&>(widget)));
}

bool GrabFocusInto(Gtk::Widget& widget, const Gtk::Widget& within) {
    if (!widget.get_can_focus() || !widget.is_sensitive()) {
        return false;
    }
    widget.grab_focus();
    return HasFocusInWidget(within);
}

void RemoveFromParent(Gtk::Widget& widget) {
    if (Gtk::Container* container = widget.get_parent()) {
        container->remove(widget);
    }
}

Gtk::Widget& GtkWidgetOf(const TControl& control) {
    return dynamic_cast<GtkWidgetSide&>(*control.GetControlWindow()).Widget();
}

} // namespace Platform
