// The WebKitGTK engine: one shared web context for the process, one view per control.
#include "browser/WebKitEngine.h"
#include "browser/BrowserTesting.h"
#include "browser/EngineFiles.h"
#include "browser/Sandbox.h"
#include "browser/StreamInputStream.h"

#include "com/HGlobalStream.h"
#include "kernel/CodePages.h"
#include "rtl/ProgramName.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>

namespace Platform {

namespace {

// The address of every document load: the scheme, then the load's number as its path.
std::string DocumentPrefix() {
    return DocumentScheme() + ":///";
}
// Documents this large get a fresh web process for whatever is loaded after them.
constexpr ULONGLONG FreshProcessThreshold = 4 * 1024 * 1024;

// Views of this process, so the shared scheme handler can find the engine behind a request.
std::map<WebKitWebView*, WebKitEngine*>& Engines() {
    static std::map<WebKitWebView*, WebKitEngine*> engines;
    return engines;
}

std::string ToUtf8(const std::u16string& text) {
    gchar* utf8 = g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                  static_cast<glong>(text.size()), nullptr, nullptr, nullptr);
    if (utf8 == nullptr) {
        throw NavigationError("The address is not valid text");
    }
    std::string result(utf8);
    g_free(utf8);
    return result;
}

void FailRequest(WebKitURISchemeRequest* request, const char* why) {
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why);
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void OnUriSchemeRequest(WebKitURISchemeRequest* request, gpointer) {
    const auto found = Engines().find(webkit_uri_scheme_request_get_web_view(request));
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    const std::string prefix = DocumentPrefix();
    if (found == Engines().end() || uri == nullptr || std::string(uri).rfind(prefix, 0) != 0) {
        FailRequest(request, "No such document");
        return;
    }
    const unsigned long id = std::strtoul(uri + prefix.size(), nullptr, 10);
    found->second->ServeDocument(request, static_cast<unsigned>(id));
}

unsigned memoryLimitForTests = 0;

// A page that allocates without end would otherwise take the whole machine down with it before
// the system's out-of-memory killer steps in; the engine kills its web process first, and the
// next load starts a fresh one. The limit leaves room for pages of tens of megabytes, whose
// documents take gigabytes.
WebKitMemoryPressureSettings* NewMemoryPressureSettings() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    const unsigned long long machine =
        pages > 0 && pageSize > 0 ? static_cast<unsigned long long>(pages) * pageSize : 0;
    unsigned megabytes =
        machine > 0 ? static_cast<unsigned>(machine / 4 * 3 / (1024 * 1024)) : 8192;
    if (memoryLimitForTests != 0) {
        megabytes = memoryLimitForTests;
    }
    WebKitMemoryPressureSettings* settings = webkit_memory_pressure_settings_new();
    webkit_memory_pressure_settings_set_memory_limit(settings, megabytes);
    webkit_memory_pressure_settings_set_kill_threshold(settings, 1.0);
    webkit_memory_pressure_settings_set_poll_interval(settings, 1.0);
    return settings;
}

WebKitWebContext* SharedContext() {
    static WebKitWebContext* context = [] {
        PrepareEngineFiles();
        // Nothing a page stores outlives the process: the program keeps no state of its own.
        WebKitWebsiteDataManager* data = webkit_website_data_manager_new_ephemeral();
        WebKitMemoryPressureSettings* memory = NewMemoryPressureSettings();
        auto* created =
            WEBKIT_WEB_CONTEXT(g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data,
                                            "memory-pressure-settings", memory, nullptr));
        webkit_memory_pressure_settings_free(memory);
        g_object_unref(data);
        // Page content runs in the sandbox wherever the system offers a working one.
        if (SandboxWorks()) {
            webkit_web_context_set_sandbox_enabled(created, TRUE);
        }
        webkit_web_context_set_cache_model(created, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        webkit_web_context_register_uri_scheme(created, DocumentScheme().c_str(),
                                               OnUriSchemeRequest, nullptr, nullptr);
        return created;
    }();
    return context;
}

bool IsLocalFile(const char* uri) {
    return uri != nullptr && g_ascii_strncasecmp(uri, "file:", 5) == 0;
}

} // namespace

const char* CharsetOfAnsiCodePage() {
    switch (GetACP()) {
    case 936:
        return "GBK";
    case 1252:
        return "windows-1252";
    default:
        return "UTF-8";
    }
}

std::string DocumentSchemeFor(std::string_view programName) {
    // A scheme is a letter, then letters, digits, "+", "-" and ".".
    std::string name;
    for (const char c : programName) {
        if (g_ascii_isalnum(c) || c == '+' || c == '-' || c == '.') {
            name += g_ascii_tolower(c);
        }
    }
    if (name.empty() || !g_ascii_isalpha(name[0])) {
        name.insert(0, "program");
    }
    return name + "-document";
}

const std::string& DocumentScheme() {
    static const std::string scheme = DocumentSchemeFor(ExecutableFileName());
    return scheme;
}

