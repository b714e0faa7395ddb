// Whether the engine can run page content inside bubblewrap on this system.
#pragma once

namespace Platform {

// Tries bubblewrap once, with the kinds of namespaces the engine asks it for. The engine aborts
// the whole process when bubblewrap is missing or refuses to start, so it must not be asked to
// use a sandbox that doesn't work here. Prints one line to stderr when the answer is no.
bool SandboxWorks();

} // namespace Platform
