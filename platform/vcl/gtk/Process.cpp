// What start-up asks of the system on Linux: the program's module, the allocator's policy for
// large blocks, and the show command from the environment.
#include "vcl/Process.h"
#include "vcl/Startup.h"
#include "vcl/StartupInfo.h"

#include <malloc.h>

#include <cstdlib>
#include <dlfcn.h>

namespace Platform {

namespace {

// A performance policy: blocks of this size or more come straight from the system and go back
// to it when freed. A click on a page of many megabytes passes it through a few buffers of its
// size; with glibc's sliding default they would stay in the heap, and the idle process would
// keep their size.
constexpr int DirectAllocationThreshold = 1024 * 1024;

} // namespace

void ReturnLargeBlocksToTheSystem() {
    mallopt(M_MMAP_THRESHOLD, DirectAllocationThreshold);
}

HINSTANCE ProgramInstance() {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&RunProgram), &info);
    return static_cast<HINSTANCE>(info.dli_fbase);
}

int TakeStartupShowCommand() {
    const int result = ShowCommandFromText(std::getenv(StartupShowWindowVariable));
    unsetenv(StartupShowWindowVariable);
    return result;
}

} // namespace Platform
