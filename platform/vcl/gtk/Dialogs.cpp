// Message boxes run modally in a loop of their own, as the system's message boxes do.
#include "vcl/components/Dialogs.h"
#include "gtkhandle/WindowHandle.h"
#include "kernel/CodePages.h"
#include "vcl/rules/MessageBoxes.h"
#include "vcl/gtk/TextBuffer.h"

#include <gtkmm/clipboard.h>
#include <gtkmm/image.h>
#include <gtkmm/messagedialog.h>

#include <algorithm>
#include <vector>

namespace Platform {

namespace {

// What a box shows for its icon: the kind of message, for assistive tools, and the icon
// theme's name for its picture (null for none).
struct IconLook {
    Gtk::MessageType type;
    const char* name;
};

// A caption as its text reads, without the "&" that marks its access key.
std::string RemoveAccessKeys(std::string_view caption) {
    std::string text;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        text += caption[i];
    }
    return text;
}

IconLook LookOf(BoxIcon icon) {
    switch (icon) {
    case BoxIcon::Error:
        return {Gtk::MESSAGE_ERROR, "dialog-error"};
    case BoxIcon::Question:
        return {Gtk::MESSAGE_QUESTION, "dialog-question"};
    case BoxIcon::Warning:
        return {Gtk::MESSAGE_WARNING, "dialog-warning"};
    case BoxIcon::Information:
        return {Gtk::MESSAGE_INFO, "dialog-information"};
    case BoxIcon::None:
        break;
    }
    return {Gtk::MESSAGE_OTHER, nullptr};
}

// The boxes whose modal loops run, the innermost last.
std::vector<Gtk::Dialog*>& OpenBoxes() {
    static std::vector<Gtk::Dialog*> boxes;
    return boxes;
}

// Keeps a box in OpenBoxes while its modal loop runs.
class OpenBox {
public:
    explicit OpenBox(Gtk::Dialog& box) : box_(box) { OpenBoxes().push_back(&box_); }
    ~OpenBox() { std::erase(OpenBoxes(), &box_); }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;

private:
    Gtk::Dialog& box_;
};

} // namespace

void CloseMessageBoxes() {
    // A response ends the box's loop once control is back in it; the list stays as it is
    // until then.
    for (Gtk::Dialog* box : std::vector<Gtk::Dialog*>(OpenBoxes())) {
        box->response(Gtk::RESPONSE_NONE);
    }
}

int ShowMessageBox(HWND owner, const AnsiString& title, const AnsiString& text, UINT style) {
    Gtk::Window* parent =
        owner != nullptr ? dynamic_cast<Gtk::Window*>(Glib::wrap(WidgetOf(owner))) : nullptr;
    const Glib::ustring message = AnsiToUtf8(text);
    const IconLook icon = LookOf(BoxIconOf(style));
    std::unique_ptr<Gtk::MessageDialog> dialog =
        parent != nullptr && parent->get_realized()
            ? std::make_unique<Gtk::MessageDialog>(*parent, message, false, icon.type,
                                                   Gtk::BUTTONS_NONE, true)
            : std::make_unique<Gtk::MessageDialog>(message, false, icon.type, Gtk::BUTTONS_NONE,
                                                   true);
    // Each button answers its own number, which the dialog hands back as its response.
    const std::vector<BoxButton> buttons = BoxButtonsOf(style);
    std::string buttonText;
    for (const BoxButton& button : buttons) {
        dialog->add_button(CaptionToMnemonic(button.caption), button.answer);
        buttonText += RemoveAccessKeys(button.caption) + "   ";
    }
    dialog->set_default_response(buttons.front().answer);
    const Glib::ustring caption = AnsiToUtf8(title);
    dialog->set_title(caption);
    // GTK 3 draws a message box's picture only when it is given one, and it has deprecated
    // giving one; the system's boxes always show theirs, so the box gets the theme's icon.
    if (icon.name != nullptr) {
        auto* image = Gtk::make_managed<Gtk::Image>();
        image->set_from_icon_name(icon.name, Gtk::ICON_SIZE_DIALOG);
        dialog->set_image(*image);
        image->show();
        // Giving an image makes the box a message of no kind; it is still an error box.
        dialog->property_message_type() = icon.type;
    }
    // Ctrl+C copies the whole box as text, caption, message and button, as the system's
    // message boxes do, so what a box said can be kept or pasted into a report.
    dialog->signal_key_press_event().connect(
        [caption, message, buttonText](GdkEventKey* key) {
            const bool control = (key->state & GDK_CONTROL_MASK) != 0;
            if (!control || (key->keyval != GDK_KEY_c && key->keyval != GDK_KEY_C &&
                             key->keyval != GDK_KEY_Insert)) {
                return false;
            }
            const Glib::ustring rule = "---------------------------\n";
            Gtk::Clipboard::get(GDK_SELECTION_CLIPBOARD)
                ->set_text(rule + caption + "\n" + rule + message + "\n" + rule + buttonText +
                           "\n" + rule);
            return true;
        },
        false);
    // Esc and the close box answer what the style says, or do nothing where it says 0. A box
    // closed because the program ends (CloseMessageBoxes) answers as its close box would.
    const int onClose = BoxAnswerWhenClosed(style);
    const OpenBox open(*dialog);
    for (;;) {
        const int response = dialog->run();
        if (response > 0) {
            dialog->hide();
            return response;
        }
        if (onClose != 0 || response == Gtk::RESPONSE_NONE) {
            dialog->hide();
            return onClose;
        }
    }
}

} // namespace Platform
