// The engine's transition function. Its transitions, all of them:
//
//   any                  NavigationAsked                Navigating, the page shown so far
//                                                       left
//   any                  ResetAsked                     RequestingDocument, an empty one,
//                                                       unless one is already waiting
//   any                  DocumentGiven                  RequestingDocument; the empty document
//                                                       of a reset that waits takes its bytes
//   RequestingDocument   BytesAsked, its address        ReadingDocument
//   Navigating           Committed, its address         Showing
//   ReadingDocument      Committed, its address         Showing
//   Requesting/Reading   Committed, not the document    a second request for the document
//                        that was read
//   RequestingDocument   NavigationDecided, another     refused, and a second request for the
//                        document of this engine        document
//   any other            NavigationDecided, another     refused
//                        document of this engine, or
//                        a local file
//   any                  NewWindowAsked, a click's      goes ahead
//   any                  NewWindowAsked, no click's,    refused, and said
//                        or of a local file
//   any                  BytesAsked, not its address    the request fails
//   Requesting/Reading   DocumentRestartDue             RequestingDocument, asked again
//   not Showing          BecameUnresponsive             the same address asked of a fresh
//                                                       process, as the recovery allows, and
//                                                       said
//   any                  ProcessEnded                   the page left; an end the engine did
//                                                       not ask for said, and a load it took
//                                                       asked again of a fresh process, as
//                                                       the recovery allows, else a notice
//                                                       shown in the page's place
//   any                  MessageSent, MessagesDropped   the line written to standard error
//
// Anything else leaves the activity as it is. An inspector open on a web process that ends is
// opened afresh at the next commit, which is the next process's.
#include "browser/EngineTransition.h"

#include "browser/DocumentAddress.h"
#include "browser/PageNotices.h"

#include <cstddef>
#include <string_view>

namespace Platform::Engine {

namespace {

bool LoadingDocument(const State& state) {
    return state.activity == Activity::RequestingDocument ||
           state.activity == Activity::ReadingDocument;
}

bool WaitingEmptyDocument(const State& state) {
    return state.activity == Activity::RequestingDocument && !state.documentHasBytes;
}

// One transition: `state` changes in place, and the effects are added in the order they are
// to be carried out.
class Transition {
public:
    Transition(State& state, std::vector<Effect>& effects) : state_(state), effects_(effects) {}

    void operator()(const NavigationAsked& navigation) {
        ++state_.navigations;
        effects_.push_back(LeavePage{});
        Ask(navigation.uri, Activity::Navigating);
    }

    void operator()(const ResetAsked&) {
        if (!WaitingEmptyDocument(state_)) {
            StartDocumentLoad(false, 0);
        }
    }

    void operator()(const DocumentGiven& given) {
        // InitNew then Load, as the program calls them, ask the view for one load: the reset's
        // empty document is still waiting to be read, so the given one takes its place.
        if (WaitingEmptyDocument(state_)) {
            TakeBytes(true, given.bytes);
        } else {
            StartDocumentLoad(true, given.bytes);
        }
    }

    void operator()(const BytesAsked& asked) {
        const std::optional<unsigned> load = DocumentLoadOf(asked.uri, state_.scheme);
        if (!load) {
            effects_.push_back(FailRequest{NoSuchDocument});
            return;
        }
        if (*load == 0 || *load != state_.document) {
            effects_.push_back(FailRequest{DocumentGone});
            return;
        }
        effects_.push_back(ServeDocument{});
        if (state_.activity == Activity::RequestingDocument) {
            state_.activity = Activity::ReadingDocument;
        }
    }

    void operator()(const Committed& committed) {
        state_.hasDocument = true;
        if (state_.reopenInspector) {
            state_.reopenInspector = false;
            effects_.push_back(ReopenInspector{});
        }
        const bool ours = committed.uri == state_.request;
        if (ours && (state_.activity == Activity::Navigating ||
                     state_.activity == Activity::ReadingDocument)) {
            state_.activity = Activity::Showing;
        } else if (LoadingDocument(state_)) {
            // A navigation that the host started before this document load, or a page that
            // was still loading, has committed in its place; before its bytes were read, the
            // view's address is already the document's. The document must win, whatever order
            // the view settled them in.
            Restart();
        }
    }

    void operator()(const NavigationDecided& decided) {
        if (IsLocalFile(decided.uri)) {
            effects_.push_back(Refuse{});
            return;
        }
        // A page reloading itself after another document took its place would take the place
        // back, as an error page.
        const std::optional<unsigned> load = DocumentLoadOf(decided.uri, state_.scheme);
        if (load && (*load == 0 || *load != state_.document)) {
            effects_.push_back(Refuse{});
            // The page's navigation has already displaced the load of the current document in
            // the web process, if the view had not yet asked for its bytes.
            if (state_.activity == Activity::RequestingDocument) {
                Restart();
            }
        }
    }

