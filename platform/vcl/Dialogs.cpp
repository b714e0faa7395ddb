// Message boxes run modally in a loop of their own, as the system's message boxes do.
#include "vcl/Dialogs.h"
#include "kernel/CodePages.h"
#include "vcl/Application.h"
#include "vcl/Forms.h"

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
    dialog->set_title(CodePageToUtf8(title.str(), CP_ACP));
    const int response = dialog->run();
    dialog->hide();
    return response;
}

} // namespace Platform
