// The WebKitGTK engine: one shared web context for the process, one view per control.
#include "browser/webkit/WebKitEngine.h"
#include "browser/webkit/Downloads.h"
#include "browser/webkit/EngineFiles.h"
#include "browser/webkit/PageMessageWire.h"
#include "browser/webkit/PageMessageParameters.h"
#include "browser/webkit/Sandbox.h"
#include "browser/webkit/StandardError.h"
#include "browser/webkit/StreamInputStream.h"
#include "browser/webkit/Visiting.h"
#include "browser/webkit/WebExtensions.h"
#include "browser/webkit/WebProcessMemory.h"

#include "gtkhandle/WindowHandle.h"
#include "kernel/CodePages.h"
#include "rtl/ProgramName.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace Platform {

namespace {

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
    if (found == Engines().end()) {
        FailRequest(request, Engine::NoSuchDocument);
        return;
    }
    found->second->ServeDocument(request);
}

// Where what pages store is kept: in this run's data folder where the engine can tell the
// program about the pages' console messages, since it tells nothing of them for data kept in
// memory alone; in memory otherwise. Either way nothing a page stores outlives the process:
// the program keeps no state of its own.
GObjectPtr<WebKitWebsiteDataManager> NewDataManager(const std::optional<std::string>& extensions) {
    const std::optional<std::string> folder = EngineDataFolder();
    if (!extensions) {
        WriteLine(ExecutableFileName() +
                  ": the engine's extension is not beside the program; pages' console messages "
                  "are not shown");
    } else if (!folder) {
        WriteLine(ExecutableFileName() +
                  ": no folder for the engine's data could be made in the runtime folder; "
                  "pages' console messages are not shown");
    }
    if (!extensions || !folder) {
        return GObjectPtr<WebKitWebsiteDataManager>(webkit_website_data_manager_new_ephemeral());
    }
    return GObjectPtr<WebKitWebsiteDataManager>(webkit_website_data_manager_new(
        "base-data-directory", folder->c_str(), "base-cache-directory", folder->c_str(), nullptr));
}

