// What start-up asks of the operating system, apart from the toolkit.
#pragma once

#include "kernel/WinTypes.h"

namespace Platform {

// The program's own module, which WinMain gets as its instance.
HINSTANCE ProgramInstance();

// Sets the allocator's policy for large blocks, once, before anything is allocated.
void ReturnLargeBlocksToTheSystem();

} // namespace Platform
