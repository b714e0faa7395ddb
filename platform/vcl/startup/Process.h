// What start-up asks of the operating system, apart from the toolkit.
#pragma once

#include "kernel/WinTypes.h"
#include "vcl/startup/ProgramLife.h"

namespace Platform {

// The program's own module, which WinMain gets as its instance.
HINSTANCE ProgramInstance();

// Sets the allocator's policy for large blocks, once, before anything is allocated.
void ReturnLargeBlocksToTheSystem();

// Hands the system's requests that the program end to `requested`, on the GUI thread, from the
// first call until the process ends; later calls only change the function. On Linux they are
// the signals that end a process, SIGTERM, SIGINT and SIGHUP (EndRequested), but for one that
// the program was started with ignored, as `nohup` starts it; on Windows the end of the
// session (SessionEnding).
void WatchEndRequests(void (*requested)(LifeEvent event));

} // namespace Platform
