// What start-up asks of the system on Linux: the program's module, the allocator's policy for
// large blocks, the signals that ask the program to end, and the show command from the
// environment.
#include "vcl/startup/Process.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/startup/Startup.h"
#include "vcl/startup/StartupInfo.h"

#include <glib-unix.h>
#include <malloc.h>

#include <csignal>
#include <cstdlib>
#include <dlfcn.h>

namespace Platform {

namespace {

// A performance policy: blocks of this size or more come straight from the system and go back
// to it when freed. A click on a page of many megabytes passes it through a few buffers of its
// size; with glibc's sliding default they would stay in the heap, and the idle process would
// keep their size.
constexpr int DirectAllocationThreshold = 1024 * 1024;

// Where the watched signals go; see WatchEndRequests.
void (*endRequested)(LifeEvent) = nullptr;

gboolean OnEndSignal(gpointer) {
    Guarded([] { endRequested(LifeEvent::EndRequested); });
    return G_SOURCE_CONTINUE;
}

bool IgnoredAtStart(int signalNumber) {
    struct sigaction current {};
    return sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

} // namespace

void WatchEndRequests(void (*requested)(LifeEvent event)) {
    const bool watching = endRequested != nullptr;
    endRequested = requested;
    if (watching) {
        return;
    }
    // GLib's handler only notes the signal, which is all a signal handler may safely do, and
    // the main loop then runs OnEndSignal on the GUI thread. The watch stays until the process
    // ends: a signal during the shutdown's last steps must not end it with the signal's status.
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        if (!IgnoredAtStart(signalNumber)) {
            g_unix_signal_add(signalNumber, &OnEndSignal, nullptr);
        }
    }
}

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
