// Where the system's requests that the program end, and the steps of start-up and shutdown,
// take the program.
#include "vcl/startup/ProgramLife.h"

namespace Platform {

namespace {

int ExitCodeOf(const LifeState& state) {
    return state.startupFailed ? 1 : 0;
}

LifeStep EndRequested(const LifeState& state) {
    LifeStep step{state};
    // A second request while the program is already ending changes nothing: the close under
    // way ends it. Nor does one during the shutdown, which nothing may interrupt.
    if (state.endAsked || state.stage == LifeStage::ShuttingDown) {
        return step;
    }
    step.next.endAsked = true;
    // A box waiting for an answer would hold the program up for as long as nobody answers:
    // the boxes have only an OK button, so closing one loses nothing.
    step.closeMessageBoxes = true;
    // Before the loop runs there is no main form to close yet: the loop's start closes it.
    step.closeMainForm = state.stage == LifeStage::Running;
    return step;
}

LifeStep SessionEnding(const LifeState& state) {
    LifeStep step{state};
    // The shutdown under way goes on once the handler returns, if the system lets it;
    // starting it again from inside itself could only break it.
    if (state.stage == LifeStage::ShuttingDown) {
        return step;
    }
    step.next.endAsked = true;
    step.next.stage = LifeStage::ShuttingDown;
    step.closeMainForm = true;
    step.shutDownAndExit = true;
    step.exitCode = ExitCodeOf(state);
    return step;
}

} // namespace

LifeStep NextLifeStep(const LifeState& state, LifeEvent event) {
    LifeStep step{state};
    switch (event) {
    case LifeEvent::EndRequested:
        return EndRequested(state);
    case LifeEvent::SessionEnding:
        return SessionEnding(state);
    case LifeEvent::LoopStarting:
        if (state.stage == LifeStage::Starting) {
            step.next.stage = LifeStage::Running;
            // A request that came while the program started closes the main form before it
            // shows.
            step.closeMainForm = state.endAsked;
        }
        return step;
    case LifeEvent::StartupRaised:
        step.next.startupFailed = true;
        return step;
    case LifeEvent::MessageBoxOpening:
        step.skipMessageBox = state.endAsked;
        return step;
    case LifeEvent::ShutdownStarting:
        step.next.stage = LifeStage::ShuttingDown;
        return step;
    }
    return step;
}

} // namespace Platform
