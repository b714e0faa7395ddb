// Exit procedures: work that runs once at the end of the process, before the units finalize.
#pragma once

#include <functional>

namespace Platform {

// Procedures that run once, at process end before the units finalize, the latest first.
void AddExitProc(std::function<void()> procedure);
void RunExitProcs();

} // namespace Platform
