// Focus and parenting for every control window of the GTK backend.
#include "vcl/gtk/GtkControl.h"
#include "vcl/components/Controls.h"

#include <gtkmm/container.h>
#include <gtk/gtk.h>

namespace Platform {

bool HasFocusInWidget(const Gtk::Widget& widget) {
    const auto* window = dynamic_cast<const Gtk::Window*>(widget.get_toplevel());
    if (window == nullptr || window->get_focus() == nullptr) {
        return false;
    }
    // A popover is the widget's that it points at (the pane's find box is the pane's), so the
    // focus in it is in that widget.
    for (GtkWidget* focus = const_cast<Gtk::Window*>(window)->get_focus()->gobj();
         focus != nullptr;) {
        if (focus == widget.gobj()) {
            return true;
        }
        focus = GTK_IS_POPOVER(focus) ? gtk_popover_get_relative_to(GTK_POPOVER(focus))
                                      : gtk_widget_get_parent(focus);
    }
    return false;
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
