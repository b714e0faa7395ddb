// Message boxes run modally in a loop of their own, as the system's message boxes do.
#include "vcl/Dialogs.h"
#include "kernel/CodePages.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"

#include <gtkmm/clipboard.h>

void ShowMessage(const AnsiString& Msg) {
    Gtk::Window* parent = nullptr;
    if (Application != nullptr && Application->GetMainForm() != nullptr) {
        parent = &Application->GetMainForm()->GetWindow();
    }
    Platform::ShowMessageBox(parent, Application != nullptr ? Application->GetTitle() : "", Msg,
                             Gtk::MESSAGE_OTHER);
}

namespace Platform {

int ShowMessageBox(Gtk::Window* parent, const AnsiString& title, const AnsiString& text,
                   Gtk::MessageType type) {
    const Glib::ustring message = CodePageToUtf8(text.str(), CP_ACP);
    std::unique_ptr<Gtk::MessageDialog> dialog =
        parent != nullptr && parent->get_realized()
            ? std::make_unique<Gtk::MessageDialog>(*parent, message, false, type, Gtk::BUTTONS_OK,
                                                   true)
            : std::make_unique<Gtk::MessageDialog>(message, false, type, Gtk::BUTTONS_OK, true);
    const Glib::ustring caption = CodePageToUtf8(title.str(), CP_ACP);
    dialog->set_title(caption);
    // Ctrl+C copies the whole box as text, caption, message and button, as the system's
    // message boxes do, so what a box said can be kept or pasted into a report.
    dialog->signal_key_press_event().connect(
        [caption, message](GdkEventKey* key) {
            const bool control = (key->state & GDK_CONTROL_MASK) != 0;
            if (!control || (key->keyval != GDK_KEY_c && key->keyval != GDK_KEY_C &&
                             key->keyval != GDK_KEY_Insert)) {
                return false;
            }
            const Glib::ustring rule = "---------------------------\n";
            Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)
                ->set_text(rule + caption + "\n" + rule + message + "\n" + rule + "OK   \n" + rule);
            return true;
        },
        false);
    const int response = dialog->run();
    dialog->hide();
    return response;
}

} // namespace Platform
