// The WebKitGTK engine: one shared web context for the process, one view per control.
#include "browser/WebKitEngine.h"
#include "browser/EngineFiles.h"
#include "browser/Sandbox.h"
#include "browser/StreamInputStream.h"

#include "kernel/CodePages.h"
#include "rtl/ProgramName.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <variant>

namespace Platform {

namespace {

// The address of every document load: the scheme, then the load's number as its path.
std::string DocumentPrefix() {
    return DocumentScheme() + ":///";
}

// Views of this process, so the shared scheme handler can find the engine behind a request.
std::map<WebKitWebView*, WebKitEngine*>& Engines() {
    static std::map<WebKitWebView*, WebKitEngine*> engines;
    return engines;
}

std::string ToUtf8(const std::u16string& text) {
    const GCharPtr utf8(g_utf16_to_utf8(reinterpret_cast<const gunichar2*>(text.data()),
                                        static_cast<glong>(text.size()), nullptr, nullptr,
                                        nullptr));
    if (!utf8) {
        throw NavigationError("The address is not valid text");
    }
    return utf8.get();
}

void FailRequest(WebKitURISchemeRequest* request, const char* why) {
    const GErrorPtr error(g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, why));
    webkit_uri_scheme_request_finish_error(request, error.get());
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

WebKitWebContext* SharedContext() {
    // The context lives as long as the process: every view of the process shares it.
    static WebKitWebContext* context = [] {
        PrepareEngineFiles();
        // Nothing a page stores outlives the process: the program keeps no state of its own.
        const GObjectPtr<WebKitWebsiteDataManager> data(
            webkit_website_data_manager_new_ephemeral());
        // A page that allocates without end would otherwise take the whole machine down with
        // it; the engine ends its web process first, and the next load starts a fresh one.
        const MemoryPressureSettingsPtr memory = WebProcessRecovery::NewMemoryPressureSettings();
        auto* created = WEBKIT_WEB_CONTEXT(
            g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(),
                         "memory-pressure-settings", memory.get(), nullptr));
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

// Where a stream stands, and how many bytes follow.
struct StreamSpan {
    ULONGLONG start;
    ULONGLONG size;
};

StreamSpan SpanOf(IStream* stream) {
    ULARGE_INTEGER position{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
    STATSTG stat{};
    const ULONGLONG size =
        SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && stat.cbSize.QuadPart > position.QuadPart
            ? stat.cbSize.QuadPart - position.QuadPart
            : 0;
    return {position.QuadPart, size};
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
            const GObjectPtr<JSCValue> value(
                webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr));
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
    Handle(NavigationAsked{address});
}

void WebKitEngine::ResetDocument() {
    Handle(ResetAsked{});
}

void WebKitEngine::LoadDocument(IStream* stream) {
    Handle(DocumentGiven{stream});
}

void WebKitEngine::ServeDocument(WebKitURISchemeRequest* request, unsigned id) {
    Handle(BytesAsked{request, id});
}

// The transitions, all of them:
//
//   any                  NavigationAsked                Navigating
//   any                  ResetAsked                     RequestingDocument, an empty one,
//                                                       unless one is already waiting
//   any                  DocumentGiven                  RequestingDocument; the empty document
//                                                       of a reset that waits takes its bytes
//   RequestingDocument   BytesAsked                     ReadingDocument
//   Navigating           Committed, its address         Showing
//   ReadingDocument      Committed, its address         Showing
//   Requesting/Reading   Committed, not the document    a second request for the document
//                        that was read
//   RequestingDocument   StaleDocumentRefused           a second request for the document
//   Requesting/Reading   DocumentRestartDue             RequestingDocument, asked again
//   not Showing          BecameUnresponsive,            the same address asked of a fresh
//                        ProcessEnded                   process, as the recovery allows
//
// Anything else leaves the activity as it is.
void WebKitEngine::Handle(const Event& event) {
    const bool loadingDocument =
        activity_ == Activity::RequestingDocument || activity_ == Activity::ReadingDocument;
    if (const auto* navigation = std::get_if<NavigationAsked>(&event)) {
        ++navigations_;
        Ask(navigation->uri, Activity::Navigating);
    } else if (std::holds_alternative<ResetAsked>(event)) {
        if (!WaitingEmptyDocument()) {
            StartDocumentLoad(nullptr);
        }
    } else if (const auto* given = std::get_if<DocumentGiven>(&event)) {
        // InitNew then Load, as the program calls them, ask the view for one load: the reset's
        // empty document is still waiting to be read, so the given one takes its place.
        if (WaitingEmptyDocument()) {
            TakeStream(given->stream);
        } else {
            StartDocumentLoad(given->stream);
        }
    } else if (const auto* asked = std::get_if<BytesAsked>(&event)) {
        if (asked->id != document_.id || document_.id == 0) {
            FailRequest(asked->request, "The document is no longer there");
            return;
        }
        Serve(asked->request);
        if (activity_ == Activity::RequestingDocument) {
            activity_ = Activity::ReadingDocument;
        }
    } else if (const auto* committed = std::get_if<Committed>(&event)) {
        hasDocument_ = true;
        const bool ours = committed->uri == request_.uri;
        if (ours && (activity_ == Activity::Navigating || activity_ == Activity::ReadingDocument)) {
            activity_ = Activity::Showing;
        } else if (loadingDocument) {
            // A navigation that the host started before this document load, or a page that
            // was still loading, has committed in its place; before its bytes were read, the
            // view's address is already the document's. The document must win, whatever order
            // the engine settled them in.
            ScheduleDocumentRestart();
        }
    } else if (std::holds_alternative<StaleDocumentRefused>(event)) {
        // The page's navigation has already displaced the load of the current document in
        // the web process, if the engine had not yet asked for its bytes.
        if (activity_ == Activity::RequestingDocument) {
            ScheduleDocumentRestart();
        }
    } else if (std::holds_alternative<DocumentRestartDue>(event)) {
        restartSource_ = 0;
        if (loadingDocument) {
            Ask(DocumentUri(), Activity::RequestingDocument);
        }
    } else if (std::holds_alternative<BecameUnresponsive>(event)) {
        // A page stuck in a script holds every later load back; the engine notices a few
        // seconds after a load is asked for. Once a load has committed, a busy process is busy
        // with the page the user asked for, and is left alone.
        if (activity_ == Activity::Showing ||
            !WebProcessRecovery::ReplaceUnresponsiveProcess(request_.processReplacements)) {
            return;
        }
        webkit_web_view_terminate_web_process(view_.get());
        ++request_.processReplacements;
        AskAgain();
    } else if (const auto* ended = std::get_if<ProcessEnded>(&event)) {
        // A load asked of a web process that died before it could commit is lost with it.
        if (activity_ != Activity::Showing &&
            WebProcessRecovery::RetryLoadAfterProcessEnded(ended->reason)) {
            AskAgain();
        }
    }
}

void WebKitEngine::Ask(const std::string& uri, Activity activity) {
    activity_ = activity;
    request_ = Request{uri, 0};
    webkit_web_view_load_uri(view_.get(), uri.c_str());
}

void WebKitEngine::AskAgain() {
    if (activity_ == Activity::ReadingDocument) {
        activity_ = Activity::RequestingDocument;
    }
    webkit_web_view_load_uri(view_.get(), request_.uri.c_str());
}

void WebKitEngine::StartDocumentLoad(IStream* stream) {
    if (recovery_.FreshProcessBeforeLoad()) {
        webkit_web_view_terminate_web_process(view_.get());
    }
    document_ = Document{++nextDocumentId_, nullptr, 0};
    TakeStream(stream);
    Ask(DocumentUri(), Activity::RequestingDocument);
}

void WebKitEngine::TakeStream(IStream* stream) {
    const StreamSpan span = stream != nullptr ? SpanOf(stream) : StreamSpan{0, 0};
    recovery_.DocumentGiven(span.size);
    document_.stream = stream;
    document_.start = span.start;
}

bool WebKitEngine::WaitingEmptyDocument() const {
    return activity_ == Activity::RequestingDocument && !document_.stream;
}

std::string WebKitEngine::DocumentUri() const {
    return DocumentPrefix() + std::to_string(document_.id);
}

void WebKitEngine::ScheduleDocumentRestart() {
    if (restartSource_ == 0) {
        restartSource_ = g_idle_add(OnRestartIdle, this);
    }
}

gboolean WebKitEngine::OnRestartIdle(gpointer self) {
    static_cast<WebKitEngine*>(self)->Handle(DocumentRestartDue{});
    return G_SOURCE_REMOVE;
}

void WebKitEngine::Serve(WebKitURISchemeRequest* request) {
    if (!document_.stream) {
        const GObjectPtr<GInputStream> nothing(g_memory_input_stream_new());
        const GObjectPtr<WebKitURISchemeResponse> response(
            webkit_uri_scheme_response_new(nothing.get(), 0));
        webkit_uri_scheme_response_set_content_type(response.get(), "text/html");
        webkit_uri_scheme_request_finish_with_response(request, response.get());
        return;
    }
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
    if (event == WEBKIT_LOAD_COMMITTED) {
        const char* uri = webkit_web_view_get_uri(view);
        static_cast<WebKitEngine*>(self)->Handle(Committed{uri != nullptr ? uri : ""});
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
            engine->Handle(StaleDocumentRefused{});
            return TRUE;
        }
    }
    return FALSE;
}

void WebKitEngine::OnResponsivenessChanged(WebKitWebView* view, GParamSpec*, gpointer self) {
    if (!webkit_web_view_get_is_web_process_responsive(view)) {
        static_cast<WebKitEngine*>(self)->Handle(BecameUnresponsive{});
    }
}

void WebKitEngine::OnWebProcessTerminated(WebKitWebView*, WebKitWebProcessTerminationReason reason,
                                          gpointer self) {
    static_cast<WebKitEngine*>(self)->Handle(ProcessEnded{reason});
}

std::unique_ptr<BrowserEngine> CreateWebKitEngine() {
    return std::make_unique<WebKitEngine>();
}

} // namespace Platform