WebKitEngine::WebKitEngine()
    : view_(WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(SharedContext()))),
      cancellable_(g_cancellable_new()) {
    WebKitSettings* settings = webkit_web_view_get_settings(view_.get());
    // A page without a character-set declaration is read in the system's ANSI code page.
    webkit_settings_set_default_charset(settings, CharsetOfAnsiCodePage());
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    // The view presents its page without GL: presented through GL, a view that the window
    // cuts off at its bottom edge (a form scrolled, or smaller than its controls) is drawn
    // shifted down by the part cut off, under a band of the window's background.
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(view_.get(), "notify::is-web-process-responsive",
                     G_CALLBACK(OnResponsivenessChanged), this);
    g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(OnWebProcessTerminated),
                     this);
    Engines()[view_.get()] = this;
}

WebKitEngine::~WebKitEngine() {
    Engines().erase(view_.get());
    if (resetSource_ != 0) {
        g_source_remove(resetSource_);
    }
    if (restartSource_ != 0) {
        g_source_remove(restartSource_);
    }
    g_cancellable_cancel(cancellable_.get());
    g_signal_handlers_disconnect_by_data(view_.get(), this);
    Deactivate();
    // Destroying the view ends its web process; the last reference then frees it.
    gtk_widget_destroy(GTK_WIDGET(view_.get()));
}

void WebKitEngine::Activate(GtkWidget* parent, const RECT& position) {
    g_return_if_fail(GTK_IS_FIXED(parent));
    Deactivate();
    parent_ = parent;
    gtk_fixed_put(GTK_FIXED(parent), View(), position.left, position.top);
    SetPosition(position);
    gtk_widget_show(View());
    // Evaluating a script starts the web process now, so the first page doesn't wait for it;
    // it commits no navigation, so the view still has no document.
    webkit_web_view_evaluate_javascript(
        view_.get(), "0", -1, nullptr, nullptr, cancellable_.get(),
        [](GObject* view, GAsyncResult* result, gpointer) {
            JSCValue* value =
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
            if (value != nullptr) {
                g_object_unref(value);
            }
        },
        nullptr);
}

void WebKitEngine::SetPosition(const RECT& position) {
    if (parent_ == nullptr) {
        return;
    }
    gtk_fixed_move(GTK_FIXED(parent_), View(), position.left, position.top);
    gtk_widget_set_size_request(View(), std::max<LONG>(position.right - position.left, 0),
                                std::max<LONG>(position.bottom - position.top, 0));
}

void WebKitEngine::Deactivate() {
    if (parent_ != nullptr) {
        gtk_container_remove(GTK_CONTAINER(parent_), View());
        parent_ = nullptr;
    }
}

void WebKitEngine::Navigate(const std::u16string& url) {
    const std::string address = ToUtf8(url);
    if (!g_uri_is_valid(address.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr)) {
        throw NavigationError("The address \"" + address + "\" is not valid");
    }
    ++navigations_;
    Request(address);
}

void WebKitEngine::Request(const std::string& uri) {
    lastRequest_ = {uri, false, false};
    webkit_web_view_load_uri(view_.get(), uri.c_str());
}

void WebKitEngine::ResetDocument() {
    // Done when the loop is next idle, so a load that follows at once makes it moot.
    if (resetSource_ == 0) {
        resetSource_ = g_idle_add(OnResetIdle, this);
    }
}

gboolean WebKitEngine::OnResetIdle(gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    engine->resetSource_ = 0;
    InterfacePtr<IStream> empty;
    if (SUCCEEDED(CreateStreamOnHGlobal(nullptr, TRUE, &empty))) {
        engine->LoadDocument(empty);
    }
    return G_SOURCE_REMOVE;
}

