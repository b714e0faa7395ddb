// The engine's memory settings for its web processes, from WebProcessRecovery's limit.
#pragma once

#include "glibptr/GLibPtr.h"

#include <webkit2/webkit2.h>

namespace Platform {

using MemoryPressureSettingsPtr =
    GLibPtr<WebKitMemoryPressureSettings, webkit_memory_pressure_settings_free>;

// The settings for the engine's shared context: the limit of this machine, or the one a test
// set, and the engine ends a process as soon as it reaches it.
MemoryPressureSettingsPtr NewMemoryPressureSettings();

// The limit those settings hold a web process to, in megabytes.
unsigned WebProcessMemoryLimitMegabytes();

} // namespace Platform
