// Every transition of the engine, as a table over plain values: the state before, the event,
// what changes in the state, and the effects in their order. Then whole sequences of events,
// as the program's clicks and misbehaving pages bring them.
#include "browser/EngineTransition.h"
#include "browser/DocumentAddress.h"
#include "browser/PageNotices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace Platform::Engine {

// Readable failures: gtest finds these through the types' namespace.
void PrintTo(const Effect& effect, std::ostream* out) {
    if (const auto* ask = std::get_if<AskView>(&effect)) {
        *out << "AskView{" << ask->uri << "}";
    } else if (std::holds_alternative<TerminateWebProcess>(effect)) {
        *out << "TerminateWebProcess";
    } else if (std::holds_alternative<TakeStream>(effect)) {
        *out << "TakeStream";
    } else if (std::holds_alternative<ServeDocument>(effect)) {
        *out << "ServeDocument";
    } else if (const auto* failure = std::get_if<FailRequest>(&effect)) {
        *out << "FailRequest{" << failure->why << "}";
    } else if (std::holds_alternative<Refuse>(effect)) {
        *out << "Refuse";
    } else if (std::holds_alternative<ScheduleRestart>(effect)) {
        *out << "ScheduleRestart";
    } else if (const auto* write = std::get_if<WriteLine>(&effect)) {
        *out << "WriteLine{" << write->line << "}";
    } else if (std::holds_alternative<ReopenInspector>(effect)) {
        *out << "ReopenInspector";
    } else if (std::holds_alternative<LeavePage>(effect)) {
        *out << "LeavePage";
    } else if (const auto* notice = std::get_if<ShowNotice>(&effect)) {
        *out << "ShowNotice{" << notice->html << "}";
    }
}

void PrintTo(const State& state, std::ostream* out) {
    static const char* const activities[] = {"Showing", "Navigating", "RequestingDocument",
                                             "ReadingDocument"};
    *out << "{" << activities[static_cast<int>(state.activity)] << ", request " << state.request
         << " replaced " << state.replacements << ", document " << state.document
         << (state.documentHasBytes ? " with bytes" : " empty") << ", last "
         << state.lastDocumentBytes << " bytes, " << (state.hasDocument ? "has" : "no")
         << " document, " << state.navigations << " navigations"
         << (state.restartPending ? ", restart pending" : "")
         << (state.reopenInspector ? ", inspector to reopen" : "") << "}";
}

} // namespace Platform::Engine

