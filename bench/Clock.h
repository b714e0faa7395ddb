// Clocks shared by the bench processes: the monotonic clock, which a launcher and the process it
// starts read alike, and the calling thread's own CPU time.
#pragma once

#include <cstdint>
#include <ctime>

namespace Bench {

inline std::int64_t NowNs(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

inline std::int64_t MonotonicNs() {
    return NowNs(CLOCK_MONOTONIC);
}

inline std::int64_t ThreadCpuNs() {
    return NowNs(CLOCK_THREAD_CPUTIME_ID);
}

inline double Ms(std::int64_t ns) {
    return static_cast<double>(ns) / 1e6;
}

// The launcher's CLOCK_MONOTONIC reading taken just before it replaced itself with this
// process, in nanoseconds; start-up times count from there.
inline constexpr const char* StartTimeVariable = "HTMLMEMO_BENCH_T0";
// The file a bench process appends its "name value" lines to.
inline constexpr const char* ResultsVariable = "HTMLMEMO_BENCH_RESULTS";

} // namespace Bench
