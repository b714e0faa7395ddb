// The browser engine over a WebKitGTK web view.
#pragma once

#include "browser/BrowserEngine.h"
#include "browser/GLibPtr.h"
#include "com/InterfacePtr.h"

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace Platform {

// The scheme of the addresses that documents given as streams are served under: the running
// program's name in the characters a scheme allows, then "-document" ("htmlmemo-document").
const std::string& DocumentScheme();
// The same for any program name: letters in lower case, characters a scheme can't hold left
// out, and "program" in front where what is left does not begin with a letter.
std::string DocumentSchemeFor(std::string_view programName);
// The name the engine knows the ANSI code page by, for documents that name no charset.
const char* CharsetOfAnsiCodePage();

// Documents given as streams are served to the view under a private address scheme, one
// address per load, so the engine pulls each document's bytes from its stream as it parses.
// A page gets no more rights than an about:blank page: it can't reach local files or open
// windows of its own.
class WebKitEngine final : public BrowserEngine {
public:
    WebKitEngine();
    ~WebKitEngine() override;
    WebKitEngine(const WebKitEngine&) = delete;
    WebKitEngine& operator=(const WebKitEngine&) = delete;

    void Activate(GtkWidget* parent, const RECT& position) override;
    void SetPosition(const RECT& position) override;
    void Deactivate() override;
    GtkWidget* View() const override { return GTK_WIDGET(view_.get()); }

    void Navigate(const std::u16string& url) override;
    bool HasDocument() const override { return hasDocument_; }
    void ResetDocument() override;
    void LoadDocument(IStream* stream) override;

    WebKitWebView* WebView() const { return view_.get(); }
    // Navigations and document loads started so far, for tests of the platform.
    unsigned long NavigationsStarted() const { return navigations_; }
    unsigned DocumentLoadsStarted() const { return nextDocumentId_; }

    // Answers the view's request for the document load `id` with that load's stream.
    void ServeDocument(WebKitURISchemeRequest* request, unsigned id);

private:
    struct DocumentLoad {
        unsigned id = 0;
        InterfacePtr<IStream> stream;
        ULONGLONG start = 0; // the stream's position when it was handed over
        // Whether the engine has asked for the document's bytes since it was last requested:
        // the view's address changes as soon as a load is asked for, so a commit that comes
        // before that is a page the engine was already loading.
        bool served = false;
        bool committed = false;
        unsigned long issuedAfter = 0; // the host navigation this load follows
    };

    // The last load this engine asked the view for, and whether it has committed yet.
    struct PendingRequest {
        std::string uri;
        bool committed = true;
        bool restarted = false; // the web process has been replaced once for this request
    };

    // An address of this engine's documents that is not the current document's.
    bool IsStaleDocument(const char* uri) const;

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void OnResponsivenessChanged(WebKitWebView* view, GParamSpec*, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnResetIdle(gpointer self);
    // Asks for the current document again once the engine has settled what it is loading.
    void ScheduleDocumentRestart();
    static gboolean OnRestartIdle(gpointer self);

    void Request(const std::string& uri);
    void StartDocumentLoad();

    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GCancellable> cancellable_;
    GtkWidget* parent_ = nullptr;
    bool hasDocument_ = false;
    DocumentLoad document_;
    PendingRequest lastRequest_;
    ULONGLONG shownDocumentSize_ = 0;
    unsigned nextDocumentId_ = 0;
    unsigned long navigations_ = 0;
    guint resetSource_ = 0;
    guint restartSource_ = 0;
};

} // namespace Platform