    void operator()(const NewWindowAsked& asked) {
        // A page's window gets the rights of the page's own view, so no local file either;
        // and as browsers block pop-ups, only the user's click or key opens one.
        if (IsLocalFile(asked.uri)) {
            effects_.push_back(Refuse{});
        } else if (!asked.userGesture) {
            effects_.push_back(Refuse{});
            effects_.push_back(WriteLine{RefusedWindowLine(state_.program, asked.uri)});
        }
    }

    void operator()(const DocumentRestartDue&) {
        state_.restartPending = false;
        if (LoadingDocument(state_)) {
            Ask(DocumentAddress(state_.scheme, state_.document), Activity::RequestingDocument);
        }
    }

    void operator()(const BecameUnresponsive&) {
        // A page stuck in a script holds every later load back; the view notices a few
        // seconds after a load is asked for. Once a load has committed, a busy process is busy
        // with the page the user asked for, and is left alone.
        if (state_.activity == Activity::Showing ||
            !WebProcessRecovery::ReplaceUnresponsiveProcess(state_.replacements)) {
            return;
        }
        effects_.push_back(TerminateWebProcess{});
        effects_.push_back(WriteLine{StuckProcessLine(state_.program)});
        ++state_.replacements;
        AskAgain();
    }

    void operator()(const ProcessEnded& ended) {
        // WebKit leaves the inspector on what the ended process showed, and the view's next
        // process never reaches it; only an inspector opened once that process is there does.
        if (ended.inspectorOpen) {
            state_.reopenInspector = true;
        }
        // The page's dialogs and windows were the process's, and went with it.
        effects_.push_back(LeavePage{});
        if (!WebProcessRecovery::RetryLoadAfterProcessEnded(ended.end)) {
            return;
        }
        effects_.push_back(
            WriteLine{ProcessEndLine(state_.program, ended.end, state_.memoryLimitMegabytes)});
        // A load asked of a web process that died before it could commit is lost with it.
        // A page that was showing is not loaded again: whatever ended its process would end
        // the next one too; the user's next click loads the text again.
        if (state_.activity != Activity::Showing) {
            AskAgain();
        } else {
            effects_.push_back(ShowNotice{ProcessEndNotice(ended.end)});
        }
    }

    void operator()(const MessageSent& sent) {
        effects_.push_back(WriteLine{PageMessageLine(state_.program, state_.scheme, sent.message)});
    }

    void operator()(const MessagesDropped&) {
        effects_.push_back(WriteLine{DroppedMessagesLine(state_.program)});
    }

private:
    void Ask(const std::string& uri, Activity activity) {
        state_.activity = activity;
        state_.request = uri;
        state_.replacements = 0;
        effects_.push_back(AskView{uri});
    }

    void AskAgain() {
        if (state_.activity == Activity::ReadingDocument) {
            state_.activity = Activity::RequestingDocument;
        }
        effects_.push_back(AskView{state_.request});
    }

    // Starts the load of a document; without bytes, of the empty one of a reset.
    void StartDocumentLoad(bool hasBytes, std::uint64_t bytes) {
        if (WebProcessRecovery::FreshProcessBeforeLoad(state_.lastDocumentBytes)) {
            effects_.push_back(TerminateWebProcess{});
        }
        ++state_.document;
        TakeBytes(hasBytes, bytes);
        Ask(DocumentAddress(state_.scheme, state_.document), Activity::RequestingDocument);
    }

    void TakeBytes(bool hasBytes, std::uint64_t bytes) {
        state_.documentHasBytes = hasBytes;
        state_.lastDocumentBytes = bytes;
        effects_.push_back(TakeStream{});
    }

    void Restart() {
        if (!state_.restartPending) {
            state_.restartPending = true;
            effects_.push_back(ScheduleRestart{});
        }
    }

    State& state_;
    std::vector<Effect>& effects_;
};

} // namespace

bool IsLocalFile(std::string_view uri) {
    constexpr std::string_view scheme = "file:";
    if (uri.size() < scheme.size()) {
        return false;
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        const char c =
            uri[i] >= 'A' && uri[i] <= 'Z' ? static_cast<char>(uri[i] - 'A' + 'a') : uri[i];
        if (c != scheme[i]) {
            return false;
        }
    }
    return true;
}

Step Next(State state, const Event& event) {
    std::vector<Effect> effects;
    std::visit(Transition(state, effects), event);
    return {std::move(state), std::move(effects)};
}

} // namespace Platform::Engine
