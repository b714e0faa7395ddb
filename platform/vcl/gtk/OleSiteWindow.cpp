// The window an OLE object is activated in: a GtkFixed that the object puts its own widget
// into.
#include "vcl/OleCtrls.h"
#include "vcl/gtk/GtkControl.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

class GtkOleSiteWindow final : public GtkControl<ControlWindow> {
public:
    GtkOleSiteWindow() : GtkControl(fixed_) {}

    bool TakeFocus(bool forward) override {
        // The object's widget sits in the fixed; it takes the focus even before the window is
        // mapped, which the fixed's own focus search would not allow.
        std::vector<Gtk::Widget*> children = fixed_.get_children();
        if (!forward) {
            std::reverse(children.begin(), children.end());
        }
        for (Gtk::Widget* child : children) {
            if (child->get_visible() &&
                child->child_focus(forward ? Gtk::DIR_TAB_FORWARD : Gtk::DIR_TAB_BACKWARD)) {
                return HasFocus();
            }
        }
        return false;
    }

    Gtk::Fixed fixed_;
};

} // namespace

std::unique_ptr<ControlWindow> NewOleSiteWindow() {
    return std::make_unique<GtkOleSiteWindow>();
}

Gtk::Fixed& GtkSiteOf(TOleControl& control) {
    return dynamic_cast<GtkOleSiteWindow&>(*control.GetControlWindow()).fixed_;
}

} // namespace Platform
