// Carrying out the downloads' transitions against the engine's downloads and a save dialog.
#include "browser/webkit/Downloads.h"

#include "browser/DownloadFlow.h"
#include "browser/webkit/EngineFiles.h"
#include "browser/webkit/StandardError.h"
#include "browser/webkit/Visiting.h"
#include "glibptr/GLibPtr.h"
#include "rtl/ProgramName.h"

#include <glib/gstdio.h>
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <variant>

namespace Platform {

namespace {

using Downloads::Id;

gpointer DataOf(Id id) {
    return reinterpret_cast<gpointer>(static_cast<std::uintptr_t>(id));
}

Id IdOf(gpointer data) {
    return static_cast<Id>(reinterpret_cast<std::uintptr_t>(data));
}

Downloads::Owner OwnerOf(WebKitWebView* view) {
    return reinterpret_cast<Downloads::Owner>(view);
}

// The downloads of the process and the one dialog, as the context lives: for the whole run.
struct Flow {
    Downloads::State state;
    Id lastId = 0;
    std::map<Id, GObjectPtr<WebKitDownload>> downloads;
    GtkWidget* dialog = nullptr;
    // The folders the open dialog made for itself, deepest first, removed when it closes.
    std::vector<std::string> dialogFolders;
    // The views whose end is watched, so that their downloads go with them.
    std::set<WebKitWebView*> views;
};

Flow& TheFlow() {
    // Never destroyed: the views take their downloads with them, and what is left at the
    // process's end is the engine's to drop.
    static Flow& flow = *new Flow;
    return flow;
}

void Run(const Downloads::Event& event);

// The folder the dialog opens in: the user's download folder, else home.
std::string DownloadFolder() {
    const char* downloads = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD);
    if (downloads != nullptr && g_file_test(downloads, G_FILE_TEST_IS_DIR)) {
        return downloads;
    }
    return g_get_home_dir();
}

// The toolkit's save dialog makes a folder of its own for the bookmarks of its side bar, in the
// user's configuration folder, where that is missing; it goes with the dialog, when empty.
constexpr const char* DialogFolder = "gtk-3.0";

void RemoveDialogFolders() {
    for (const std::string& folder : TheFlow().dialogFolders) {
        g_rmdir(folder.c_str());
    }
    TheFlow().dialogFolders.clear();
}

// The toolkit's list of recent files, which the dialog adds the saved file to: where this run
// is the one that makes it, it goes each time the toolkit writes it, with the folders it made.
// A list the user has keeps its entries and gains the saved file, as with any program on the
// toolkit; switching the list off for the process would have the toolkit write it empty.
std::string RecentFiles() {
    return std::string(g_get_user_data_dir()) + "/recently-used.xbel";
}

std::vector<std::string>& RecentFolders() {
    static std::vector<std::string> folders;
    return folders;
}

void OnRecentFilesWritten(GtkRecentManager*, gpointer) {
    g_unlink(RecentFiles().c_str());
    for (const std::string& folder : RecentFolders()) {
        g_rmdir(folder.c_str());
    }
}

// The dialog keeps its settings (its size, the columns it sorts by) in the desktop's settings
// store, which it finds on the toolkit's settings for the screen under this name; one in
// memory put there before the first dialog is made keeps them in the process, so that the run
// leaves nothing in the user's settings (and, with no session bus, says nothing of failing to).
void KeepDialogSettingsInMemory() {
    GtkSettings* settings = gtk_settings_get_default();
    const char* name = "-gtk-file-chooser-settings";
    if (g_object_get_data(G_OBJECT(settings), name) != nullptr) {
        return;
    }
    const GObjectPtr<GSettingsBackend> memory(g_memory_settings_backend_new());
    GSettings* kept = g_settings_new_with_backend("org.gtk.Settings.FileChooser", memory.get());
    g_settings_delay(kept);
    g_object_set_data_full(G_OBJECT(settings), name, kept, g_object_unref);
}

// Before the first dialog: whether this run makes the list of recent files.
void WatchRecentFiles() {
    static bool watched = false;
    if (watched) {
        return;
    }
    watched = true;
    if (g_file_test(RecentFiles().c_str(), G_FILE_TEST_EXISTS)) {
        return;
    }
    RecentFolders() = MissingFolders(g_get_user_data_dir());
    // The toolkit writes the list in its own handler, which runs first.
    g_signal_connect(gtk_recent_manager_get_default(), "changed", G_CALLBACK(OnRecentFilesWritten),
                     nullptr);
}

// What the engine names the file it writes a download into until the download is whole.
constexpr const char* PartialSuffix = ".wkdownload";

WebKitDownload* DownloadOf(Id id) {
    const auto found = TheFlow().downloads.find(id);
    return found == TheFlow().downloads.end() ? nullptr : found->second.get();
}

void Disconnect(WebKitDownload* download, Id id) {
    g_signal_handlers_disconnect_matched(download, G_SIGNAL_MATCH_DATA, 0, 0, nullptr, nullptr,
                                         DataOf(id));
}

void OnResponse(GtkDialog* dialog, gint response, gpointer data) {
    const Id id = IdOf(data);
    if (response == GTK_RESPONSE_ACCEPT) {
        const GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
        if (path) {
            Run(Downloads::Chosen{id, path.get()});
            return;
        }
    }
    Run(Downloads::Declined{id});
}

// A dialog that goes unanswered, with the window it belongs to, declines.
void OnDialogDestroyed(GtkWidget* dialog, gpointer data) {
    if (TheFlow().dialog == dialog) {
        TheFlow().dialog = nullptr;
        RemoveDialogFolders();
    }
    Run(Downloads::Declined{IdOf(data)});
}

void AskWhere(const Downloads::AskWhere& ask) {
    WebKitDownload* download = DownloadOf(ask.id);
    g_assert(download != nullptr && TheFlow().dialog == nullptr);
    WebKitWebView* view = webkit_download_get_web_view(download);
    GtkWidget* top = view != nullptr ? gtk_widget_get_toplevel(GTK_WIDGET(view)) : nullptr;
    GtkWindow* parent = top != nullptr && GTK_IS_WINDOW(top) ? GTK_WINDOW(top) : nullptr;
    WatchRecentFiles();
    KeepDialogSettingsInMemory();
    TheFlow().dialogFolders =
        MissingFolders(std::string(g_get_user_config_dir()) + "/" + DialogFolder);
    GtkWidget* dialog = gtk_file_chooser_dialog_new(
        "Save Download", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel", GTK_RESPONSE_CANCEL,
        "_Save", GTK_RESPONSE_ACCEPT, nullptr);
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_local_only(chooser, TRUE);
    gtk_file_chooser_set_current_folder(chooser, DownloadFolder().c_str());
    gtk_file_chooser_set_current_name(chooser, ask.name.c_str());
    // Not modal: the window and its page go on, and closing the window takes the dialog along.
    gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
    g_signal_connect(dialog, "response", G_CALLBACK(OnResponse), DataOf(ask.id));
    g_signal_connect(dialog, "destroy", G_CALLBACK(OnDialogDestroyed), DataOf(ask.id));
    TheFlow().dialog = dialog;
    gtk_window_present(GTK_WINDOW(dialog));
}

void CloseDialog() {
    GtkWidget* dialog = TheFlow().dialog;
    if (dialog == nullptr) {
        return;
    }
    TheFlow().dialog = nullptr;
    g_signal_handlers_disconnect_matched(dialog, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(OnResponse), nullptr);
    g_signal_handlers_disconnect_matched(dialog, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                         reinterpret_cast<gpointer>(OnDialogDestroyed), nullptr);
    gtk_widget_destroy(dialog);
    RemoveDialogFolders();
}

// Each effect holds its own reference to the download while the engine works on it: the
// engine may report the download's end from within the call, and that forgets it.
void Carry(const Downloads::Effect& effect) {
    std::visit(
        Carriers{
            [](const Downloads::AskWhere& ask) { AskWhere(ask); },
            [](const Downloads::CloseDialog&) { CloseDialog(); },
            [](const Downloads::SaveTo& save) {
                const auto download = GObjectPtr<WebKitDownload>::Ref(DownloadOf(save.id));
                g_assert(download);
                // The dialog has asked before letting the user choose a file that is there.
                webkit_download_set_allow_overwrite(download.get(), TRUE);
                // This version of the engine's interface takes the destination as a file's URI.
                const GCharPtr uri(g_filename_to_uri(save.path.c_str(), nullptr, nullptr));
                if (uri) {
                    webkit_download_set_destination(download.get(), uri.get());
                } else {
                    webkit_download_cancel(download.get());
                }
            },
            [](const Downloads::Cancel& cancel) {
                const auto download = GObjectPtr<WebKitDownload>::Ref(DownloadOf(cancel.id));
                g_assert(download);
                // A cancelled download is forgotten: the engine's report of its failure says
                // nothing.
                Disconnect(download.get(), cancel.id);
                webkit_download_cancel(download.get());
            },
            [](const Downloads::RemoveFile& remove) {
                // The engine makes the file empty at once and writes into one beside it, which
                // takes the file's place at the end; the cancel removes both, unless the
                // engine's processes end first, with the program.
                g_unlink(remove.path.c_str());
                g_unlink((remove.path + PartialSuffix).c_str());
            },
            [](const Downloads::Forget& forget) {
                if (WebKitDownload* download = DownloadOf(forget.id)) {
                    Disconnect(download, forget.id);
                    TheFlow().downloads.erase(forget.id);
                }
            },
            [](const Downloads::WriteLine& write) { WriteLine(write.line); },
        },
        effect);
}

// The state is the new one before the first effect runs, so an event the engine or the
// dialog sends while an effect runs sees it.
void Run(const Downloads::Event& event) {
    Downloads::Step step = Downloads::Next(TheFlow().state, event);
    TheFlow().state = std::move(step.state);
    for (const Downloads::Effect& effect : step.effects) {
        Carry(effect);
    }
}

gboolean OnDecideDestination(WebKitDownload* download, gchar* suggested, gpointer data) {
    Run(Downloads::Started{IdOf(data), OwnerOf(webkit_download_get_web_view(download)),
                           suggested != nullptr ? suggested : ""});
    // The engine waits until the destination is set or the download is cancelled.
    return TRUE;
}

void OnFinished(WebKitDownload*, gpointer data) {
    Run(Downloads::Finished{IdOf(data)});
}

void OnFailed(WebKitDownload*, GError* error, gpointer data) {
    Run(Downloads::Failed{IdOf(data), error != nullptr ? error->message : "unknown error"});
}

void OnViewDestroyed(GtkWidget* view, gpointer) {
    TheFlow().views.erase(WEBKIT_WEB_VIEW(view));
    g_signal_handlers_disconnect_by_func(view, reinterpret_cast<gpointer>(OnViewDestroyed),
                                         nullptr);
    Run(Downloads::OwnerClosed{OwnerOf(WEBKIT_WEB_VIEW(view))});
}

void OnDownloadStarted(WebKitWebContext*, WebKitDownload* download, gpointer) {
    Flow& flow = TheFlow();
    const Id id = ++flow.lastId;
    flow.downloads.emplace(id, GObjectPtr<WebKitDownload>::Ref(download));
    g_signal_connect(download, "decide-destination", G_CALLBACK(OnDecideDestination), DataOf(id));
    g_signal_connect(download, "finished", G_CALLBACK(OnFinished), DataOf(id));
    g_signal_connect(download, "failed", G_CALLBACK(OnFailed), DataOf(id));
    WebKitWebView* view = webkit_download_get_web_view(download);
    if (view != nullptr && flow.views.insert(view).second) {
        g_signal_connect(view, "destroy", G_CALLBACK(OnViewDestroyed), nullptr);
    }
}

} // namespace

void HandleDownloads(WebKitWebContext* context) {
    TheFlow().state.program = ExecutableFileName();
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownloadStarted), nullptr);
}

gboolean DecideResponsePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                              WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_RESPONSE) {
        return FALSE;
    }
    auto* response = WEBKIT_RESPONSE_POLICY_DECISION(decision);
    if (webkit_response_policy_decision_is_main_frame_main_resource(response) &&
        !webkit_response_policy_decision_is_mime_type_supported(response)) {
        webkit_policy_decision_download(decision);
        return TRUE;
    }
    return FALSE;
}

} // namespace Platform
