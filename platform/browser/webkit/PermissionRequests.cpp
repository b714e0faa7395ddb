// A page's permission requests, asked of the user.
#include "browser/webkit/PermissionRequests.h"

#include "browser/webkit/StandardError.h"
#include "browser/webkit/ViewWindow.h"
#include "glibptr/GLibPtr.h"

#include <gio/gio.h>

#include <string_view>

namespace Platform {

namespace {

std::optional<PermissionKind> KindOf(WebKitPermissionRequest* request) {
    if (WEBKIT_IS_CLIPBOARD_PERMISSION_REQUEST(request)) {
        return PermissionKind::Clipboard;
    }
    if (WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request)) {
        return PermissionKind::Geolocation;
    }
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
        return PermissionKind::Notifications;
    }
    if (WEBKIT_IS_USER_MEDIA_PERMISSION_REQUEST(request)) {
        auto* media = WEBKIT_USER_MEDIA_PERMISSION_REQUEST(request);
        if (webkit_user_media_permission_is_for_display_device(media)) {
            return PermissionKind::Screen;
        }
        const bool audio = webkit_user_media_permission_is_for_audio_device(media);
        const bool video = webkit_user_media_permission_is_for_video_device(media);
        return audio && video ? PermissionKind::CameraAndMicrophone
               : video        ? PermissionKind::Camera
                              : PermissionKind::Microphone;
    }
    if (WEBKIT_IS_DEVICE_INFO_PERMISSION_REQUEST(request)) {
        return PermissionKind::DeviceList;
    }
    if (WEBKIT_IS_POINTER_LOCK_PERMISSION_REQUEST(request)) {
        return PermissionKind::PointerLock;
    }
    if (WEBKIT_IS_MEDIA_KEY_SYSTEM_PERMISSION_REQUEST(request)) {
        return PermissionKind::ProtectedMedia;
    }
    if (WEBKIT_IS_WEBSITE_DATA_ACCESS_PERMISSION_REQUEST(request)) {
        return PermissionKind::SiteData;
    }
    if (WEBKIT_IS_INSTALL_MISSING_MEDIA_PLUGINS_PERMISSION_REQUEST(request)) {
        return PermissionKind::MediaPlugins;
    }
    return std::nullopt;
}

// Whether a service of that name runs on the bus, or the bus would start it. A machine
// without the bus has neither; the bus is never started for the question.
bool BusOffers(GBusType type, const char* name) {
    const char* variable =
        type == G_BUS_TYPE_SESSION ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
    std::string socket = type == G_BUS_TYPE_SESSION ? std::string(g_get_user_runtime_dir()) + "/bus"
                                                    : std::string("/run/dbus/system_bus_socket");
    if (g_getenv(variable) == nullptr && !g_file_test(socket.c_str(), G_FILE_TEST_EXISTS)) {
        return false;
    }
    GDBusConnection* bus = g_bus_get_sync(type, nullptr, nullptr);
    if (bus == nullptr) {
        return false;
    }
    const GObjectPtr<GDBusConnection> held(bus);
    constexpr int timeoutMs = 1000;
    for (const char* method : {"NameHasOwner", "ListActivatableNames"}) {
        const bool owner = std::string_view(method) == "NameHasOwner";
        GVariant* reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
            owner ? g_variant_new("(s)", name) : nullptr,
            owner ? G_VARIANT_TYPE("(b)") : G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE,
            timeoutMs, nullptr, nullptr);
        if (reply == nullptr) {
            continue;
        }
        bool found = false;
        if (owner) {
            gboolean has = FALSE;
            g_variant_get(reply, "(b)", &has);
            found = has != FALSE;
        } else {
            GVariantIter* names = nullptr;
            g_variant_get(reply, "(as)", &names);
            const char* each = nullptr;
            while (g_variant_iter_loop(names, "&s", &each)) {
                found = found || g_strcmp0(each, name) == 0;
            }
            g_variant_iter_free(names);
        }
        g_variant_unref(reply);
        if (found) {
            return true;
        }
    }
    return false;
}

// Whether a file in `folder` has a name that starts with `prefix` and ends with `suffix`.
bool HasDevice(const char* folder, std::string_view prefix, std::string_view suffix) {
    GDir* dir = g_dir_open(folder, 0, nullptr);
    if (dir == nullptr) {
        return false;
    }
    bool found = false;
    while (const char* name = g_dir_read_name(dir)) {
        const std::string_view each(name);
        found = found || (each.size() >= prefix.size() + suffix.size() &&
                          each.substr(0, prefix.size()) == prefix &&
                          each.substr(each.size() - suffix.size()) == suffix);
    }
    g_dir_close(dir);
    return found;
}

} // namespace

PermissionRequests::PermissionRequests(std::string program) : program_(std::move(program)) {}

PermissionRequests::~PermissionRequests() {
    LeavePage();
}

