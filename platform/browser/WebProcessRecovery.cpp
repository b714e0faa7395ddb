// The memory limit of web processes, from the machine's memory; tests may lower it.
#include "browser/WebProcessRecovery.h"
#include "browser/BrowserTesting.h"

#include <unistd.h>

namespace Platform {

namespace {

unsigned memoryLimitForTests = 0;

unsigned MemoryLimitMegabytes() {
    if (memoryLimitForTests != 0) {
        return memoryLimitForTests;
    }
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) {
        return WebProcessRecovery::FallbackMemoryLimitMegabytes;
    }
    const unsigned long long machine = static_cast<unsigned long long>(pages) * pageSize;
    return static_cast<unsigned>(machine / 100 * WebProcessRecovery::MemoryLimitPercent /
                                 (1024 * 1024));
}

} // namespace

MemoryPressureSettingsPtr WebProcessRecovery::NewMemoryPressureSettings() {
    MemoryPressureSettingsPtr settings(webkit_memory_pressure_settings_new());
    webkit_memory_pressure_settings_set_memory_limit(settings.get(), MemoryLimitMegabytes());
    // The engine ends the process once it reaches the limit itself, not a share of it; the
    // next load starts a fresh one.
    webkit_memory_pressure_settings_set_kill_threshold(settings.get(), 1.0);
    webkit_memory_pressure_settings_set_poll_interval(settings.get(), MemoryPollSeconds);
    return settings;
}

} // namespace Platform

namespace BrowserTesting {

void SetWebProcessMemoryLimit(unsigned megabytes) {
    Platform::memoryLimitForTests = megabytes;
}

} // namespace BrowserTesting
