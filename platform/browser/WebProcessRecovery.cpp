// The memory limit of web processes, from the machine's memory.
#include "browser/WebProcessRecovery.h"

#include <algorithm>

namespace Platform {

unsigned WebProcessRecovery::MemoryLimitMegabytes(std::optional<std::uint64_t> machineBytes) {
    if (!machineBytes || *machineBytes == 0) {
        return FallbackMemoryLimitMegabytes;
    }
    const std::uint64_t megabytes = *machineBytes / (1024 * 1024) * MemoryLimitPercent / 100;
    return static_cast<unsigned>(std::min<std::uint64_t>(megabytes, MemoryLimitCapMegabytes));
}

} // namespace Platform
