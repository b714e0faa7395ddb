// The rule by which the system's requests that the program end (a signal, the session's end)
// end it as its close box does, at each point of its life: during start-up, while the loop
// runs, with a message box up, while it is already closing, and during the shutdown.
#include "vcl/startup/ProgramLife.h"

#include <gtest/gtest.h>

#include <ostream>

namespace Platform {

// Failures show the steps field by field.
void PrintTo(const LifeState& state, std::ostream* out) {
    static const char* const stages[] = {"Starting", "Running", "ShuttingDown"};
    *out << stages[static_cast<int>(state.stage)] << (state.endAsked ? " endAsked" : "")
         << (state.startupFailed ? " startupFailed" : "");
}

void PrintTo(const LifeStep& step, std::ostream* out) {
    *out << "{next ";
    PrintTo(step.next, out);
    *out << (step.closeMessageBoxes ? ", closeMessageBoxes" : "")
         << (step.closeMainForm ? ", closeMainForm" : "")
         << (step.skipMessageBox ? ", skipMessageBox" : "");
    if (step.shutDownAndExit) {
        *out << ", shutDownAndExit " << step.exitCode;
    }
    *out << "}";
}

} // namespace Platform

namespace {

using Platform::LifeEvent;
using Platform::LifeStage;
using Platform::LifeState;
using Platform::LifeStep;

constexpr LifeState Starting{LifeStage::Starting};
constexpr LifeState Running{LifeStage::Running};
constexpr LifeState ShuttingDown{LifeStage::ShuttingDown};

constexpr LifeState EndAsked(LifeState state) {
    state.endAsked = true;
    return state;
}
constexpr LifeState Failed(LifeState state) {
    state.startupFailed = true;
    return state;
}

struct Row {
    const char* what;
    LifeState state;
    LifeEvent event;
    LifeStep expected;
};

const Row Rows[] = {
    // A signal: through the message loop, as after a click on the close box.
    {"a signal while the loop runs closes the main form, and a box that is up",
     Running, LifeEvent::EndRequested,
     {.next = EndAsked(Running), .closeMessageBoxes = true, .closeMainForm = true}},
    {"a second signal while the program closes changes nothing",
     EndAsked(Running), LifeEvent::EndRequested, {.next = EndAsked(Running)}},
    {"a signal during the shutdown changes nothing",
     ShuttingDown, LifeEvent::EndRequested, {.next = ShuttingDown}},
    {"a signal during start-up waits for the loop, and closes a box that is up",
     Starting, LifeEvent::EndRequested, {.next = EndAsked(Starting), .closeMessageBoxes = true}},
    {"a signal while the start-up error report is up closes it",
     Failed(Starting), LifeEvent::EndRequested,
     {.next = EndAsked(Failed(Starting)), .closeMessageBoxes = true}},

    // The loop's start.
    {"the loop's start after a signal closes the main form before it shows",
     EndAsked(Starting), LifeEvent::LoopStarting,
     {.next = EndAsked(Running), .closeMainForm = true}},
    {"the loop's start without a signal shows it",
     Starting, LifeEvent::LoopStarting, {.next = Running}},
    {"a loop started again changes nothing",
     Running, LifeEvent::LoopStarting, {.next = Running}},

    // Message boxes.
    {"a box shows while the program runs",
     Running, LifeEvent::MessageBoxOpening, {.next = Running}},
    {"no box waits once the program is asked to end",
     EndAsked(Running), LifeEvent::MessageBoxOpening,
     {.next = EndAsked(Running), .skipMessageBox = true}},
    {"no start-up error report after a signal",
     EndAsked(Failed(Starting)), LifeEvent::MessageBoxOpening,
     {.next = EndAsked(Failed(Starting)), .skipMessageBox = true}},

    // The session's end: the whole shutdown before the handler returns.
    {"the session's end shuts down at once, with the close box's exit code",
     Running, LifeEvent::SessionEnding,
     {.next = EndAsked(ShuttingDown), .closeMainForm = true, .shutDownAndExit = true,
      .exitCode = 0}},
    {"the session's end after a signal still shuts down at once",
     EndAsked(Running), LifeEvent::SessionEnding,
     {.next = EndAsked(ShuttingDown), .closeMainForm = true, .shutDownAndExit = true,
      .exitCode = 0}},
    {"the session's end during start-up shuts down at once",
     Starting, LifeEvent::SessionEnding,
     {.next = EndAsked(ShuttingDown), .closeMainForm = true, .shutDownAndExit = true,
      .exitCode = 0}},
    {"the session's end after a failed start-up keeps its exit code",
     Failed(Starting), LifeEvent::SessionEnding,
     {.next = EndAsked(Failed(ShuttingDown)), .closeMainForm = true, .shutDownAndExit = true,
      .exitCode = 1}},
    {"the session's end during the shutdown leaves it to go on",
     ShuttingDown, LifeEvent::SessionEnding, {.next = ShuttingDown}},

    // Start-up and shutdown.
    {"a failed start-up makes the exit code 1",
     Starting, LifeEvent::StartupRaised, {.next = Failed(Starting)}},
    {"the shutdown starts",
     EndAsked(Running), LifeEvent::ShutdownStarting, {.next = EndAsked(ShuttingDown)}},
};

TEST(ProgramLife, EachEventAtEachStage) {
    for (const Row& row : Rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(Platform::NextLifeStep(row.state, row.event), row.expected);
    }
}

} // namespace
