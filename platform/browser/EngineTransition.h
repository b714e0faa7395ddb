// The browser engine's state and its one transition function. Every call of the host and
// every signal of the view that matters to the engine is an event; Next decides, over plain
// values, what the engine's state becomes and what the engine's backend must do. The backend
// turns signals into events and carries the effects out against its view; it decides nothing.
#pragma once

#include "browser/PageMessageLine.h"
#include "browser/WebProcessRecovery.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Platform::Engine {

// What the engine is doing.
enum class Activity {
    Showing,            // the last request has committed, or none was made yet
    Navigating,         // a navigation of the host's is asked for and has not committed
    RequestingDocument, // a document load is asked for; the view has not asked for its bytes
    ReadingDocument,    // the view has asked for the document's bytes; not committed yet
};

struct State {
    // The scheme the engine's documents are served under (DocumentScheme()).
    std::string scheme;
    // The name the program's lines on standard error begin with (ExecutableFileName()).
    std::string program;
    // The memory a web process may use before the engine ends it, as its lines name it.
    unsigned memoryLimitMegabytes = 0;
    Activity activity = Activity::Showing;
    // The address last asked of the view, and how often its web process was replaced for it.
    std::string request;
    unsigned replacements = 0;
    // The number of the last document load (0 before the first), which is also how many were
    // started.
    unsigned document = 0;
    // Whether that document has bytes of its own: the empty document of a reset has none, and
    // a document given while it waits to be read takes its place.
    bool documentHasBytes = false;
    // The size of the document the view was last given, for the recovery's next question.
    std::uint64_t lastDocumentBytes = 0;
    // True once some navigation has committed: from then on the view holds a document.
    bool hasDocument = false;
    // Navigations of the host's started so far.
    unsigned long navigations = 0;
    // A second request for the current document waits for the loop to be idle: asked for from
    // within a commit, the view may drop it.
    bool restartPending = false;
    // The inspector was open on a web process that has ended: it shows what that process
    // showed, and is opened afresh on the next one once that has committed.
    bool reopenInspector = false;

    bool operator==(const State&) const = default;
};

// ---- events: the host's calls --------------------------------------------------------------

// A navigation to a valid address.
struct NavigationAsked {
    std::string uri;
    bool operator==(const NavigationAsked&) const = default;
};
// The current document is to become an empty one.
struct ResetAsked {
    bool operator==(const ResetAsked&) const = default;
};
// A stream is to become the current document; `bytes` follow its position.
struct DocumentGiven {
    std::uint64_t bytes;
    bool operator==(const DocumentGiven&) const = default;
};

// ---- events: the view's signals ------------------------------------------------------------

// The view asks for the bytes at a document address.
struct BytesAsked {
    std::string uri;
    bool operator==(const BytesAsked&) const = default;
};
// A navigation has committed; `uri` is the view's address then.
struct Committed {
    std::string uri;
    bool operator==(const Committed&) const = default;
};
// The view asks whether a navigation, the engine's own or a page's, may go ahead.
struct NavigationDecided {
    std::string uri;
    bool operator==(const NavigationDecided&) const = default;
};
// A page asks for a window of its own, showing `uri`; `userGesture` when a click or a key of
// the user's made it ask.
struct NewWindowAsked {
    std::string uri;
    bool userGesture = false;
    bool operator==(const NewWindowAsked&) const = default;
};
// The loop is idle after a restart was scheduled.
struct DocumentRestartDue {
    bool operator==(const DocumentRestartDue&) const = default;
};
// The web process stopped answering.
struct BecameUnresponsive {
    bool operator==(const BecameUnresponsive&) const = default;
};
struct ProcessEnded {
    ProcessEnd end;
    // Whether the engine's inspector was open on the page then.
    bool inspectorOpen = false;
    bool operator==(const ProcessEnded&) const = default;
};
// A page sent a message to the engine's console.
struct MessageSent {
    PageMessage message;
    bool operator==(const MessageSent&) const = default;
};
// The web process has begun to leave a page's messages out (MessageRelay).
struct MessagesDropped {
    bool operator==(const MessagesDropped&) const = default;
};

using Event = std::variant<NavigationAsked, ResetAsked, DocumentGiven, BytesAsked, Committed,
                           NavigationDecided, NewWindowAsked, DocumentRestartDue,
                           BecameUnresponsive, ProcessEnded, MessageSent, MessagesDropped>;

// ---- effects, carried out in their order ---------------------------------------------------

// Asks the view to load `uri`.
struct AskView {
    std::string uri;
    bool operator==(const AskView&) const = default;
};
// Ends the view's web process; the next load starts a fresh one.
struct TerminateWebProcess {
    bool operator==(const TerminateWebProcess&) const = default;
};
// The event's stream (none for a reset), from where it stands now, becomes the current
// document's bytes.
struct TakeStream {
    bool operator==(const TakeStream&) const = default;
};
// Answers the view's request with the current document's bytes.
struct ServeDocument {
    bool operator==(const ServeDocument&) const = default;
};
// Answers the view's request with an error.
struct FailRequest {
    std::string why;
    bool operator==(const FailRequest&) const = default;
};
// The navigation or window the view asked about does not go ahead.
struct Refuse {
    bool operator==(const Refuse&) const = default;
};
// Sends DocumentRestartDue once the loop is idle.
struct ScheduleRestart {
    bool operator==(const ScheduleRestart&) const = default;
};
// Writes the line, and a line break, to standard error.
struct WriteLine {
    std::string line;
    bool operator==(const WriteLine&) const = default;
};
// Closes the inspector and opens it again on the view's page as it is now.
struct ReopenInspector {
    bool operator==(const ReopenInspector&) const = default;
};
// The page shown so far goes: its dialogs that nobody answered are closed as Cancel closes
// them, its own windows are closed, and what the user allowed or refused it is forgotten,
// each said on standard error.
struct LeavePage {
    bool operator==(const LeavePage&) const = default;
};
// Shows `html` in the view in place of a page whose web process has ended.
struct ShowNotice {
    std::string html;
    bool operator==(const ShowNotice&) const = default;
};

using Effect =
    std::variant<AskView, TerminateWebProcess, TakeStream, ServeDocument, FailRequest, Refuse,
                 ScheduleRestart, WriteLine, ReopenInspector, LeavePage, ShowNotice>;

struct Step {
    State state;
    std::vector<Effect> effects;
};

// The one transition function.
Step Next(State state, const Event& event);

// Whether `uri` names a local file, which no page of the engine's may reach, in the pane or in
// a window of its own.
bool IsLocalFile(std::string_view uri);

// The failures a request for bytes gets.
inline constexpr const char* NoSuchDocument = "No such document";
inline constexpr const char* DocumentGone = "The document is no longer there";

} // namespace Platform::Engine
