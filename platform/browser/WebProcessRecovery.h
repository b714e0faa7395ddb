// When the engine gives pages a fresh web process: after a large page, when a load waits on a
// process that stopped answering, and when a process died under a load; and how much memory a
// web process may take before the engine ends it. The policy only: the engine's transition
// function asks it, and the engine's backend carries out what it decides.
#pragma once

#include <cstdint>
#include <optional>

namespace Platform {

// How a web process ended.
enum class ProcessEnd {
    Crashed,
    ExceededMemoryLimit,
    // The engine itself ended it, and follows that with a load of its own.
    EndedByEngine,
};

class WebProcessRecovery {
public:
    // After a document this large the web process holds so many memory mappings that parsing
    // another large one can run into the system's limit on them, and the engine's allocator
    // then spins forever. A fresh web process for the next page costs well under a second.
    static constexpr std::uint64_t FreshProcessAfterBytes = 4 * 1024 * 1024;
    // A page stuck in a script needs one fresh process; a load that is merely slow to commit
    // on a busy machine would otherwise lose process after process.
    static constexpr unsigned ReplacementsPerLoad = 1;
    // A web process may use 8 GB, and never more than half the machine's memory. A page of
    // 100 MB, the largest anyone pastes, takes some 6 to 7 GB while it is parsed and laid
    // out; a page that allocates without end is stopped there, seconds after it starts and
    // long before it takes the machine, where the engine's own limit (three quarters of the
    // memory) left others a few gigabytes of a large machine and ended nothing on a small
    // one before the system's out-of-memory killer picked some other program.
    static constexpr unsigned MemoryLimitCapMegabytes = 8192;
    static constexpr unsigned MemoryLimitPercent = 50;
    // The limit where the machine's memory can't be read.
    static constexpr unsigned FallbackMemoryLimitMegabytes = MemoryLimitCapMegabytes;
    // How often the engine looks at its processes' memory; a page can allocate gigabytes in a
    // few seconds, so it looks often.
    static constexpr double MemoryPollSeconds = 1.0;

    // Whether the web process is replaced before the next document load is asked for, after
    // a document of `lastDocumentBytes` was given.
    static bool FreshProcessBeforeLoad(std::uint64_t lastDocumentBytes) {
        return lastDocumentBytes >= FreshProcessAfterBytes;
    }
    // Whether a web process that stopped answering while a load waits for it is replaced,
    // the load going to the fresh one.
    static bool ReplaceUnresponsiveProcess(unsigned replacedForThisLoad) {
        return replacedForThisLoad < ReplacementsPerLoad;
    }
    // Whether a load asked of a web process that has ended before the load committed is asked
    // again of a fresh one. Ends this engine asked for are followed by a load of their own.
    static bool RetryLoadAfterProcessEnded(ProcessEnd end) {
        return end != ProcessEnd::EndedByEngine;
    }
    // The memory a web process may use, in megabytes, on a machine of `machineBytes` (nothing
    // where that can't be read).
    static unsigned MemoryLimitMegabytes(std::optional<std::uint64_t> machineBytes);
};

} // namespace Platform