WebKitWebContext* SharedContext() {
    // The context lives as long as the process: every view of the process shares it.
    static WebKitWebContext* context = [] {
        PrepareEngineFiles();
        const std::optional<std::string> extensions = WebExtensionsFolder();
        const GObjectPtr<WebKitWebsiteDataManager> data = NewDataManager(extensions);
        // A page that allocates without end would otherwise take the whole machine down with
        // it; the engine ends its web process first, and the next load starts a fresh one.
        const MemoryPressureSettingsPtr memory = NewMemoryPressureSettings();
        auto* created = WEBKIT_WEB_CONTEXT(
            g_object_new(WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data.get(),
                         "memory-pressure-settings", memory.get(), nullptr));
        // Page content runs in the sandbox wherever the system offers a working one, and so
        // does the inspector's, whose processes the engine starts apart from this context: the
        // engine's own variable asks it to sandbox every web process it starts. A setting of the
        // user's own stands, as it does for this context.
        if (SandboxWorks()) {
            webkit_web_context_set_sandbox_enabled(created, TRUE);
            g_setenv("WEBKIT_FORCE_SANDBOX", "1", FALSE);
        }
        // The engine loads the extension into each of the context's web processes, and makes
        // its folder readable in the sandbox.
        if (extensions) {
            webkit_web_context_set_web_extensions_directory(created, extensions->c_str());
        }
        webkit_web_context_set_cache_model(created, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
        webkit_web_context_register_uri_scheme(created, DocumentScheme().c_str(),
                                               OnUriSchemeRequest, nullptr, nullptr);
        HandleDownloads(created);
        return created;
    }();
    return context;
}

// How many bytes of the stream follow `position`; nothing where the stream can't tell.
std::optional<ULONGLONG> BytesAfter(IStream* stream, ULONGLONG position) {
    STATSTG stat{};
    if (FAILED(stream->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart < position) {
        return std::nullopt;
    }
    return stat.cbSize.QuadPart - position;
}

ULONGLONG PositionOf(IStream* stream) {
    ULARGE_INTEGER position{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
    return position.QuadPart;
}

ProcessEnd EndOf(WebKitWebProcessTerminationReason reason) {
    switch (reason) {
    case WEBKIT_WEB_PROCESS_TERMINATED_BY_API:
        return ProcessEnd::EndedByEngine;
    case WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT:
        return ProcessEnd::ExceededMemoryLimit;
    default:
        return ProcessEnd::Crashed;
    }
}

std::string AddressOf(const char* uri) {
    return uri != nullptr ? uri : "";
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

WebKitEngine::WebKitEngine()
    : view_(WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(SharedContext()))),
      cancellable_(g_cancellable_new()),
      dialogs_(ExecutableFileName(),
               [this] { return state_.activity != Engine::Activity::Showing; }),
      permissions_(ExecutableFileName()),
      windows_(ExecutableFileName(), [this](WebKitWebView* view) {
          g_signal_connect(view, "decide-policy", G_CALLBACK(OnPageWindowPolicy), this);
          ConnectPageView(view);
      }) {
    state_.scheme = DocumentScheme();
    state_.program = ExecutableFileName();
    state_.memoryLimitMegabytes = WebProcessMemoryLimitMegabytes();
    WebKitSettings* settings = webkit_web_view_get_settings(view_.get());
    // A page without a character-set declaration is read in the system's ANSI code page.
    webkit_settings_set_default_charset(settings, CharsetOfAnsiCodePage());
    webkit_settings_set_enable_javascript(settings, TRUE);
    // Whether a page's window opens is decided as the view asks (OnCreate), so that a
    // refused one is said; the engine would refuse those without a click silently.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, TRUE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // The pane's context menu offers the engine's inspector ("Inspect Element"), which opens
    // in a window of its own: the pane is too small for the engine to dock it there.
    webkit_settings_set_enable_developer_extras(settings, TRUE);
    // The view presents its page without GL: presented through GL, a view that the window
    // cuts off at its bottom edge (a form scrolled, or smaller than its controls) is drawn
    // shifted down by the part cut off, under a band of the window's background.
    webkit_settings_set_hardware_acceleration_policy(settings,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    g_signal_connect(view_.get(), "load-changed", G_CALLBACK(OnLoadChanged), this);
    g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(OnDecidePolicy), this);
    g_signal_connect(view_.get(), "decide-policy", G_CALLBACK(DecideResponsePolicy), this);
    g_signal_connect(view_.get(), "notify::is-web-process-responsive",
                     G_CALLBACK(OnResponsivenessChanged), this);
    g_signal_connect(view_.get(), "web-process-terminated", G_CALLBACK(OnWebProcessTerminated),
                     this);
    ConnectPageView(view_.get());
    tools_ = std::make_unique<PaneTools>(view_.get());
    Engines()[view_.get()] = this;
}

WebKitEngine::~WebKitEngine() {
    Engines().erase(view_.get());
    if (restartSource_ != 0) {
        g_source_remove(restartSource_);
    }
    g_cancellable_cancel(cancellable_.get());
    // What the page had open goes before the page does, while the handlers can still reach
    // this engine.
    windows_.DestroyAll();
    permissions_.LeavePage();
    dialogs_.DismissAll();
    for (gpointer data : {static_cast<gpointer>(this), static_cast<gpointer>(&dialogs_),
                          static_cast<gpointer>(&permissions_), static_cast<gpointer>(&windows_)}) {
        g_signal_handlers_disconnect_by_data(view_.get(), data);
    }
    tools_.reset();
    Deactivate();
    // Destroying the view ends its web process; the last reference then frees it.
    gtk_widget_destroy(GTK_WIDGET(view_.get()));
}

HWND WebKitEngine::View() const {
    return HandleOf(GTK_WIDGET(view_.get()));
}

void WebKitEngine::Activate(HWND parent, const RECT& position) {
    GtkWidget* fixed = WidgetOf(parent);
    g_return_if_fail(GTK_IS_FIXED(fixed));
    Deactivate();
    parent_ = fixed;
    GtkWidget* view = GTK_WIDGET(view_.get());
    gtk_fixed_put(GTK_FIXED(fixed), view, position.left, position.top);
    SetPosition(position);
    gtk_widget_show(view);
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
    GtkWidget* view = GTK_WIDGET(view_.get());
    gtk_fixed_move(GTK_FIXED(parent_), view, position.left, position.top);
    gtk_widget_set_size_request(view, std::max<LONG>(position.right - position.left, 0),
                                std::max<LONG>(position.bottom - position.top, 0));
}

void WebKitEngine::Deactivate() {
    if (parent_ != nullptr) {
        gtk_container_remove(GTK_CONTAINER(parent_), GTK_WIDGET(view_.get()));
        parent_ = nullptr;
    }
}

void WebKitEngine::Navigate(const std::u16string& url) {
    const std::string address = ToUtf8(url);
    if (!g_uri_is_valid(address.c_str(), G_URI_FLAGS_PARSE_RELAXED, nullptr)) {
        throw NavigationError("The address \"" + address + "\" is not valid");
    }
    Run(Engine::NavigationAsked{address});
}

void WebKitEngine::ResetDocument() {
    Run(Engine::ResetAsked{});
}

void WebKitEngine::LoadDocument(IStream* stream) {
    Context context;
    context.stream = stream;
    context.streamStart = PositionOf(stream);
    Run(Engine::DocumentGiven{BytesAfter(stream, context.streamStart).value_or(0)}, context);
}

void WebKitEngine::ServeDocument(WebKitURISchemeRequest* request) {
    Context context;
    context.request = request;
    Run(Engine::BytesAsked{AddressOf(webkit_uri_scheme_request_get_uri(request))}, context);
}

void WebKitEngine::Run(const Engine::Event& event, Context& context) {
    Engine::Step step = Engine::Next(state_, event);
    state_ = std::move(step.state);
    for (const Engine::Effect& effect : step.effects) {
        Carry(effect, context);
    }
}

void WebKitEngine::Run(const Engine::Event& event) {
    Context context;
    Run(event, context);
}

void WebKitEngine::Carry(const Engine::Effect& effect, Context& context) {
    std::visit(Carriers{
                   [&](const Engine::AskView& ask) {
                       webkit_web_view_load_uri(view_.get(), ask.uri.c_str());
                   },
                   [&](const Engine::TerminateWebProcess&) {
                       webkit_web_view_terminate_web_process(view_.get());
                   },
                   [&](const Engine::TakeStream&) {
                       stream_ = context.stream;
                       streamStart_ = context.streamStart;
                   },
                   [&](const Engine::ServeDocument&) {
                       g_assert(context.request != nullptr);
                       Serve(context.request);
                   },
                   [&](const Engine::FailRequest& failure) {
                       g_assert(context.request != nullptr);
                       FailRequest(context.request, failure.why.c_str());
                   },
                   [&](const Engine::Refuse&) {
                       // A navigation's decision, or a window the view asked for, which is refused
                       // by answering none.
                       if (context.decision != nullptr) {
                           webkit_policy_decision_ignore(context.decision);
                       }
                       context.refused = true;
                   },
                   [&](const Engine::ScheduleRestart&) {
                       g_assert(restartSource_ == 0);
                       restartSource_ = g_idle_add(OnRestartIdle, this);
                   },
                   [&](const Engine::WriteLine& write) { WriteLine(write.line); },
                   [&](const Engine::ReopenInspector&) {
                       WebKitWebInspector* inspector = webkit_web_view_get_inspector(view_.get());
                       webkit_web_inspector_close(inspector);
                       webkit_web_inspector_show(inspector);
                   },
                   [&](const Engine::LeavePage&) {
                       dialogs_.DismissAll();
                       permissions_.LeavePage();
                       windows_.CloseAll();
                   },
                   [&](const Engine::ShowNotice& notice) {
                       webkit_web_view_load_html(view_.get(), notice.html.c_str(), nullptr);
                   },
               },
               effect);
}

void WebKitEngine::ConnectPageView(WebKitWebView* view) {
    g_signal_connect(view, "user-message-received", G_CALLBACK(OnUserMessage), this);
    g_signal_connect(view, "script-dialog", G_CALLBACK(ScriptDialogs::OnScriptDialog), &dialogs_);
    g_signal_connect(view, "permission-request",
                     G_CALLBACK(PermissionRequests::OnPermissionRequest), &permissions_);
    g_signal_connect(view, "create", G_CALLBACK(OnCreate), this);
}

GtkWidget* WebKitEngine::OnCreate(WebKitWebView* opener, WebKitNavigationAction* action,
                                  gpointer self) {
    // Every way a page opens a window (window.open, a link or form with a target of its own)
    // comes here, with the user's gesture known; the view's new-window decisions, which
    // window.open never asks, are left to go ahead.
    auto* engine = static_cast<WebKitEngine*>(self);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    Context context;
    engine->Run(Engine::NewWindowAsked{AddressOf(uri),
                                       webkit_navigation_action_is_user_gesture(action) != FALSE},
                context);
    if (context.refused) {
        return nullptr;
    }
    return engine->windows_.Create(opener, action);
}

gboolean WebKitEngine::OnPageWindowPolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        // A page's window reaches no local file, and no document of the pane's, which only
        // the pane's view is served.
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const std::string uri =
            AddressOf(webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
        if (Engine::IsLocalFile(uri) || DocumentLoadOf(uri, engine->state_.scheme)) {
            webkit_policy_decision_ignore(decision);
            return TRUE;
        }
    }
    return FALSE;
}

gboolean WebKitEngine::OnRestartIdle(gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    engine->restartSource_ = 0;
    engine->Run(Engine::DocumentRestartDue{});
    return G_SOURCE_REMOVE;
}

void WebKitEngine::Serve(WebKitURISchemeRequest* request) {
    if (!stream_) {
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
    if (FAILED(stream_->Clone(&reader))) {
        reader = stream_;
    }
    LARGE_INTEGER start{};
    start.QuadPart = static_cast<LONGLONG>(streamStart_);
    reader->Seek(start, STREAM_SEEK_SET, nullptr);
    const std::optional<ULONGLONG> bytes = BytesAfter(reader, streamStart_);
    const gint64 length = bytes ? static_cast<gint64>(*bytes) : -1;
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
        static_cast<WebKitEngine*>(self)->Run(
            Engine::Committed{AddressOf(webkit_web_view_get_uri(view))});
    }
}

gboolean WebKitEngine::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                      WebKitPolicyDecisionType type, gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    Context context;
    context.decision = decision;
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        engine->Run(Engine::NavigationDecided{AddressOf(uri)}, context);
    }
    // A decision left alone goes to the view's default handler, which lets it go ahead.
    return context.refused ? TRUE : FALSE;
}