namespace {

using namespace Platform::Engine;
using Platform::WebProcessRecovery;

const std::string Scheme = "htmlmemo-document";

std::string Doc(unsigned load) {
    return Platform::DocumentAddress(Scheme, load);
}

// ---- states to start from --------------------------------------------------------------

State Fresh() {
    State state;
    state.scheme = Scheme;
    state.program = "htmlmemo";
    state.memoryLimitMegabytes = 8192;
    return state;
}

// Document 3, a page of 100 bytes, has committed and shows.
State Showing() {
    State state = Fresh();
    state.request = Doc(3);
    state.document = 3;
    state.documentHasBytes = true;
    state.lastDocumentBytes = 100;
    state.hasDocument = true;
    state.navigations = 3;
    return state;
}

// Then a click's navigation to about:blank.
State Navigating() {
    State state = Showing();
    state.activity = Activity::Navigating;
    state.request = "about:blank";
    state.navigations = 4;
    return state;
}

// Then the click's InitNew: the empty document 4 is asked for.
State RequestingEmpty() {
    State state = Navigating();
    state.activity = Activity::RequestingDocument;
    state.request = Doc(4);
    state.document = 4;
    state.documentHasBytes = false;
    state.lastDocumentBytes = 0;
    return state;
}

// Then the click's Load: document 4 has 200 bytes.
State Requesting() {
    State state = RequestingEmpty();
    state.documentHasBytes = true;
    state.lastDocumentBytes = 200;
    return state;
}

// Then the view asked for document 4's bytes.
State Reading() {
    State state = Requesting();
    state.activity = Activity::ReadingDocument;
    return state;
}

template <class Change>
State With(State state, Change change) {
    change(state);
    return state;
}

// ---- the table --------------------------------------------------------------------------

std::string CrashLine() {
    return Platform::ProcessEndLine("htmlmemo", Platform::ProcessEnd::Crashed, 8192);
}

std::string MemoryLine() {
    return Platform::ProcessEndLine("htmlmemo", Platform::ProcessEnd::ExceededMemoryLimit, 8192);
}

struct TransitionCase {
    const char* name;
    State before;
    Event event;
    State after;
    std::vector<Effect> effects;
};

void PrintTo(const TransitionCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<TransitionCase> Transitions() {
    const auto large = WebProcessRecovery::FreshProcessAfterBytes;
    return {
        // ---- NavigationAsked: from any activity, the view is asked for the address.
        {"NavigationWhileShowing",
         Showing(),
         NavigationAsked{"about:blank"},
         Navigating(),
         {LeavePage{}, AskView{"about:blank"}}},
        {"NavigationWhileReadingAfterAReplacement",
         With(Reading(), [](State& s) { s.replacements = 1; }),
         NavigationAsked{"about:blank"},
         With(Reading(),
              [](State& s) {
                  s.activity = Activity::Navigating;
                  s.request = "about:blank";
                  s.navigations = 5;
              }),
         {LeavePage{}, AskView{"about:blank"}}},

        // ---- ResetAsked: an empty document load, unless one is already waiting.
        {"ResetWhileNavigating",
         Navigating(),
         ResetAsked{},
         RequestingEmpty(),
         {TakeStream{}, AskView{Doc(4)}}},
        {"ResetWhileShowing",
         Showing(),
         ResetAsked{},
         With(RequestingEmpty(), [](State& s) { s.navigations = 3; }),
         {TakeStream{}, AskView{Doc(4)}}},
        {"ResetAfterALargeDocumentGetsAFreshProcess",
         With(Navigating(), [&](State& s) { s.lastDocumentBytes = large; }),
         ResetAsked{},
         RequestingEmpty(),
         {TerminateWebProcess{}, TakeStream{}, AskView{Doc(4)}}},
        {"ResetAfterADocumentJustBelowTheLimitKeepsTheProcess",
         With(Navigating(), [&](State& s) { s.lastDocumentBytes = large - 1; }),
         ResetAsked{},
         RequestingEmpty(),
         {TakeStream{}, AskView{Doc(4)}}},
        {"ResetWhileAnEmptyDocumentWaitsChangesNothing",
         RequestingEmpty(),
         ResetAsked{},
         RequestingEmpty(),
         {}},
        {"ResetWhileADocumentWithBytesWaits",
         Requesting(),
         ResetAsked{},
         With(RequestingEmpty(),
              [](State& s) {
                  s.request = Doc(5);
                  s.document = 5;
              }),
         {TakeStream{}, AskView{Doc(5)}}},
        {"ResetWhileTheEmptyDocumentIsReadStartsAnother",
         With(RequestingEmpty(), [](State& s) { s.activity = Activity::ReadingDocument; }),
         ResetAsked{},
         With(RequestingEmpty(),
              [](State& s) {
                  s.request = Doc(5);
                  s.document = 5;
              }),
         {TakeStream{}, AskView{Doc(5)}}},

        // ---- DocumentGiven: the waiting empty document takes the bytes, else a new load.
        {"DocumentTakesTheWaitingEmptyDocumentsPlace",
         RequestingEmpty(),
         DocumentGiven{200},
         Requesting(),
         {TakeStream{}}},
        {"LargeDocumentTakesTheWaitingPlaceWithoutAFreshProcessYet",
         RequestingEmpty(),
         DocumentGiven{large},
         With(Requesting(), [&](State& s) { s.lastDocumentBytes = large; }),
         {TakeStream{}}},
        {"DocumentWhileNavigating",
         Navigating(),
         DocumentGiven{200},
         Requesting(),
         {TakeStream{}, AskView{Doc(4)}}},
        {"DocumentAfterALargeDocumentGetsAFreshProcess",
         With(Navigating(), [&](State& s) { s.lastDocumentBytes = large; }),
         DocumentGiven{200},
         Requesting(),
         {TerminateWebProcess{}, TakeStream{}, AskView{Doc(4)}}},
        {"DocumentWhileTheEmptyOneIsReadStartsAnother",
         With(RequestingEmpty(), [](State& s) { s.activity = Activity::ReadingDocument; }),
         DocumentGiven{200},
         With(Requesting(),
              [](State& s) {
                  s.request = Doc(5);
                  s.document = 5;
              }),
         {TakeStream{}, AskView{Doc(5)}}},
        {"DocumentWhileADocumentWithBytesWaits",
         Requesting(),
         DocumentGiven{300},
         With(Requesting(),
              [](State& s) {
                  s.request = Doc(5);
                  s.document = 5;
                  s.lastDocumentBytes = 300;
              }),
         {TakeStream{}, AskView{Doc(5)}}},
        {"EmptyStreamIsADocumentWithBytesOfItsOwn",
         Navigating(),
         DocumentGiven{0},
         With(Requesting(), [](State& s) { s.lastDocumentBytes = 0; }),
         {TakeStream{}, AskView{Doc(4)}}},

        // ---- BytesAsked: the current document's address is served, any other fails.
        {"BytesOfTheRequestedDocument",
         Requesting(),
         BytesAsked{Doc(4)},
         Reading(),
         {ServeDocument{}}},
        {"BytesOfTheWaitingEmptyDocument",
         RequestingEmpty(),
         BytesAsked{Doc(4)},
         With(RequestingEmpty(), [](State& s) { s.activity = Activity::ReadingDocument; }),
         {ServeDocument{}}},
        {"BytesAgainWhileReading", Reading(), BytesAsked{Doc(4)}, Reading(), {ServeDocument{}}},
        {"BytesOfTheShownDocumentForAReload",
         Showing(),
         BytesAsked{Doc(3)},
         Showing(),
         {ServeDocument{}}},
        {"BytesWithAFragment",
         Requesting(),
         BytesAsked{Doc(4) + "#top"},
         Reading(),
         {ServeDocument{}}},
        {"BytesOfAnEarlierDocument",
         Requesting(),
         BytesAsked{Doc(3)},
         Requesting(),
         {FailRequest{DocumentGone}}},
        {"BytesOfALaterDocument",
         Requesting(),
         BytesAsked{Doc(5)},
         Requesting(),
         {FailRequest{DocumentGone}}},
        {"BytesOfAnAddressNamingNoLoad",
         Showing(),
         BytesAsked{Scheme + ":///picture.png"},
         Showing(),
         {FailRequest{DocumentGone}}},
        {"BytesBeforeAnyLoad", Fresh(), BytesAsked{Doc(0)}, Fresh(), {FailRequest{DocumentGone}}},
        {"BytesOfAnotherScheme",
         Requesting(),
         BytesAsked{"other-document:///4"},
         Requesting(),
         {FailRequest{NoSuchDocument}}},
        {"BytesOfNoAddress",
         Requesting(),
         BytesAsked{""},
         Requesting(),
         {FailRequest{NoSuchDocument}}},

        // ---- Committed: the address asked for ends a navigation or a document read; any
        // other commit while a document loads asks for the document once more.
        {"CommitOfTheNavigation",
         Navigating(),
         Committed{"about:blank"},
         With(Navigating(), [](State& s) { s.activity = Activity::Showing; }),
         {}},
        {"FirstCommitGivesTheViewADocument",
         With(Fresh(),
              [](State& s) {
                  s.activity = Activity::Navigating;
                  s.request = "about:blank";
                  s.navigations = 1;
              }),
         Committed{"about:blank"},
         With(Fresh(),
              [](State& s) {
                  s.request = "about:blank";
                  s.navigations = 1;
                  s.hasDocument = true;
              }),
         {}},
        {"CommitOfTheDocumentRead",
         Reading(),
         Committed{Doc(4)},
         With(Reading(), [](State& s) { s.activity = Activity::Showing; }),
         {}},
        {"LateCommitOfTheNavigationWhileTheDocumentIsRequested",
         Requesting(),
         Committed{"about:blank"},
         With(Requesting(), [](State& s) { s.restartPending = true; }),
         {ScheduleRestart{}}},
        {"LateCommitOfTheNavigationWhileTheDocumentIsRead",
         Reading(),
         Committed{"about:blank"},
         With(Reading(), [](State& s) { s.restartPending = true; }),
         {ScheduleRestart{}}},
        {"CommitOfTheDocumentBeforeItsBytesWereAskedFor",
         Requesting(),
         Committed{Doc(4)},
         With(Requesting(), [](State& s) { s.restartPending = true; }),
         {ScheduleRestart{}}},
        {"LateCommitOfTheOldPageWhileTheEmptyDocumentIsRequested",
         RequestingEmpty(),
         Committed{Doc(3)},
         With(RequestingEmpty(), [](State& s) { s.restartPending = true; }),
         {ScheduleRestart{}}},
        {"SecondLateCommitWhileARestartIsPending",
         With(Requesting(), [](State& s) { s.restartPending = true; }),
         Committed{"about:blank"},
         With(Requesting(), [](State& s) { s.restartPending = true; }),
         {}},
        {"CommitOfAPagesOwnNavigationWhileShowing",
         Showing(),
         Committed{"https://example.org/"},
         Showing(),
         {}},
        {"CommitOfAnotherAddressWhileNavigating",
         Navigating(),
         Committed{Doc(3)},
         Navigating(),
         {}},

        // ---- NavigationDecided: local files and other documents of this engine are refused.
        {"LocalFileRefused",
         Showing(),
         NavigationDecided{"file:///etc/passwd"},
         Showing(),
         {Refuse{}}},
        {"LocalFileInCapitalsRefused",
         Showing(),
         NavigationDecided{"FILE:///etc/passwd"},
         Showing(),
         {Refuse{}}},
        {"LocalFileRefusedWithoutARestartWhileRequesting",
         Requesting(),
         NavigationDecided{"file:///etc/passwd"},
         Requesting(),
         {Refuse{}}},
        {"OtherAddressGoesAhead",
         Showing(),
         NavigationDecided{"https://example.org/"},
         Showing(),
         {}},
        {"AddressThatOnlyBeginsLikeAFileGoesAhead",
         Showing(),
         NavigationDecided{"fil"},
         Showing(),
         {}},
        {"TheEnginesOwnDocumentRequestGoesAhead",
         Requesting(),
         NavigationDecided{Doc(4)},
         Requesting(),
         {}},
        {"ALinkWithinTheShownDocumentGoesAhead",
         Showing(),
         NavigationDecided{Doc(3) + "#top"},
         Showing(),
         {}},
        {"StaleDocumentRefusedAndTheRequestedOneAskedAgain",
         Requesting(),
         NavigationDecided{Doc(3)},
         With(Requesting(), [](State& s) { s.restartPending = true; }),
         {Refuse{}, ScheduleRestart{}}},
        {"StaleDocumentRefusedWhileRestartIsPending",
         With(Requesting(), [](State& s) { s.restartPending = true; }),
         NavigationDecided{Doc(3)},
         With(Requesting(), [](State& s) { s.restartPending = true; }),
         {Refuse{}}},
        {"StaleDocumentRefusedWhileReading",
         Reading(),
         NavigationDecided{Doc(3)},
         Reading(),
         {Refuse{}}},
        {"StaleDocumentRefusedWhileShowing",
         Showing(),
         NavigationDecided{Doc(2)},
         Showing(),
         {Refuse{}}},
        {"AddressOfThisSchemeNamingNoLoadRefused",
         Showing(),
         NavigationDecided{Scheme + ":///picture.png"},
         Showing(),
         {Refuse{}}},
        {"AddressOfThisSchemeBeforeAnyLoadRefused",
         Fresh(),
         NavigationDecided{Doc(1)},
         Fresh(),
         {Refuse{}}},
        {"AddressOfThisSchemeNamingNoLoadBeforeAnyLoadRefused",
         Fresh(),
         NavigationDecided{Scheme + ":///picture.png"},
         Fresh(),
         {Refuse{}}},

        // ---- NewWindowAsked: a click's goes ahead, whatever the engine does; others are
        // refused, as pop-ups are, and said.
        {"NewWindowOfAClick", Showing(), NewWindowAsked{"about:blank", true}, Showing(), {}},
        {"NewWindowOfAClickWhileRequesting",
         Requesting(),
         NewWindowAsked{"blob:x", true},
         Requesting(),
         {}},
        {"NewWindowWithoutAClickRefused",
         Showing(),
         NewWindowAsked{"about:blank", false},
         Showing(),
         {Refuse{}, WriteLine{Platform::RefusedWindowLine("htmlmemo", "about:blank")}}},
        {"NewWindowWithoutAClickRefusedWhileRequesting",
         Requesting(),
         NewWindowAsked{"data:text/html,x", false},
         Requesting(),
         {Refuse{}, WriteLine{Platform::RefusedWindowLine("htmlmemo", "data:text/html,x")}}},
        {"NewWindowOfALocalFileRefusedEvenForAClick",
         Showing(),
         NewWindowAsked{"FILE:///etc/passwd", true},
         Showing(),
         {Refuse{}}},

        // ---- DocumentRestartDue: the current document is asked for again while it loads.
        {"RestartWhileRequesting",
         With(Requesting(),
              [](State& s) {
                  s.restartPending = true;
                  s.replacements = 1;
              }),
         DocumentRestartDue{},
         Requesting(),
         {AskView{Doc(4)}}},
        {"RestartWhileReading",
         With(Reading(), [](State& s) { s.restartPending = true; }),
         DocumentRestartDue{},
         Requesting(),
         {AskView{Doc(4)}}},
        {"RestartOfTheWaitingEmptyDocument",
         With(RequestingEmpty(), [](State& s) { s.restartPending = true; }),
         DocumentRestartDue{},
         RequestingEmpty(),
         {AskView{Doc(4)}}},
        {"RestartAfterANavigationTookOver",
         With(Navigating(), [](State& s) { s.restartPending = true; }),
         DocumentRestartDue{},
         Navigating(),
         {}},
        {"RestartAfterTheDocumentShowed",
         With(Showing(), [](State& s) { s.restartPending = true; }),
         DocumentRestartDue{},
         Showing(),
         {}},

        // ---- BecameUnresponsive: a fresh process for a waiting load, once per load.
        {"UnresponsiveWhileRequesting",
         Requesting(),
         BecameUnresponsive{},
         With(Requesting(), [](State& s) { s.replacements = 1; }),
         {TerminateWebProcess{}, WriteLine{Platform::StuckProcessLine("htmlmemo")},
          AskView{Doc(4)}}},
        {"UnresponsiveWhileReading",
         Reading(),
         BecameUnresponsive{},
         With(Requesting(), [](State& s) { s.replacements = 1; }),
         {TerminateWebProcess{}, WriteLine{Platform::StuckProcessLine("htmlmemo")},
          AskView{Doc(4)}}},
        {"UnresponsiveWhileNavigating",
         Navigating(),
         BecameUnresponsive{},
         With(Navigating(), [](State& s) { s.replacements = 1; }),
         {TerminateWebProcess{}, WriteLine{Platform::StuckProcessLine("htmlmemo")},
          AskView{"about:blank"}}},
        {"UnresponsiveAgainForTheSameLoad",
         With(Requesting(),
              [](State& s) { s.replacements = WebProcessRecovery::ReplacementsPerLoad; }),
         BecameUnresponsive{},
         With(Requesting(),
              [](State& s) { s.replacements = WebProcessRecovery::ReplacementsPerLoad; }),
         {}},
        {"UnresponsiveWhileShowingIsLeftAlone", Showing(), BecameUnresponsive{}, Showing(), {}},

        // ---- ProcessEnded: the page goes; an end the engine did not ask for is said, and a
        // load that the process took with it is asked again, else a notice takes the page's
        // place.
        {"CrashWhileRequesting",
         Requesting(),
         ProcessEnded{Platform::ProcessEnd::Crashed},
         Requesting(),
         {LeavePage{}, WriteLine{CrashLine()}, AskView{Doc(4)}}},
        {"CrashWhileReading",
         Reading(),
         ProcessEnded{Platform::ProcessEnd::Crashed},
         Requesting(),
         {LeavePage{}, WriteLine{CrashLine()}, AskView{Doc(4)}}},
        {"MemoryLimitWhileNavigating",
         Navigating(),
         ProcessEnded{Platform::ProcessEnd::ExceededMemoryLimit},
         Navigating(),
         {LeavePage{}, WriteLine{MemoryLine()}, AskView{"about:blank"}}},
        {"AskAgainKeepsTheReplacementCount",
         With(Requesting(), [](State& s) { s.replacements = 1; }),
         ProcessEnded{Platform::ProcessEnd::Crashed},
         With(Requesting(), [](State& s) { s.replacements = 1; }),
         {LeavePage{}, WriteLine{CrashLine()}, AskView{Doc(4)}}},
        {"EndedByTheEngineIsFollowedByItsOwnLoad",
         Requesting(),
         ProcessEnded{Platform::ProcessEnd::EndedByEngine},
         Requesting(),
         {LeavePage{}}},
        {"EndedByTheEngineWhileShowingSaysNothing",
         Showing(),
         ProcessEnded{Platform::ProcessEnd::EndedByEngine},
         Showing(),
         {LeavePage{}}},
        {"CrashWhileShowingLeavesANotice",
         Showing(),
         ProcessEnded{Platform::ProcessEnd::Crashed},
         Showing(),
         {LeavePage{}, WriteLine{CrashLine()},
          ShowNotice{Platform::ProcessEndNotice(Platform::ProcessEnd::Crashed)}}},
        {"MemoryLimitWhileShowingLeavesANotice",
         Showing(),
         ProcessEnded{Platform::ProcessEnd::ExceededMemoryLimit},
         Showing(),
         {LeavePage{}, WriteLine{MemoryLine()},
          ShowNotice{Platform::ProcessEndNotice(Platform::ProcessEnd::ExceededMemoryLimit)}}},

        // ---- The inspector on an ended process is opened afresh at the next commit.
        {"CrashWhileShowingWithTheInspectorOpen",
         Showing(),
         ProcessEnded{Platform::ProcessEnd::Crashed, true},
         With(Showing(), [](State& s) { s.reopenInspector = true; }),
         {LeavePage{}, WriteLine{CrashLine()},
          ShowNotice{Platform::ProcessEndNotice(Platform::ProcessEnd::Crashed)}}},
        {"EndedByTheEngineWithTheInspectorOpen",
         Requesting(),
         ProcessEnded{Platform::ProcessEnd::EndedByEngine, true},
         With(Requesting(), [](State& s) { s.reopenInspector = true; }),
         {LeavePage{}}},
        {"CrashWhileReadingWithTheInspectorOpen",
         Reading(),
         ProcessEnded{Platform::ProcessEnd::Crashed, true},
         With(Requesting(), [](State& s) { s.reopenInspector = true; }),
         {LeavePage{}, WriteLine{CrashLine()}, AskView{Doc(4)}}},
        {"CommitReopensTheInspector",
         With(Reading(), [](State& s) { s.reopenInspector = true; }),
         Committed{Doc(4)},
         With(Showing(),
              [](State& s) {
                  s.request = Doc(4);
                  s.document = 4;
                  s.lastDocumentBytes = 200;
                  s.navigations = 4;
              }),
         {ReopenInspector{}}},
        {"ANavigationsCommitReopensTheInspectorToo",
         With(Navigating(), [](State& s) { s.reopenInspector = true; }),
         Committed{"about:blank"},
         With(Navigating(), [](State& s) { s.activity = Activity::Showing; }),
         {ReopenInspector{}}},
        {"CommitWithoutAnEndedProcessLeavesTheInspector",
         Navigating(),
         Committed{"about:blank"},
         With(Navigating(), [](State& s) { s.activity = Activity::Showing; }),
         {}},

        // ---- A page's console messages: a line each on standard error, whatever the engine
        // is doing.
        {"MessageOfThePage",
         Reading(),
         MessageSent{{Platform::MessageSource::JavaScript, Platform::MessageLevel::Error,
                      "Error: boom", 5, Doc(3), 0, {}, {}}},
         Reading(),
         {WriteLine{"htmlmemo: page:5: Error: boom"}}},
        {"MessageOfAnotherDocument",
         Showing(),
         MessageSent{{Platform::MessageSource::ConsoleApi, Platform::MessageLevel::Log, "hi", 1,
                      "about:blank", 0, {}, {}}},
         Showing(),
         {WriteLine{"htmlmemo: about:blank:1: hi"}}},
        {"MessagesDropped",
         Navigating(),
         MessagesDropped{},
         Navigating(),
         {WriteLine{Platform::DroppedMessagesLine("htmlmemo")}}},
    };
}

class Transition : public testing::TestWithParam<TransitionCase> {};

TEST_P(Transition, ChangesTheStateAndAsksForTheEffectsInOrder) {
    const Step step = Next(GetParam().before, GetParam().event);
    EXPECT_EQ(step.state, GetParam().after);
    EXPECT_EQ(step.effects, GetParam().effects);
}

INSTANTIATE_TEST_SUITE_P(All, Transition, testing::ValuesIn(Transitions()),
                         [](const testing::TestParamInfo<TransitionCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- sequences --------------------------------------------------------------------------

// Runs events one after another, gathering the effects.
class Events {
public:
    explicit Events(State state) : state_(std::move(state)) {}
    Events& operator<<(const Event& event) {
        Step step = Next(state_, event);
        state_ = std::move(step.state);
        effects_.insert(effects_.end(), step.effects.begin(), step.effects.end());
        return *this;
    }
    const State& state() const { return state_; }
    std::vector<Effect> Effects() {
        std::vector<Effect> taken;
        taken.swap(effects_);
        return taken;
    }

private:
    State state_;
    std::vector<Effect> effects_;
};

TEST(EngineSequence, TheFirstClickOnlyNavigatesAndTheSecondLoadsTheDocument) {
    Events run(Fresh());
    run << NavigationAsked{"about:blank"};
    EXPECT_FALSE(run.state().hasDocument) << "nothing has committed yet";
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{LeavePage{}, AskView{"about:blank"}}));

    run << Committed{"about:blank"};
    EXPECT_TRUE(run.state().hasDocument);

    // The second click: Navigate, InitNew and Load at once, then the view's answers.
    run << NavigationAsked{"about:blank"} << ResetAsked{} << DocumentGiven{736};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{LeavePage{}, AskView{"about:blank"}, TakeStream{},
                                                  AskView{Doc(1)}, TakeStream{}}))
        << "InitNew and Load ask the view for one load";
    run << BytesAsked{Doc(1)} << Committed{Doc(1)};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{ServeDocument{}}));
    EXPECT_EQ(run.state().activity, Activity::Showing);
}

