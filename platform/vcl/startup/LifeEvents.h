// The running program's place in its life, whose rule is ProgramLife.h: the components and the
// system tell it what happens, and whoever runs the program carries out the steps. The
// components ask it without knowing start-up, which is above them.
#pragma once

#include "vcl/startup/ProgramLife.h"

namespace Platform {

// Carries out a step's actions: closes the message boxes or the main form, or runs the
// shutdown and ends the process.
using LifeStepCarrier = void (*)(const LifeStep& step);

// Starts a life afresh at its first stage, with `carrier` for its steps. Start-up sets its own
// for the program's run (RunProgram) and none after it; with none, as in a test that makes an
// application of its own, a step moves the state and nothing is carried out.
void BeginProgramLife(LifeStepCarrier carrier);

// Tells the running program's life what happened, and has the carrier carry out what the rule
// answers (NextLifeStep). Answers the step.
LifeStep ProgramLifeEvent(LifeEvent event);

} // namespace Platform