void WebKitEngine::OnResponsivenessChanged(WebKitWebView* view, GParamSpec*, gpointer self) {
    if (!webkit_web_view_get_is_web_process_responsive(view)) {
        static_cast<WebKitEngine*>(self)->Run(Engine::BecameUnresponsive{});
    }
}

void WebKitEngine::OnWebProcessTerminated(WebKitWebView* view,
                                          WebKitWebProcessTerminationReason reason, gpointer self) {
    const bool inspectorOpen =
        webkit_web_inspector_get_web_view(webkit_web_view_get_inspector(view)) != nullptr;
    static_cast<WebKitEngine*>(self)->Run(Engine::ProcessEnded{EndOf(reason), inspectorOpen});
}

gboolean WebKitEngine::OnUserMessage(WebKitWebView*, WebKitUserMessage* message, gpointer self) {
    auto* engine = static_cast<WebKitEngine*>(self);
    const char* name = webkit_user_message_get_name(message);
    GVariant* parameters = webkit_user_message_get_parameters(message);
    if (g_strcmp0(name, MessagesDroppedName) == 0) {
        engine->Run(Engine::MessagesDropped{});
        return TRUE;
    }
    if (g_strcmp0(name, PageMessageName) != 0 || parameters == nullptr ||
        !g_variant_is_of_type(parameters, G_VARIANT_TYPE(PageMessageType))) {
        return FALSE;
    }
    engine->Run(Engine::MessageSent{PageMessageOf(parameters)});
    return TRUE;
}

std::unique_ptr<BrowserEngine> CreateBrowserEngine() {
    return std::make_unique<WebKitEngine>();
}

} // namespace Platform