void WebKitEngine::LoadDocument(IStream* stream) {
    if (resetSource_ != 0) {
        g_source_remove(resetSource_);
        resetSource_ = 0;
    }
    ULARGE_INTEGER position{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
    STATSTG stat{};
    const ULONGLONG size =
        SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart > position.QuadPart
            ? stat.cbSize.QuadPart - position.QuadPart
            : 0;
    // After a large page the web process holds so many memory mappings that parsing another
    // large one can run into the system's limit on them, and the engine's allocator then
    // spins forever. A fresh web process for the next page costs well under a second.
    if (shownDocumentSize_ >= FreshProcessThreshold) {
        webkit_web_view_terminate_web_process(view_.get());
    }
    shownDocumentSize_ = size;
    document_ =
        DocumentLoad{++nextDocumentId_, stream, position.QuadPart, false, false, navigations_};
    StartDocumentLoad();
}

void WebKitEngine::StartDocumentLoad() {
    document_.served = false;
    Request(DocumentPrefix() + std::to_string(document_.id));
}

void WebKitEngine::ScheduleDocumentRestart() {
    if (restartSource_ == 0) {
        restartSource_ = g_idle_add(OnRestartIdle, this);
    }
}

gboolean WebKitEngine::OnRestartIdle(gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    engine->restartSource_ = 0;
    const DocumentLoad& document = engine->document_;
    if (document.stream && !document.committed && document.issuedAfter == engine->navigations_) {
        engine->StartDocumentLoad();
    }
    return G_SOURCE_REMOVE;
}

void WebKitEngine::ServeDocument(WebKitURISchemeRequest* request, unsigned id) {
    if (id != document_.id || !document_.stream) {
        FailRequest(request, "The document is no longer there");
        return;
    }
    document_.served = true;
    // Each request reads a clone from where the stream stood when it was handed over, so a
    // reload reads the same bytes again; streams that can't be cloned are rewound.
    InterfacePtr<IStream> reader;
    if (FAILED(document_.stream->Clone(&reader))) {
        reader = document_.stream;
    }
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(document_.start);
    reader->Seek(start, STREAM_SEEK_SET, nullptr);
    STATSTG stat{};
    gint64 length = -1;
    if (SUCCEEDED(reader->Stat(&stat, STATFLAG_NONAME)) &&
        stat.cbSize.QuadPart >= document_.start) {
        length = static_cast<gint64>(stat.cbSize.QuadPart - document_.start);
    }
    // The length counts the block's padding, which the input stream holds back: the engine
    // ends the document where the stream ends, a little short of the length it was told.
    GObjectPtr<GInputStream> input(NewStreamInputStream(reader));
    GObjectPtr<WebKitURISchemeResponse> response(
        webkit_uri_scheme_response_new(input.get(), length));
    // No charset: the engine honours the page's own declaration, else its default charset.
    webkit_uri_scheme_response_set_content_type(response.get(), "text/html");
    webkit_uri_scheme_request_finish_with_response(request, response.get());
}

void WebKitEngine::OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    if (event != WEBKIT_LOAD_COMMITTED) {
        return;
    }
    engine->hasDocument_ = true;
    const char* uri = webkit_web_view_get_uri(view);
    const std::string committed = uri != nullptr ? uri : "";
    if (committed == engine->lastRequest_.uri) {
        engine->lastRequest_.committed = true;
    }
    DocumentLoad& document = engine->document_;
    if (committed == DocumentPrefix() + std::to_string(document.id) && document.served) {
        document.committed = true;
        return;
    }
    // A navigation that the host started before the latest document load, or a page that was
    // still loading, has committed in its place: the loaded document must win, whatever order
    // the engine settled them in. Asked for from within the commit, the engine may drop it.
    if (document.stream && !document.committed && document.issuedAfter == engine->navigations_) {
        engine->ScheduleDocumentRestart();
    }
}

bool WebKitEngine::IsStaleDocument(const char* uri) const {
    const std::string prefix = DocumentPrefix();
    return uri != nullptr && std::string(uri).rfind(prefix, 0) == 0 &&
           std::strtoul(uri + prefix.size(), nullptr, 10) != document_.id;
}

gboolean WebKitEngine::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (IsLocalFile(uri)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
        // A page reloading itself after another document took its place would take the
        // place back, as an error page.
        if (engine->IsStaleDocument(uri)) {
            webkit_policy_decision_ignore(decision);
            // The page's navigation has already displaced a load of the current document
            // that the engine had not yet asked the bytes for.
            if (engine->document_.stream && !engine->document_.committed &&
                !engine->document_.served) {
                engine->ScheduleDocumentRestart();
            }
            return TRUE;
        }
    }
    return FALSE;
}

void WebKitEngine::OnResponsivenessChanged(WebKitWebView* view, GParamSpec*, gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    // A page stuck in a script holds every later load back; the engine notices a few seconds
    // after a load is asked for. A fresh web process then takes that load. Once a load has
    // committed, a busy process is busy with the page the user asked for, and is left alone;
    // and a load that is merely slow to commit on a busy machine loses its process once at
    // most.
    PendingRequest& pending = engine->lastRequest_;
    if (webkit_web_view_get_is_web_process_responsive(view) || pending.committed ||
        pending.restarted) {
        return;
    }
    const std::string uri = pending.uri;
    webkit_web_view_terminate_web_process(view);
    engine->Request(uri);
    engine->lastRequest_.restarted = true;
}

void WebKitEngine::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    // A load asked of a web process that died before it could commit is lost with it; it goes
    // to the fresh process instead. Ends this engine asked for are followed by their own load.
    if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API || engine->lastRequest_.committed) {
        return;
    }
    const bool restarted = engine->lastRequest_.restarted;
    engine->Request(engine->lastRequest_.uri);
    engine->lastRequest_.restarted = restarted;
}

std::unique_ptr<BrowserEngine> CreateWebKitEngine() {
    return std::make_unique<WebKitEngine>();
}

} // namespace Platform

namespace BrowserTesting {

void SetWebProcessMemoryLimit(unsigned megabytes) {
    Platform::memoryLimitForTests = megabytes;
}

} // namespace BrowserTesting
