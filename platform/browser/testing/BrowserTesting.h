// Test seam of the browser engine: settings a test may lower before the first control exists.
#pragma once

namespace BrowserTesting {

// The memory a web process may use before the engine kills it, in megabytes; 0 restores the
// default, three quarters of the machine's memory. Takes effect for the process's engine
// context, which the first browser control creates.
void SetWebProcessMemoryLimit(unsigned megabytes);

} // namespace BrowserTesting
