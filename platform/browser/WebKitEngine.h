// The browser engine over a WebKitGTK web view.
#pragma once

#include "browser/BrowserEngine.h"
#include "browser/WebProcessRecovery.h"
#include "com/InterfacePtr.h"
#include "glibptr/GLibPtr.h"

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <variant>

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
    // What the engine is doing. It changes only while Handle runs: there, or in the helpers
    // Handle calls to ask the view for an address.
    enum class Activity {
        Showing,            // the last request has committed, or none was made yet
        Navigating,         // a navigation of the host's is asked for and has not committed
        RequestingDocument, // a document load is asked for; the engine has not read it yet
        ReadingDocument,    // the engine has asked for the document's bytes; not committed yet
    };

    // What happens to the engine: the host's calls and the view's signals.
    struct NavigationAsked {
        std::string uri;
    };
    struct ResetAsked {};
    struct DocumentGiven {
        IStream* stream;
    };
    // The view asks for the bytes of the document load `id`.
    struct BytesAsked {
        WebKitURISchemeRequest* request;
        unsigned id;
    };
    // A navigation has committed; `uri` is the view's address then.
    struct Committed {
        std::string uri;
    };
    // A page asked to load a document of this engine that is no longer current, and was
    // refused.
    struct StaleDocumentRefused {};
    // The loop is idle after the current document's load was displaced.
    struct DocumentRestartDue {};
    struct BecameUnresponsive {};
    struct ProcessEnded {
        WebKitWebProcessTerminationReason reason;
    };
    using Event =
        std::variant<NavigationAsked, ResetAsked, DocumentGiven, BytesAsked, Committed,
                     StaleDocumentRefused, DocumentRestartDue, BecameUnresponsive, ProcessEnded>;

    // The one transition function: every call of the host and every signal of the view that
    // matters to the engine passes through it.
    void Handle(const Event& event);

    // The document of the last document load.
    struct Document {
        unsigned id = 0; // 0 before the first load
        // None for the empty document of a reset. A document given while the empty one waits
        // to be read takes its place.
        InterfacePtr<IStream> stream;
        ULONGLONG start = 0; // the stream's position when it was handed over
    };

    // The address last asked of the view, and how often its web process was replaced for it.
    struct Request {
        std::string uri;
        unsigned processReplacements = 0;
    };

    void Ask(const std::string& uri, Activity activity);
    void AskAgain();
    // Starts the load of a document; without a stream, of the empty one of a reset.
    void StartDocumentLoad(IStream* stream);
    // Makes `stream`, from where it stands now, the current document's bytes; null for none.
    void TakeStream(IStream* stream);
    bool WaitingEmptyDocument() const;
    void Serve(WebKitURISchemeRequest* request);
    std::string DocumentUri() const;
    void ScheduleDocumentRestart();
    // An address of this engine's documents that is not the current document's.
    bool IsStaleDocument(const char* uri) const;

    static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static void OnResponsivenessChanged(WebKitWebView* view, GParamSpec*, gpointer self);
    static void OnWebProcessTerminated(WebKitWebView* view,
                                       WebKitWebProcessTerminationReason reason, gpointer self);
    static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                   WebKitPolicyDecisionType type, gpointer self);
    static gboolean OnRestartIdle(gpointer self);

    GObjectPtr<WebKitWebView> view_;
    GObjectPtr<GCancellable> cancellable_;
    GtkWidget* parent_ = nullptr;
    Activity activity_ = Activity::Showing;
    Request request_;
    Document document_;
    WebProcessRecovery recovery_;
    bool hasDocument_ = false;
    unsigned nextDocumentId_ = 0;
    unsigned long navigations_ = 0;
    // A second request for the current document waits for the loop to be idle: asked for from
    // within a commit, the engine may drop it.
    guint restartSource_ = 0;
};

} // namespace Platform
