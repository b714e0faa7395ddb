// The memory limit of web processes, from the machine's memory; tests may lower it.
#include "browser/webkit/WebProcessMemory.h"
#include "browser/testing/BrowserTesting.h"
#include "browser/WebProcessRecovery.h"

#include <unistd.h>

namespace Platform {

namespace {

unsigned memoryLimitForTests = 0;

std::optional<std::uint64_t> MachineMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace

unsigned WebProcessMemoryLimitMegabytes() {
    return memoryLimitForTests != 0
               ? memoryLimitForTests
               : WebProcessRecovery::MemoryLimitMegabytes(MachineMemoryBytes());
}

MemoryPressureSettingsPtr NewMemoryPressureSettings() {
    MemoryPressureSettingsPtr settings(webkit_memory_pressure_settings_new());
    webkit_memory_pressure_settings_set_memory_limit(settings.get(),
                                                     WebProcessMemoryLimitMegabytes());
    // The engine ends the process once it reaches the limit itself, not a share of it; the
    // next load starts a fresh one.
    webkit_memory_pressure_settings_set_kill_threshold(settings.get(), 1.0);
    webkit_memory_pressure_settings_set_poll_interval(settings.get(),
                                                      WebProcessRecovery::MemoryPollSeconds);
    return settings;
}

} // namespace Platform

namespace BrowserTesting {

void SetWebProcessMemoryLimit(unsigned megabytes) {
    Platform::memoryLimitForTests = megabytes;
}

} // namespace BrowserTesting
