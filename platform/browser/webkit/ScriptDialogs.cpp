// A page's script dialogs in dialogs of the program's own.
#include "browser/webkit/ScriptDialogs.h"

#include "browser/webkit/StandardError.h"
#include "browser/webkit/ViewWindow.h"

#include <utility>

namespace Platform {

namespace {

ScriptDialogKind KindOf(WebKitScriptDialog* dialog) {
    switch (webkit_script_dialog_get_dialog_type(dialog)) {
    case WEBKIT_SCRIPT_DIALOG_CONFIRM:
        return ScriptDialogKind::Confirm;
    case WEBKIT_SCRIPT_DIALOG_PROMPT:
        return ScriptDialogKind::Prompt;
    case WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM:
        return ScriptDialogKind::BeforeUnload;
    case WEBKIT_SCRIPT_DIALOG_ALERT:
        break;
    }
    return ScriptDialogKind::Alert;
}

const char* TextOf(const char* text) {
    return text != nullptr ? text : "";
}

} // namespace

ScriptDialogs::ScriptDialogs(std::string program, std::function<bool()> hostLoading)
    : program_(std::move(program)), hostLoading_(std::move(hostLoading)) {}

ScriptDialogs::~ScriptDialogs() {
    DismissAll();
}

gboolean ScriptDialogs::OnScriptDialog(WebKitWebView* view, WebKitScriptDialog* dialog,
                                       gpointer self) {
    auto* dialogs = static_cast<ScriptDialogs*>(self);
    if (KindOf(dialog) == ScriptDialogKind::BeforeUnload && dialogs->hostLoading_()) {
        webkit_script_dialog_confirm_set_confirmed(dialog, TRUE);
        WriteLine(LeftWithoutAskingLine(dialogs->program_));
        return TRUE;
    }
    dialogs->Show(view, dialog);
    return TRUE;
}

void ScriptDialogs::Show(WebKitWebView* view, WebKitScriptDialog* dialog) {
    const ScriptDialogKind kind = KindOf(dialog);
    const bool question = kind != ScriptDialogKind::Alert;
    const char* message = kind == ScriptDialogKind::BeforeUnload
                              ? "The page asks whether you want to leave it."
                              : TextOf(webkit_script_dialog_get_message(dialog));
    GtkWidget* window =
        gtk_message_dialog_new(WindowOfView(view), GTK_DIALOG_DESTROY_WITH_PARENT,
                               question ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO,
                               question ? GTK_BUTTONS_NONE : GTK_BUTTONS_OK, "%s", message);
    gtk_window_set_title(GTK_WINDOW(window), ScriptDialogTitle);
    if (kind == ScriptDialogKind::BeforeUnload) {
        gtk_dialog_add_buttons(GTK_DIALOG(window), "_Stay", GTK_RESPONSE_CANCEL, "_Leave",
                               GTK_RESPONSE_OK, nullptr);
    } else if (question) {
        gtk_dialog_add_buttons(GTK_DIALOG(window), "_Cancel", GTK_RESPONSE_CANCEL, "_OK",
                               GTK_RESPONSE_OK, nullptr);
    }
    gtk_dialog_set_default_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
    GtkWidget* entry = nullptr;
    if (kind == ScriptDialogKind::Prompt) {
        entry = gtk_entry_new();
        gtk_entry_set_text(GTK_ENTRY(entry),
                           TextOf(webkit_script_dialog_prompt_get_default_text(dialog)));
        gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
        gtk_container_add(
            GTK_CONTAINER(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(window))), entry);
    }
    open_.push_back({webkit_script_dialog_ref(dialog), kind, window, entry, this});
    g_signal_connect(window, "response", G_CALLBACK(OnResponse), &open_.back());
    g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), &open_.back());
    gtk_widget_show_all(window);
}

void ScriptDialogs::OnResponse(GtkDialog*, gint response, gpointer data) {
    auto* answered = static_cast<Open*>(data);
    answered->owner->Finish(answered->owner->Find(answered), response == GTK_RESPONSE_OK, true);
}

void ScriptDialogs::OnDestroy(GtkWidget*, gpointer data) {
    // Its window went with the page's window: the page hears Cancel.
    auto* gone = static_cast<Open*>(data);
    gone->owner->Finish(gone->owner->Find(gone), false, false);
}

std::list<ScriptDialogs::Open>::iterator ScriptDialogs::Find(const Open* open) {
    for (auto each = open_.begin(); each != open_.end(); ++each) {
        if (&*each == open) {
            return each;
        }
    }
    g_assert_not_reached();
    return open_.end();
}

void ScriptDialogs::Finish(std::list<Open>::iterator open, bool accepted, bool destroy) {
    WebKitScriptDialog* dialog = open->dialog;
    switch (open->kind) {
    case ScriptDialogKind::Confirm:
    case ScriptDialogKind::BeforeUnload:
        webkit_script_dialog_confirm_set_confirmed(dialog, accepted);
        break;
    case ScriptDialogKind::Prompt:
        if (accepted) {
            webkit_script_dialog_prompt_set_text(dialog,
                                                 gtk_entry_get_text(GTK_ENTRY(open->entry)));
        }
        break;
    case ScriptDialogKind::Alert:
        break;
    }
    GtkWidget* window = open->window;
    g_signal_handlers_disconnect_by_data(window, &*open);
    open_.erase(open);
    if (destroy) {
        gtk_widget_destroy(window);
    }
    webkit_script_dialog_close(dialog);
    webkit_script_dialog_unref(dialog);
}

void ScriptDialogs::DismissAll() {
    while (!open_.empty()) {
        const auto open = open_.begin();
        const std::string line = DismissedDialogLine(
            program_, open->kind, TextOf(webkit_script_dialog_get_message(open->dialog)));
        // A page that is left has nothing to stay for.
        Finish(open, open->kind == ScriptDialogKind::BeforeUnload, true);
        WriteLine(line);
    }
}

std::list<GtkWidget*> ScriptDialogs::Windows() const {
    std::list<GtkWidget*> windows;
    for (const Open& open : open_) {
        windows.push_back(open.window);
    }
    return windows;
}

} // namespace Platform
