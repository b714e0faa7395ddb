// The browser engine over a WebKitGTK web view.
#pragma once

#include "browser/BrowserEngine.h"
#include "browser/DocumentAddress.h"
#include "browser/EngineTransition.h"
#include "browser/webkit/PageWindows.h"
#include "browser/webkit/PermissionRequests.h"
#include "browser/webkit/ScriptDialogs.h"
#include "browser/webkit/PaneTools.h"
#include "com/InterfacePtr.h"
#include "glibptr/GLibPtr.h"

#include <webkit2/webkit2.h>

#include <memory>

namespace Platform {

// The name the engine knows the ANSI code page by, for documents that name no charset.
const char* CharsetOfAnsiCodePage();

// Documents given as streams are served to the view under a private address scheme, one
// address per load (DocumentAddress.h), so the engine pulls each document's bytes from its
// stream as it parses. A page gets no more rights than an about:blank page: it can't reach
// local files. Where it needs the user, the pane asks: its dialogs, its permission requests and
// the windows it opens from a click are the user's to answer and close, and they go with the
// page.
//
// What the engine does is decided by Engine::Next; this class turns the host's calls and the
// view's signals into its events and carries out the effects it answers with.
class WebKitEngine final : public BrowserEngine {
public:
    WebKitEngine();
    ~WebKitEngine() override;
    WebKitEngine(const WebKitEngine&) = delete;
    WebKitEngine& operator=(const WebKitEngine&) = delete;

    void Activate(HWND parent, const RECT& position) override;
    void SetPosition(const RECT& position) override;
    void Deactivate() override;
    HWND View() const override;

    void Navigate(const std::u16string& url) override;
    bool HasDocument() const override { return state_.hasDocument; }
    void ResetDocument() override;
    void LoadDocument(IStream* stream) override;

    WebKitWebView* WebView() const { return view_.get(); }
    // The find box, print, reload and zoom of the pane.
    PaneTools& Tools() { return *tools_; }
    // Navigations and document loads started so far, for tests of the platform.
    unsigned long NavigationsStarted() const { return state_.navigations; }
    unsigned DocumentLoadsStarted() const { return state_.document; }

    // Answers the view's request for the bytes at a document address.
    void ServeDocument(WebKitURISchemeRequest* request);

    // What the page has open that asks or shows something, for tests: its dialogs, its
    // permission questions and its own windows.
    const ScriptDialogs& Dialogs() const { return dialogs_; }
    const PermissionRequests& Permissions() const { return permissions_; }
    const PageWindows& Windows() const { return windows_; }

private:
    // What an event brings along that the effects work on, apart from the plain values Next
    // decides on.
    struct Context {
        IStream* stream = nullptr; // a given document's stream
        ULONGLONG streamStart = 0; // where it stood when it was given
        WebKitURISchemeRequest* request = nullptr;
        WebKitPolicyDecision* decision = nullptr;
        bool refused = false; // set when the decision, or the window asked for, was refused
    };

    // Every event passes through here: Next decides, then the effects are carried out in
    // their order. The state is the new one before the first effect runs, so that an event
    // the view sends while an effect runs sees it.
    void Run(const Engine::Event& event, Context& context);
    void Run(const Engine::Event& event);
    void Carry(const Engine::Effect& effect, Context& context);
    void Serve(WebKitURISchemeRequest* request);

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void OnResponsivenessChanged(WebKitWebView* view, GParamSpec*, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean OnUserMessage(WebKitWebView* view, WebKitUserMessage* message, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnPageWindowPolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                       WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnRestartIdle(gpointer self);
    // Gives a view of the page, its own or one of its windows', the handlers of what the page
    // asks of the user and of its messages.
    void ConnectPageView(WebKitWebView* view);
    // A page's request for a window of its own: refused, or made.
    static GtkWidget* OnCreate(WebKitWebView* opener, WebKitNavigationAction* action,
                               gpointer self);

    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GCancellable> cancellable_;
    GtkWidget* parent_ = nullptr;
    Engine::State state_;
    // The current document's bytes: none for the empty document of a reset.
    InterfacePtr<IStream> stream_;
    ULONGLONG streamStart_ = 0;
    guint restartSource_ = 0;
    // Declared in this order so that the page's windows go first, and their dialogs with
    // them.
    ScriptDialogs dialogs_;
    PermissionRequests permissions_;
    PageWindows windows_;
    std::unique_ptr<PaneTools> tools_;
};

} // namespace Platform
