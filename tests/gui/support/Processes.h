// The processes a test has started, directly or through others (the engine's web process runs
// under a sandbox launcher), so a test touches its own processes and no one else's.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace GuiTests {

// Descendants of this process whose name (as /proc/PID/comm gives it, cut to 15 characters)
// begins with `name`.
std::vector<pid_t> DescendantsNamed(const std::string& name);

// The command line of a process, its arguments joined by spaces; empty when it is gone.
std::string CommandLineOf(pid_t pid);

// The process's parent, or 0 when it is gone.
pid_t ParentOf(pid_t pid);

} // namespace GuiTests