TEST(EngineSequence, ANavigationCommittingAfterTheDocumentWasAskedForLosesToTheDocument) {
    Events run(Showing());
    run << NavigationAsked{"about:blank"} << ResetAsked{} << DocumentGiven{200};
    run.Effects();
    // The navigation commits after the document's load was asked for, and a second late
    // commit follows before the loop is idle: one restart.
    run << Committed{"about:blank"} << Committed{"about:blank"};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{ScheduleRestart{}}));
    run << DocumentRestartDue{};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{AskView{Doc(4)}}));
    run << BytesAsked{Doc(4)} << Committed{Doc(4)};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{ServeDocument{}}));
    EXPECT_EQ(run.state().activity, Activity::Showing);
    EXPECT_FALSE(run.state().restartPending);
}

TEST(EngineSequence, APageReloadingItselfBeforeTheNewDocumentIsReadDoesNotKeepItOut) {
    Events run(Showing());
    run << NavigationAsked{"about:blank"} << Committed{"about:blank"} << ResetAsked{}
        << DocumentGiven{200};
    run.Effects();
    run << NavigationDecided{Doc(3)};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{Refuse{}, ScheduleRestart{}}));
    run << DocumentRestartDue{} << NavigationDecided{Doc(4)} << BytesAsked{Doc(4)}
        << Committed{Doc(4)};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{AskView{Doc(4)}, ServeDocument{}}));
    EXPECT_EQ(run.state().activity, Activity::Showing);
}

