// The program's life as the system's requests that it end see it. Such a request, a signal
// that ends a process (SIGTERM, SIGINT, SIGHUP) or the end of the session, ends the program
// the way its close box does: the main form closes, the windows and their controls go, then
// OLE, and the exit code is the close box's, or 1 after a failed start-up.
#pragma once

namespace Platform {

enum class LifeStage {
    // Before the message loop: the main form is being made, or start-up has failed and its
    // report is up.
    Starting,
    // The message loop runs, or is about to: the main form shows, or is about to.
    Running,
    // The loop is over, or never ran: the windows, then OLE, are going.
    ShuttingDown,
};

struct LifeState {
    LifeStage stage = LifeStage::Starting;
    // A request to end was answered: the program is on its way out.
    bool endAsked = false;
    // Start-up raised; the exit code is 1.
    bool startupFailed = false;

    bool operator==(const LifeState&) const = default;
};

enum class LifeEvent {
    // A signal asks the program to end: it ends through its message loop, as after a click
    // on the close box.
    EndRequested,
    // The session ends: the system may end the process as soon as the handler of this event
    // returns, so the whole shutdown happens inside it.
    SessionEnding,
    // The application is about to show the main form and run the message loop.
    LoopStarting,
    // An exception ended start-up; its report comes next.
    StartupRaised,
    // A message box is about to wait for the user.
    MessageBoxOpening,
    // The loop is over, or never ran; the shutdown begins.
    ShutdownStarting,
};

// What the program does on an event, besides moving to the next state.
struct LifeStep {
    LifeState next;
    // The message boxes that are up end their modal loops, as their OK buttons would end them.
    bool closeMessageBoxes = false;
    // The main form closes as its close box closes it: the message loop ends.
    bool closeMainForm = false;
    // The box about to open doesn't: nobody is left to answer it.
    bool skipMessageBox = false;
    // The whole shutdown runs now, and the process ends with `exitCode`.
    bool shutDownAndExit = false;
    int exitCode = 0;

    bool operator==(const LifeStep&) const = default;
};

// The one rule: where an event takes the program, and what it does on the way.
LifeStep NextLifeStep(const LifeState& state, LifeEvent event);

} // namespace Platform
