// The window an OLE object is activated in: a GtkFixed that the object puts its own widget
// into.
#include "com/ComObject.h"
#include "rtl/Exceptions.h"
#include "vcl/components/OleCtrls.h"
#include "vcl/gtk/GtkControl.h"

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// The container's side of the object. The engine's control asks nothing more
// of its container.
class EngineClientSite final : public Platform::ComObject<IOleClientSite> {
public:
    HRESULT STDMETHODCALLTYPE SaveObject() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ShowObject() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE OnShowWindow(BOOL) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE RequestNewObjectLayout() override { return E_NOTIMPL; }
};

class GtkOleSiteWindow final : public GtkControl<OleSiteWindow> {
public:
    GtkOleSiteWindow() : GtkControl(fixed_) {}

    IOleClientSite* ClientSite() override {
        if (!site_) {
            EngineClientSite* site = NewComObject<EngineClientSite>();
            if (site == nullptr) {
                OleError(E_OUTOFMEMORY);
            }
            site_ = _di_IOleClientSite::Adopt(site);
        }
        return site_;
    }

    void SetObject(IOleObject*) override {}

    bool TakeFocus(FocusEntry entry) override {
        // The object's widget sits in the fixed; it takes the focus even before the window is
        // mapped, which the fixed's own focus search would not allow. A widget moved into
        // backwards enters at its last part.
        const bool last = entry == FocusEntry::Last;
        std::vector<Gtk::Widget*> children = fixed_.get_children();
        if (last) {
            std::reverse(children.begin(), children.end());
        }
        for (Gtk::Widget* child : children) {
            if (child->get_visible() &&
                child->child_focus(last ? Gtk::DIR_TAB_BACKWARD : Gtk::DIR_TAB_FORWARD)) {
                return HasFocus();
            }
        }
        return false;
    }

    Gtk::Fixed fixed_;

private:
    _di_IOleClientSite site_;
};

} // namespace

std::unique_ptr<OleSiteWindow> NewOleSiteWindow() {
    return std::make_unique<GtkOleSiteWindow>();
}

Gtk::Fixed& GtkSiteOf(TOleControl& control) {
    return dynamic_cast<GtkOleSiteWindow&>(*control.GetControlWindow()).fixed_;
}

} // namespace Platform
