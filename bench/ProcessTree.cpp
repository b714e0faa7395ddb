// Reads /proc: the parent of every process from its stat line, sizes from its status.
#include "ProcessTree.h"
#include "EventLoop.h"

#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace Bench {

namespace {

pid_t ParentOf(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return -1;
    }
    // The command name may hold spaces and parentheses; the fields after its last ")" don't.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) {
        return -1;
    }
    std::istringstream rest(line.substr(close + 1));
    char state = 0;
    pid_t parent = -1;
    rest >> state >> parent;
    return parent;
}

long StatusKb(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);) {
        if (line.compare(0, length, field) == 0 && line.size() > length && line[length] == ':') {
            return std::strtol(line.c_str() + length + 1, nullptr, 10);
        }
    }
    return 0;
}

long TreeRssKb(pid_t root) {
    long total = 0;
    for (pid_t pid : ProcessTree(root)) {
        total += StatusKb(pid, "VmRSS");
    }
    return total;
}

} // namespace

std::vector<pid_t> ProcessTree(pid_t root) {
    std::multimap<pid_t, pid_t> children;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0') {
                children.emplace(ParentOf(static_cast<pid_t>(pid)), static_cast<pid_t>(pid));
            }
        }
        closedir(proc);
    }
    std::vector<pid_t> tree{root};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        const auto [first, last] = children.equal_range(tree[i]);
        for (auto child = first; child != last; ++child) {
            tree.push_back(child->second);
        }
    }
    return tree;
}

Memory MemoryOf(pid_t pid) {
    Memory memory;
    memory.rssMb = StatusKb(pid, "VmRSS") / 1024.0;
    memory.hwmMb = StatusKb(pid, "VmHWM") / 1024.0;
    memory.processes = 1;
    return memory;
}

Memory MemoryOfTree(pid_t root) {
    Memory total;
    for (pid_t pid : ProcessTree(root)) {
        const Memory one = MemoryOf(pid);
        total.rssMb += one.rssMb;
        total.hwmMb += one.hwmMb;
        ++total.processes;
    }
    return total;
}

bool ResetPeak(pid_t pid) {
    std::ofstream refs("/proc/" + std::to_string(pid) + "/clear_refs");
    refs << "5";
    return static_cast<bool>(refs.flush());
}

double RunUntilMemorySteady(pid_t root, std::chrono::milliseconds timeout,
                            std::chrono::milliseconds steadyFor, double toleranceMb) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const long toleranceKb = static_cast<long>(toleranceMb * 1024);
    // The samples of the last `steadyFor`, oldest first.
    std::deque<std::pair<Clock::time_point, long>> recent;
    for (;;) {
        const Clock::time_point now = Clock::now();
        recent.emplace_back(now, TreeRssKb(root));
        while (now - recent.front().first > steadyFor) {
            recent.pop_front();
        }
        const auto [low, high] =
            std::minmax_element(recent.begin(), recent.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; });
        const bool held = now - start >= steadyFor && high->second - low->second <= toleranceKb;
        if (held) {
            return std::chrono::duration<double, std::milli>(now - start).count();
        }
        if (now - start > timeout) {
            return -1;
        }
        EventLoop::RunFor(std::chrono::milliseconds(100));
    }
}

TreeSampler::TreeSampler(pid_t root, int intervalMs)
    : root_(root), intervalMs_(intervalMs), peakKb_(TreeRssKb(root)) {
    thread_ = std::thread([this] {
        while (!stop_.load()) {
            const long now = TreeRssKb(root_);
            if (now > peakKb_.load()) {
                peakKb_.store(now);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs_));
        }
    });
}

TreeSampler::~TreeSampler() {
    stop_.store(true);
    thread_.join();
}

} // namespace Bench
