// The push button over a GtkButton.
#include "kernel/CodePages.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/components/PushButton.h"
#include "vcl/gtk/GtkControl.h"
#include "vcl/gtk/PasteOrder.h"
#include "vcl/gtk/TextBuffer.h"

namespace Platform {

namespace {

class GtkButtonWindow final : public GtkControl<ButtonWindow> {
public:
    explicit GtkButtonWindow(TButton& owner) : GtkControl(button_) {
        // Not the window's default: Enter and Esc in other controls never press it.
        button_.set_can_default(false);
        button_.set_use_underline(true);
        // A click made while a paste into a memo is on its way follows the paste.
        button_.signal_clicked().connect([this, &owner] {
            Guarded([this, &owner] {
                if (!PasteOrder().Held(this, [&owner] { owner.Click(); })) {
                    owner.Click();
                }
            });
        });
    }

    ~GtkButtonWindow() override { PasteOrder().Forget(this); }

    void SetCaption(const AnsiString& caption) override {
        button_.set_label(CaptionToMnemonic(AnsiToUtf8(caption)));
    }

    Gtk::Button button_;
};

} // namespace

std::unique_ptr<ButtonWindow> NewButtonWindow(TButton& button) {
    return std::make_unique<GtkButtonWindow>(button);
}

Gtk::Button& GtkButtonOf(TButton& button) {
    return dynamic_cast<GtkButtonWindow&>(*button.GetControlWindow()).button_;
}

} // namespace Platform