const MachineOffers& PermissionRequests::Offers() {
    // Asked once, at the first request: the buses' and devices' answers don't change for it.
    if (!offers_) {
        MachineOffers offers;
        offers.locationService = BusOffers(G_BUS_TYPE_SYSTEM, "org.freedesktop.GeoClue2");
        offers.notificationService = BusOffers(G_BUS_TYPE_SESSION, "org.freedesktop.Notifications");
        offers.screenSharing = BusOffers(G_BUS_TYPE_SESSION, "org.freedesktop.portal.Desktop");
        offers.camera = HasDevice("/dev", "video", "");
        offers.microphone = HasDevice("/dev/snd", "pcmC", "c");
        offers_ = offers;
    }
    return *offers_;
}

gboolean PermissionRequests::OnPermissionRequest(WebKitWebView* view,
                                                 WebKitPermissionRequest* request, gpointer self) {
    auto* requests = static_cast<PermissionRequests*>(self);
    const std::optional<PermissionKind> kind = KindOf(request);
    if (!kind) {
        // A kind of request this program does not know: nobody could tell what it asks for.
        webkit_permission_request_deny(request);
        WriteLine(UnknownPermissionLine(requests->program_, G_OBJECT_TYPE_NAME(request)));
        return TRUE;
    }
    if (const std::optional<std::string> why = WhyUnavailable(*kind, requests->Offers())) {
        webkit_permission_request_deny(request);
        WriteLine(PermissionRefusedLine(requests->program_, *kind, *why));
        return TRUE;
    }
    if (const std::optional<bool> answer = requests->answers_.AnswerFor(*kind)) {
        *answer ? webkit_permission_request_allow(request)
                : webkit_permission_request_deny(request);
        return TRUE;
    }
    requests->Ask(view, request, *kind);
    return TRUE;
}

void PermissionRequests::Ask(WebKitWebView* view, WebKitPermissionRequest* request,
                             PermissionKind kind) {
    for (Question& question : questions_) {
        if (question.kind == kind) {
            question.requests.push_back(WEBKIT_PERMISSION_REQUEST(g_object_ref(request)));
            return;
        }
    }
    GtkWidget* window = gtk_message_dialog_new(WindowOfView(view), GTK_DIALOG_DESTROY_WITH_PARENT,
                                               GTK_MESSAGE_QUESTION, GTK_BUTTONS_NONE, "%s",
                                               PermissionQuestion(kind).c_str());
    gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(window),
                                             "The answer holds for this page only.");
    gtk_window_set_title(GTK_WINDOW(window), PermissionQuestionTitle);
    gtk_dialog_add_buttons(GTK_DIALOG(window), "_Deny", GTK_RESPONSE_REJECT, "_Allow",
                           GTK_RESPONSE_ACCEPT, nullptr);
    gtk_dialog_set_default_response(GTK_DIALOG(window), GTK_RESPONSE_REJECT);
    questions_.push_back({kind, window, {WEBKIT_PERMISSION_REQUEST(g_object_ref(request))}, this});
    g_signal_connect(window, "response", G_CALLBACK(OnResponse), &questions_.back());
    g_signal_connect(window, "destroy", G_CALLBACK(OnDestroy), &questions_.back());
    gtk_widget_show_all(window);
}

void PermissionRequests::OnResponse(GtkDialog*, gint response, gpointer data) {
    auto* answered = static_cast<Question*>(data);
    PermissionRequests* owner = answered->owner;
    const bool allowed = response == GTK_RESPONSE_ACCEPT;
    owner->answers_.Remember(answered->kind, allowed);
    WriteLine(PermissionAnsweredLine(owner->program_, answered->kind, allowed));
    owner->Settle(owner->Find(answered), allowed, true);
}

void PermissionRequests::OnDestroy(GtkWidget*, gpointer data) {
    // Its window went with the page's window: a refusal, as for a page that goes.
    auto* gone = static_cast<Question*>(data);
    PermissionRequests* owner = gone->owner;
    const PermissionKind kind = gone->kind;
    owner->Settle(owner->Find(gone), false, false);
    WriteLine(PermissionDismissedLine(owner->program_, kind));
}

std::list<PermissionRequests::Question>::iterator
PermissionRequests::Find(const Question* question) {
    for (auto each = questions_.begin(); each != questions_.end(); ++each) {
        if (&*each == question) {
            return each;
        }
    }
    g_assert_not_reached();
    return questions_.end();
}

void PermissionRequests::Settle(std::list<Question>::iterator question, bool allowed,
                                bool destroy) {
    for (WebKitPermissionRequest* request : question->requests) {
        allowed ? webkit_permission_request_allow(request)
                : webkit_permission_request_deny(request);
        g_object_unref(request);
    }
    GtkWidget* window = question->window;
    g_signal_handlers_disconnect_by_data(window, &*question);
    questions_.erase(question);
    if (destroy) {
        gtk_widget_destroy(window);
    }
}

void PermissionRequests::LeavePage() {
    while (!questions_.empty()) {
        const PermissionKind kind = questions_.front().kind;
        Settle(questions_.begin(), false, true);
        WriteLine(PermissionDismissedLine(program_, kind));
    }
    answers_.Forget();
}

std::list<GtkWidget*> PermissionRequests::Windows() const {
    std::list<GtkWidget*> windows;
    for (const Question& question : questions_) {
        windows.push_back(question.window);
    }
    return windows;
}

} // namespace Platform
