// The program's life around WinMain: platform start-up, the units' steps, the start-up error
// report, and shutdown in the order that takes windows and COM objects down before the units
// leave OLE.
#pragma once

#include "kernel/WinTypes.h"
#include "rtl/AnsiString.h"
#include "rtl/ExitProcs.h"
#include "vcl/startup/LifeEvents.h"
#include "vcl/startup/StartupInfo.h"

#include <cstdint>

namespace Platform {

using WinMainFunction = int (*)(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine,
                                int showCommand);

// The whole program:
//  1. watches the system's requests that the program end (see ProgramLifeEvent); starts the
//     toolkit, on X11 where there is an X display and on Wayland only without one (exit code
//     1 with a message when there is neither), the font aliases and the application object,
//     and takes the start-up show command (TakeStartupShowCommand);
//  2. runs the units' initializations;
//  3. calls WinMain; an exception that escapes it is shown in the start-up error report and
//     makes the exit code 1, otherwise the exit code is what WinMain answers;
//  4. runs the exit procedures (the application's windows go here);
//  5. runs the units' finalizations;
//  6. destroys the application object.
int RunProgram(int argc, char** argv, WinMainFunction winMain);

// What the start-up error report says about the exception being handled (call it inside a
// catch block).
struct StartupErrorDetails {
    AnsiString className;
    AnsiString moduleName;
    std::uintptr_t offset = 0;
    AnsiString message;
};
StartupErrorDetails DescribeCurrentException();

// The start-up error report for the exception being handled: a modal error box with no
// parent, titled "Application Error"; none once the program is asked to end.
void ShowStartupError();

} // namespace Platform