TEST(EngineSequence, APageStuckInAScriptCostsOneFreshProcessPerLoad) {
    Events run(Showing());
    run << NavigationAsked{"about:blank"} << BecameUnresponsive{} << BecameUnresponsive{};
    EXPECT_EQ(run.Effects(),
              (std::vector<Effect>{LeavePage{}, AskView{"about:blank"}, TerminateWebProcess{},
                                   WriteLine{Platform::StuckProcessLine("htmlmemo")},
                                   AskView{"about:blank"}}));
    // The engine's own end of the process brings no second request; a new load may replace
    // a process again.
    run << ProcessEnded{Platform::ProcessEnd::EndedByEngine} << ResetAsked{}
        << BecameUnresponsive{};
    EXPECT_EQ(
        run.Effects(),
        (std::vector<Effect>{LeavePage{}, TakeStream{}, AskView{Doc(4)}, TerminateWebProcess{},
                             WriteLine{Platform::StuckProcessLine("htmlmemo")}, AskView{Doc(4)}}));
}

TEST(EngineSequence, TheInspectorOfAReplacedProcessIsOpenedOnTheNextOnce) {
    Events run(Showing());
    // A page stuck in a script: the load waits on the process, which the engine replaces.
    run << NavigationAsked{"about:blank"} << ResetAsked{} << DocumentGiven{200}
        << BecameUnresponsive{} << ProcessEnded{Platform::ProcessEnd::EndedByEngine, true};
    run.Effects();
    run << BytesAsked{Doc(4)} << Committed{Doc(4)};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{ServeDocument{}, ReopenInspector{}}));
    // The next click's commits leave the inspector as it is.
    run << NavigationAsked{"about:blank"} << Committed{"about:blank"} << ResetAsked{}
        << DocumentGiven{10} << BytesAsked{Doc(5)} << Committed{Doc(5)};
    const std::vector<Effect> effects = run.Effects();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), Effect{ReopenInspector{}}), 0);
}

TEST(EngineSequence, TheLoadAfterALargeDocumentStartsInAFreshProcess) {
    Events run(Showing());
    run << ResetAsked{} << DocumentGiven{WebProcessRecovery::FreshProcessAfterBytes};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{TakeStream{}, AskView{Doc(4)}, TakeStream{}}));
    run << BytesAsked{Doc(4)} << Committed{Doc(4)} << ResetAsked{} << DocumentGiven{10};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{ServeDocument{}, TerminateWebProcess{},
                                                  TakeStream{}, AskView{Doc(5)}, TakeStream{}}));
    run << BytesAsked{Doc(5)} << Committed{Doc(5)} << ResetAsked{};
    EXPECT_EQ(run.Effects(), (std::vector<Effect>{ServeDocument{}, TakeStream{}, AskView{Doc(6)}}))
        << "a small document leaves the next load in the same process";
}

} // namespace
