// Runs every scenario as a fresh process, the program's harness and the bare engine in turn,
// gathers what they measured, and prints one table; the data of the plot go beside it.
//
//   bench-driver [--quick] --results DIR --work DIR
#include "Clock.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Samples = std::map<std::string, std::vector<double>>;

struct Step {
    std::string program; // "htmlmemo-bench" or "bare-engine-bench"
    std::string arguments;
    int timeoutSeconds;
};

std::string directory; // where the bench programs are
std::string workDir;   // logs and the per-step result files
int failures = 0;

std::string Describe(const Step& step) {
    return step.program + " " + step.arguments;
}

// Runs one step as a fresh process in a process group of its own, so a step that runs out of
// time is ended together with the engine's processes under it.
void Run(const Step& step, int number, Samples& samples) {
    const std::string results = workDir + "/step" + std::to_string(number) + ".txt";
    const std::string log = workDir + "/step" + std::to_string(number) + ".log";
    std::remove(results.c_str());
    std::fprintf(stderr, "bench: [%d] %s\n", number, Describe(step).c_str());
    std::vector<std::string> words{directory + "/" + step.program};
    std::istringstream split(step.arguments);
    for (std::string word; split >> word;) {
        words.push_back(word);
    }
    // Other work on the machine slows every process alike; the load beside the figures says
    // how much there was.
    std::ifstream loadAverage("/proc/loadavg");
    double load = 0;
    if (loadAverage >> load) {
        samples["machine.loadavg"].push_back(load);
    }
    const std::int64_t started = Bench::MonotonicNs();
    const pid_t child = fork();
    if (child == 0) {
        setpgid(0, 0);
        std::freopen(log.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        setenv(Bench::ResultsVariable, results.c_str(), 1);
        // The last thing before the program replaces this process: its start, to the program.
        setenv(Bench::StartTimeVariable, std::to_string(Bench::MonotonicNs()).c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    bool timedOut = false;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Bench::MonotonicNs() - started > std::int64_t{step.timeoutSeconds} * 1'000'000'000) {
            kill(-child, SIGKILL);
            waitpid(child, &status, 0);
            timedOut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    // Whatever is left of the engine's processes goes with the step.
    kill(-child, SIGKILL);
    std::ifstream file(results);
    std::string name;
    double value = 0;
    while (file >> name >> value) {
        samples[name].push_back(value);
    }
    const bool ok = !timedOut && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        ++failures;
        std::fprintf(stderr, "bench: [%d] %s %s; its log is %s\n", number, Describe(step).c_str(),
                     timedOut ? "ran out of time" : "failed", log.c_str());
    }
    std::fprintf(stderr, "bench: [%d] %.1f s\n", number,
                 Bench::Ms(Bench::MonotonicNs() - started) / 1000);
}

struct Stats {
    std::size_t n = 0;
    double median = NAN;
    double min = NAN;
    double max = NAN;
};

Stats Of(const Samples& samples, const std::string& name) {
    Stats stats;
    const auto found = samples.find(name);
    if (found == samples.end() || found->second.empty()) {
        return stats;
    }
    std::vector<double> values = found->second;
    std::sort(values.begin(), values.end());
    stats.n = values.size();
    stats.min = values.front();
    stats.max = values.back();
    const std::size_t middle = values.size() / 2;
    stats.median =
        values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
    return stats;
}

std::string Number(double value) {
    if (std::isnan(value)) {
        return "–";
    }
    char text[32];
    const double magnitude = std::fabs(value);
    std::snprintf(text, sizeof text,
                  magnitude >= 100  ? "%.0f"
                  : magnitude >= 10 ? "%.1f"
                  : magnitude >= 1  ? "%.2f"
                                    : "%.3f",
                  value);
    return text;
}

std::string Cell(const Stats& stats) {
    if (stats.n == 0) {
        return "–";
    }
    if (stats.n == 1) {
        return Number(stats.median);
    }
    return Number(stats.median) + " [" + Number(stats.min) + "–" + Number(stats.max) + "]";
}

class Table {
public:
    explicit Table(const Samples& samples) : samples_(samples) {}

    void Section(const std::string& title) { rows_.push_back("| **" + title + "** | | | | | |"); }
    // A row of the program against the bare engine: medians [min–max] and the ratio of medians.
    void Pair(const std::string& what, const std::string& ours, const std::string& bare,
              const std::string& target = "") {
        const Stats a = Of(samples_, ours);
        const Stats b = Of(samples_, bare);
        const std::string ratio = a.n && b.n ? Number(a.median / b.median) : std::string("–");
        rows_.push_back("| " + what + " | " + Cell(a) + " | " + Cell(b) + " | " + ratio + " | " +
                        target + " | " + std::to_string(a.n) + " / " + std::to_string(b.n) + " |");
    }
    void One(const std::string& what, const std::string& name, const std::string& target = "") {
        const Stats a = Of(samples_, name);
        rows_.push_back("| " + what + " | " + Cell(a) + " | | | " + target + " | " +
                        std::to_string(a.n) + " |");
    }
    void Text(const std::string& what, const std::string& value, const std::string& target,
              const std::string& n) {
        rows_.push_back("| " + what + " | " + value + " | | | " + target + " | " + n + " |");
    }
    std::string Render() const {
        std::string text = "| Measure | Program: median [min–max] | Bare engine: median "
                           "[min–max] | Program / bare | Target | n |\n"
                           "|---|---|---|---|---|---|\n";
        for (const std::string& row : rows_) {
            text += row + "\n";
        }
        return text;
    }

private:
    const Samples& samples_;
    std::vector<std::string> rows_;
};

// "yes (n of n)" when every sample of the check is 1.
std::string AllOnes(const Samples& samples, const std::vector<std::string>& names) {
    std::size_t total = 0;
    std::size_t ones = 0;
    for (const std::string& name : names) {
        const auto found = samples.find(name);
        if (found == samples.end()) {
            continue;
        }
        for (double value : found->second) {
            ++total;
            ones += value == 1 ? 1 : 0;
        }
    }
    return (total > 0 && ones == total ? "yes (" : "NO (") + std::to_string(ones) + " of " +
           std::to_string(total) + ")";
}

struct Size {
    std::string label;
    std::size_t bytes;
    int processes;
    int loadsPerProcess;
};

} // namespace

int main(int argc, char** argv) {
    bool quick = false;
    std::string resultsDir;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--quick") {
            quick = true;
        } else if (argument == "--results" && i + 1 < argc) {
            resultsDir = argv[++i];
        } else if (argument == "--work" && i + 1 < argc) {
            workDir = argv[++i];
        } else {
            std::fprintf(stderr, "usage: %s [--quick] --results DIR --work DIR\n", argv[0]);
            return 2;
        }
    }
    if (resultsDir.empty() || workDir.empty()) {
        std::fprintf(stderr, "usage: %s [--quick] --results DIR --work DIR\n", argv[0]);
        return 2;
    }
    const std::string self = argv[0];
    directory = self.find('/') == std::string::npos ? "." : self.substr(0, self.rfind('/'));
    setenv("HTMLMEMO_BENCH_CLOCK", (workDir + "/clock.html").c_str(), 1);

    const int startups = quick ? 3 : 7;
    const int later = 10;
    std::vector<Size> sizes{{"1mb", 1 << 20, quick ? 1 : 3, 3},
                            {"10mb", 10 << 20, quick ? 1 : 3, quick ? 1 : 2}};
    if (!quick) {
        sizes.push_back({"50mb", 50 << 20, 3, 1});
    }

    std::vector<Step> steps;
    for (int i = 0; i < startups; ++i) {
        steps.push_back({"htmlmemo-bench", "startup " + std::to_string(later), 300});
        steps.push_back({"bare-engine-bench", "startup " + std::to_string(later), 300});
        if (i < (quick ? 2 : 5)) {
            steps.push_back({"bare-engine-bench", "cold", 300});
        }
    }
    steps.push_back({"htmlmemo-bench", "soak 200", 900});
    for (const Size& size : sizes) {
        const std::string arguments = "load " + std::to_string(size.bytes) + " " +
                                      std::to_string(size.loadsPerProcess) + " " + size.label;
        for (int i = 0; i < size.processes; ++i) {
            steps.push_back({"htmlmemo-bench", arguments, 3600});
            steps.push_back({"bare-engine-bench", arguments, 3600});
            steps.push_back({"bare-engine-bench", "scheme" + arguments.substr(4), 3600});
        }
    }

    // The texts a person pastes into the memo, each beside the same text folded at 80 columns.
    const std::vector<std::string> edits{"minified", "nested", "unbroken", "1mb", "10mb"};
    for (const std::string& kind : edits) {
        for (int i = 0; i < (quick ? 1 : 3); ++i) {
            steps.push_back({"htmlmemo-bench", "edit " + kind, 900});
            steps.push_back({"htmlmemo-bench", "edit " + kind + " folded", 900});
        }
    }

    Samples samples;
    const std::int64_t started = Bench::MonotonicNs();
    for (std::size_t i = 0; i < steps.size(); ++i) {
        Run(steps[i], static_cast<int>(i + 1), samples);
    }
    const double minutes = Bench::Ms(Bench::MonotonicNs() - started) / 60000;

    Table table(samples);
    table.Section("Start-up (ms from process start)");
    table.One("Window's first frame drawn", "start.first_frame_ms");
    table.One("Web process ready (the control's warm-up answered)", "start.web_ready_ms");
    table.Section("First click (ms from the click)");
    table.One("Its navigation committed (no document before it)", "click.first_navigation_ms");
    table.Section("Click to page drawn (ms from the click)");
    table.Pair("Clock page, first load after start, after a first navigation to about:blank",
               "load.clock.first.ours_ms", "load.clock.first.bare_ms",
               "not slowed by process start");
    table.Pair("Clock page, first load, bare engine without warm-up", "",
               "load.clock.cold.bare_ms");
    table.Pair("Clock page, later loads", "load.clock.later.ours_ms", "load.clock.later.bare_ms");
    for (const Size& size : sizes) {
        table.Pair(size.label + " page, later load", "load." + size.label + ".later.ours_ms",
                   "load." + size.label + ".later.bare_ms", "ratio ≤ 1.10");
        table.Pair("  the same, bare engine reading a URI-scheme stream (8 kB reads) instead",
                   "load." + size.label + ".later.ours_ms",
                   "load." + size.label + ".later.scheme_ms");
        // Where the program's engine gave the page's second load a fresh web process, the
        // harness names that load "again".
        if (Of(samples, "load." + size.label + ".again.ours_ms").n > 0) {
            table.Pair(size.label + " page again (program: fresh web process)",
                       "load." + size.label + ".again.ours_ms",
                       "load." + size.label + ".again.bare_ms", "ratio ≤ 1.10");
            table.Text("  the program's load served by a fresh web process",
                       AllOnes(samples, {"load." + size.label + ".again.fresh_process"}), "", "");
        }
    }
    table.Section("Program's own work per click, UI thread CPU (ms)");
    table.One("Clock page: click to Load returning", "work.clock.cpu_ms", "< 2");
    table.One("  navigation to about:blank", "work.clock.navigate_ms");
    table.One("  memo read (GetTextLen + GetTextBuf)", "work.clock.read_ms");
    table.One("    of which the code-page step", "work.clock.codepage_ms");
    table.One("  GlobalAlloc", "work.clock.alloc_ms");
    table.One("  copy into the block", "work.clock.copy_ms");
    table.One("  stream, InitNew, Load", "work.clock.handover_ms");
    table.One("Clock page: memo text, toolkit's copy alone", "convert.clock.toolkit_copy_ms");
    table.One("Clock page: conversion to narrow text alone", "convert.clock.to_narrow_ms");
    for (const Size& size : sizes) {
        const std::string w = "work." + size.label + ".later.";
        table.One(size.label + ": click to Load returning", w + "cpu_ms");
        table.One("  memo read (GetTextLen + GetTextBuf)", w + "read_ms");
        table.One("    of which the code-page step", w + "codepage_ms");
        table.One("  copy into the block", w + "copy_ms");
        table.One("  stream, InitNew, Load", w + "handover_ms");
        table.One("  memo text, toolkit's copy alone",
                  "convert." + size.label + ".toolkit_copy_ms");
        table.One("  conversion to narrow text alone", "convert." + size.label + ".to_narrow_ms");
    }
    table.Section("Copy once: one block, read by the engine in place");
    std::vector<std::string> allocNames;
    std::vector<std::string> readerNames;
    std::vector<std::string> straightNames;
    std::vector<std::string> textNames;
    for (const auto& [name, values] : samples) {
        const auto ends = [&](const std::string& tail) {
            return name.size() > tail.size() && name.rfind("work.", 0) == 0 &&
                   name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
        };
        if (ends(".alloc_calls") || ends(".allocs_until_drawn")) {
            allocNames.push_back(name);
        } else if (ends(".readers")) {
            readerNames.push_back(name);
        } else if (ends(".straight_from_block")) {
            straightNames.push_back(name);
        } else if (ends(".block_holds_text")) {
            textNames.push_back(name);
        }
    }
    table.Text("One GlobalAlloc per click, none more until drawn", AllOnes(samples, allocNames),
               "1", "");
    table.Text("Block holds the memo's text and its zero", AllOnes(samples, textNames), "", "");
    table.Text("Engine serves the document once per click", AllOnes(samples, readerNames), "", "");
    table.Text("Every byte the engine reads comes straight out of that block (traced clicks)",
               AllOnes(samples, straightNames), "", "");
    table.Section("Memory, whole process tree, resident MB");
    table.One("Idle after start", "mem.tree.idle_mb");
    table.One("  its processes' peaks, summed", "mem.tree.idle_mb.hwm");
    table.One("After the clock page", "mem.tree.clock_mb");
    table.One("  its processes' peaks, summed", "mem.tree.clock_mb.hwm");
    for (const Size& size : sizes) {
        table.Pair(size.label + " page: peak during the load",
                   "mem.tree." + size.label + ".later.peak.ours_mb",
                   "mem.tree." + size.label + ".later.peak.bare_mb");
        table.Pair(size.label + " page: after the load",
                   "mem.tree." + size.label + ".later.after.ours_mb",
                   "mem.tree." + size.label + ".later.after.bare_mb");
    }
    table.One("After 20 loads of the clock page", "mem.soak.tree20_mb");
    table.One("After 200 loads of the clock page", "mem.soak.tree200_mb", "within 10% of 20");
    table.One("Web processes ended during the 200 loads", "mem.soak.web_process_ends200", "0");
    table.Section("Memory, UI process alone, in multiples of the page size L");
    for (const Size& size : sizes) {
        table.One(size.label + ": memo holding the text, over idle",
                  "mem.ui." + size.label + ".memo_L");
        table.One(size.label + ": peak during the load, over idle",
                  "mem.ui." + size.label + ".later.over_idle_L", "≤ 3");
        table.One(size.label + ": peak during the load, over the filled memo",
                  "mem.ui." + size.label + ".later.over_filled_L");
    }
    table.Section("Responsiveness while the text is loaded (ms)");
    for (const Size& size : sizes) {
        if (size.bytes < (10u << 20)) {
            continue;
        }
        // The responsiveness target is set for the 10 MB page; larger ones have none.
        const std::string target = size.bytes == (10u << 20) ? "≤ 100" : "";
        table.One(size.label + ": longest main-loop stall outside the memo read",
                  "stall." + size.label + ".later_ms", target);
        table.One(size.label + ": the click's own time outside the memo read",
                  "stall." + size.label + ".later.click_outside_read_ms", target);
        table.One(size.label + ": the memo read itself", "stall." + size.label + ".later.read_ms");
    }

    table.Section("Memo editing: ms from the key to the frame that shows it; beside each, the "
                  "same text folded at 80 columns");
    const std::map<std::string, std::string> editNames{
        {"minified", "minified library, 280 kB on one line"},
        {"nested", "10,000 nested elements on one line, 110 kB"},
        {"unbroken", "an unbroken run of 300,000 letters"},
        {"1mb", "1 MB of ordinary lines"},
        {"10mb", "10 MB of ordinary lines"}};
    for (const std::string& kind : edits) {
        const std::string e = "edit." + kind;
        table.Pair(editNames.at(kind) + ": paste", e + ".paste_ms", e + ".folded.paste_ms",
                   "ratio ≤ 1.5");
        table.Pair("  longest stall of the loop after the paste", e + ".paste_stall_ms",
                   e + ".folded.paste_stall_ms");
        table.Pair("  a key typed inside it, median [best–worst]", e + ".key_ms",
                   e + ".folded.key_ms", "≤ 33 ms");
    }

    const Stats load = Of(samples, "machine.loadavg");
    const Stats soak20 = Of(samples, "mem.soak.tree20_mb");
    const Stats soak200 = Of(samples, "mem.soak.tree200_mb");
    std::ostringstream out;
    out << table.Render();
    out << "\n"
        << (quick ? "Quick run" : "Full run") << ": " << steps.size() << " processes, "
        << Number(minutes) << " min, " << failures << " failed. Load average of the machine "
        << "(" << std::thread::hardware_concurrency()
        << " cores) as each process started: " << Cell(load) << ".";
    if (soak20.n && soak200.n) {
        out << " Memory after 200 clock loads is "
            << Number(100 * (soak200.median / soak20.median - 1)) << "% over that after 20.";
    }
    out << "\n";
    std::cout << out.str();
    std::ofstream(resultsDir + "/table.md") << out.str();

    // The plot's data: page size in MB, then median, min and max for the program and the bare
    // engine, in seconds.
    std::ofstream data(resultsDir + "/loads.dat");
    data << "# size_mb program_median program_min program_max bare_median bare_min bare_max\n";
    const Stats clock = Of(samples, "page.clock.bytes");
    std::vector<std::pair<double, std::string>> points{
        {clock.n ? clock.median / (1024.0 * 1024.0) : 738 / (1024.0 * 1024.0), "clock"}};
    for (const Size& size : sizes) {
        points.emplace_back(static_cast<double>(size.bytes) / (1024.0 * 1024.0), size.label);
    }
    for (const auto& [megabytes, label] : points) {
        const Stats a = Of(samples, "load." + label + ".later.ours_ms");
        const Stats b = Of(samples, "load." + label + ".later.bare_ms");
        data << megabytes << " " << a.median / 1000 << " " << a.min / 1000 << " " << a.max / 1000
             << " " << b.median / 1000 << " " << b.min / 1000 << " " << b.max / 1000 << "\n";
    }
    std::ofstream raw(resultsDir + "/raw.tsv");
    for (const auto& [name, values] : samples) {
        raw << name;
        for (double value : values) {
            raw << "\t" << value;
        }
        raw << "\n";
    }
    return failures == 0 ? 0 : 1;
}
