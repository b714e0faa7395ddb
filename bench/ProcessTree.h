// Resident memory of a process and of the tree of processes under it: the program, the
// engine's network process and its web process, which runs under bubblewrap as the child of a
// bubblewrap child.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace Bench {

struct Memory {
    double rssMb = 0; // resident now
    double hwmMb = 0; // the highest resident size each process has had, summed
    int processes = 0;
};

std::vector<pid_t> ProcessTree(pid_t root);
Memory MemoryOf(pid_t pid);
Memory MemoryOfTree(pid_t root);
// Starts the process's peak resident size afresh from its current size.
bool ResetPeak(pid_t pid);

// Handles the main loop's events until the tree's resident size has held steady, within
// `toleranceMb`, for `steadyFor`: what a page or a load left behind has then been freed or
// kept, and a reading is no earlier than that. Answers the time it took in milliseconds, or -1
// when the memory was still moving at the timeout.
double RunUntilMemorySteady(pid_t root, std::chrono::milliseconds timeout,
                            std::chrono::milliseconds steadyFor = std::chrono::milliseconds(1000),
                            double toleranceMb = 2);

// Samples the tree's summed resident size on a thread of its own, so the loop being measured
// is not disturbed; the highest sum is the tree's peak, which per-process peaks would overstate
// when processes peak at different times and miss for a web process that was replaced.
class TreeSampler {
public:
    explicit TreeSampler(pid_t root, int intervalMs = 50);
    ~TreeSampler();
    TreeSampler(const TreeSampler&) = delete;
    TreeSampler& operator=(const TreeSampler&) = delete;

    double PeakMb() const { return peakKb_.load() / 1024.0; }

private:
    pid_t root_;
    int intervalMs_;
    std::atomic<bool> stop_{false};
    std::atomic<long> peakKb_{0};
    std::thread thread_;
};

} // namespace Bench
