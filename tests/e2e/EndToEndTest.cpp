/*
 * Runs the htmlmemo program for a test in a temporary folder of its own and judges it from
 * outside, by pictures of its window and by the files it writes. SetUp makes that folder and has
 * to come first, since the launch settings, the logs and the traces take their paths from it.
 * TearDown ends the program before it reads the output and removes the folder. The polling helpers
 * leave the picture they took last in lastPicture_, which TearDown saves when the test failed. Log
 * files are read afresh on each call, so a repeated look sees lines added meanwhile.
 */
#include "EndToEndTest.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <regex>
#include <sstream>
#include <thread>

namespace EndToEnd {
namespace {

// What the cases print reaches the run's log even when the test program itself dies: under
// Wine its output went to a pipe in a buffer of its own, and a run once failed with nothing
// written at all.
const bool unbufferedOutput = [] {
    // Called from an initialiser to come early: C allows setvbuf only before any other operation
    // on the stream.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    return true;
}();

// Shifts a region from pane to window coordinates and keeps its size: with the pane at (5, 40), a
// region at (10, 20) lands at (15, 60).
Rect InPane(const Rect& region) {
    const Rect& pane = Layout().pane;
    return {pane.x + region.x, pane.y + region.y, region.width, region.height};
}

} // namespace

// The tests only work together. A pane still blank passes the first two, but fails on the field's
// box and on both labels, which need some pixels that are not white. The lower bound of 0.2 turns
// away a label area filled with another colour, and the 0.999 wants the inside of the field
// practically empty.
bool ClockPageDrawn(const Picture& window) {
    const double off = window.Region(InPane(ClockLabelOff)).WhiteShare();
    const double on = window.Region(InPane(ClockLabelOn)).WhiteShare();
    return window.Region(Layout().pane).WhiteShare() > 0.9 &&
           window.Region(InPane(ClockFieldText)).WhiteShare() >= 0.999 &&
           window.Region(InPane(ClockFieldBox)).WhiteShare() < 0.99 && off < 0.9 && off > 0.2 &&
           on < 0.9 && on > 0.2;
}

// Folders met on the way are listed too, though not the starting ones. A starting folder that does
// not exist throws, and the order of the entries is unspecified.
std::vector<std::filesystem::path> FilesBelow(const std::vector<std::filesystem::path>& folders) {
    std::vector<std::filesystem::path> found;
    for (const auto& folder : folders) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Each path brings its own line break in front, so the result can be appended to a message; no
// paths give an empty text.
std::string Listed(const std::vector<std::filesystem::path>& paths) {
    std::string text;
    for (const auto& path : paths) {
        text += "\n  " + path.string();
    }
    return text;
}

void EndToEndTest::SetUp() {
    // A name nobody else has: made by this call, or another is tried.
    std::random_device entropy;
    std::mt19937_64 random(entropy());
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::ostringstream name;
        name << "htmlmemo-e2e-" << std::hex << random();
        const std::filesystem::path folder = std::filesystem::temp_directory_path() / name.str();
        // False means that the folder was already there, so only true proves that this call made
        // it.
        if (std::filesystem::create_directory(folder)) {
            std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
            work_ = folder;
            return;
        }
    }
    throw DriverError("no folder for the run");
}

// The program is ended first, so that its output is complete when printed and it no longer writes
// into the folder being removed.
void EndToEndTest::TearDown() {
    driver_.Kill();
    if (HasFailure()) {
        std::cerr << "--- program output ---\n" << ProgramOutput() << "\n";
        if (!lastPicture_.pixels.empty()) {
            // Saved beside the work folder, not in it, because the folder is removed below.
            lastPicture_.Save(work_.parent_path() / (work_.filename().string() + "-last.ppm"));
            std::cerr << "last picture: " << work_.string() << "-last.ppm\n";
        }
    }
    // With an error code, remove_all reports a failed removal without throwing, so leftovers do
    // not fail the test.
    std::error_code error;
    std::filesystem::remove_all(work_, error);
}

Launch EndToEndTest::ProgramLaunch(std::vector<std::string> set, std::vector<std::string> unset) {
    const char* program = std::getenv("PROGRAM");
    if (program == nullptr) {
        throw DriverError("PROGRAM must name the htmlmemo executable");
    }
    Launch launch;
    launch.program = program;
    launch.set = std::move(set);
    launch.unset = std::move(unset);
    // The same path that ComTrace reads.
    launch.set.push_back("COM_TRACE_FILE=" + (work_ / "com-trace").string());
    return launch;
}

void EndToEndTest::Start(std::vector<std::string> set, std::vector<std::string> unset) {
    driver_.Start(ProgramLaunch(std::move(set), std::move(unset)), work_ / "program.log");
}

Launch EndToEndTest::WithFolders(Launch launch, const std::filesystem::path& root, Folders folders) {
    std::filesystem::create_directories(root / "home");
    std::filesystem::create_directories(root / "tmp");
    // Taken out first, so that the tester's own folders don't reach the program. With
    // Folders::Named the four names then stand in both lists, and the result relies on `set` being
    // applied after `unset`.
    for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_RUNTIME_DIR"}) {
        launch.unset.push_back(name);
    }
    launch.set.push_back("HOME=" + (root / "home").string());
    launch.set.push_back("TMPDIR=" + (root / "tmp").string());
    if (folders == Folders::Named) {
        std::filesystem::create_directory(root / "runtime");
        std::filesystem::permissions(root / "runtime", std::filesystem::perms::owner_all);
        launch.set.push_back("XDG_RUNTIME_DIR=" + (root / "runtime").string());
        // The cache, data and config folders are only named here, not made; the runtime folder
        // above is made, open to its owner alone.
        launch.set.push_back("XDG_CACHE_HOME=" + (root / "home/cache").string());
        launch.set.push_back("XDG_DATA_HOME=" + (root / "home/data").string());
        launch.set.push_back("XDG_CONFIG_HOME=" + (root / "home/config").string());
    }
    return launch;
}

WindowId EndToEndTest::MainWindow() {
    const std::optional<WindowId> window = driver_.WaitForWindow(Layout().caption);
    if (!window) {
        // WaitForWindow gives nothing both on a timeout and when the program ended early; this
        // tells the two apart. Running also records the exit code, so the wait below returns at
        // once.
        if (driver_.Running()) {
            throw DriverError("no window titled " + Layout().caption);
        }
        // How it ended, and what it said: seen once under Wine on a loaded machine, without
        // either.
        const std::optional<int> status = driver_.WaitExit(5s);
        throw DriverError("the program ended before showing its window, with exit code " +
                          (status ? std::to_string(*status) : std::string("unknown")) +
                          "; it wrote:\n" + ProgramOutput());
    }
    return *window;
}

bool EndToEndTest::UntilPageShows(WindowId window, const std::function<void()>& press) {
    // A minute in all, as a user would press on: the first navigation is usually done within
    // a second, so the next press comes after one and a half.
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Pressed anew on each attempt, so `press` must bear being repeated.
        press();
        if (Within(1500ms, [&] {
                lastPicture_ = driver_.PictureOf(window);
                return ClockPageDrawn(lastPicture_);
            })) {
            return true;
        }
    }
    return false;
}

void EndToEndTest::ClickButton(WindowId window) {
    const Rect& button = Layout().button;
    driver_.Click(window, StoredLayout::MiddleX(button), StoredLayout::MiddleY(button));
}

void EndToEndTest::ClickMemo(WindowId window) {
    const Rect& memo = Layout().memo;
    driver_.Click(window, StoredLayout::MiddleX(memo), StoredLayout::MiddleY(memo));
}

void EndToEndTest::ClickInPane(WindowId window, int x, int y, int button) {
    driver_.Click(window, Layout().pane.x + x, Layout().pane.y + y, button);
}

// Answers the share measured last, whether or not it passed `minimum`, so the caller still has to
// compare. Within looks before it checks the time, so even a zero timeout measures once.
double EndToEndTest::PaneColourShare(WindowId window, std::uint32_t colour, double minimum,
                                     Seconds timeout) {
    double share = 0;
    Within(timeout, [&] {
        lastPicture_ = driver_.PictureOf(window);
        share = lastPicture_.Region(Layout().pane).ColourShare(colour);
        return share > minimum;
    });
    return share;
}

int EndToEndTest::CloseAndWait(WindowId window) {
    driver_.Close(window);
    return ExitCode();
}

// -1 stands for a program still running at the timeout, and also for one that Driver::Kill had to
// end by force.
int EndToEndTest::ExitCode(Seconds timeout) { return driver_.WaitExit(timeout).value_or(-1); }

std::vector<std::string> EndToEndTest::ComTrace() const {
    std::ifstream file(work_ / "com-trace");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        lines.push_back(line);
    }
    return lines;
}

std::string EndToEndTest::ProgramOutput() const {
    std::ifstream file(work_ / "program.log");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The whole line must be equal: "ready" is not found in "ready now".
bool EndToEndTest::Logged(const std::string& line) const {
    std::istringstream text(ProgramOutput());
    std::string each;
    while (std::getline(text, each)) {
        if (each == line) {
            return true;
        }
    }
    return false;
}

void EndToEndTest::Keep(const Picture& picture, const std::string& name) const {
    if (const char* folder = std::getenv("E2E_SCREENSHOTS")) {
        std::filesystem::create_directories(folder);
        picture.Save(std::filesystem::path(folder) / (name + ".ppm"));
    }
}

std::vector<std::filesystem::path> EndToEndTest::LeftInTmp(int pid) const {
    // The number must stand alone: for 123, "/tmp/a-123" and "/tmp/a-123.lock" match,
    // "/tmp/a-1234" and "/tmp/a-0123" don't. An entry directly inside "/tmp/a-123" matches as
    // well.
    const std::regex own(".*[^0-9]" + std::to_string(pid) + "([^0-9][^/]*)?");
    std::vector<std::filesystem::path> found;
    std::error_code error;
    // Other programs' files may go while the folder is looked through; that is no failure.
    for (auto entry = std::filesystem::recursive_directory_iterator(
             "/tmp", std::filesystem::directory_options::skip_permission_denied, error);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
        if (error) {
            break;
        }
        // Depth 0 is an entry of /tmp itself, so the walk looks one folder down and no further.
        if (entry.depth() >= 1) {
            entry.disable_recursion_pending();
        }
        if (std::regex_match(entry->path().string(), own)) {
            found.push_back(entry->path());
        }
    }
    return found;
}

void EndToEndTest::RegisterStandIn() {
    const char* library = std::getenv("STANDIN");
    if (library == nullptr) {
        throw DriverError("STANDIN must name the stand-in browser control");
    }
    driver_.RegisterServer(library);
}

std::vector<std::string> EndToEndTest::StandInSet() const {
    // The file that StandInLog reads, so these settings belong in the launch of a test that uses
    // WaitLog or CountLogged.
    return {"HTMLMEMO_STANDIN_LOG=" + (work_ / "calls.log").string(),
            "HTMLMEMO_STANDIN_OUTPUT=" + StandInOutput().string()};
}

std::vector<std::string> EndToEndTest::StandInLog() const {
    std::ifstream file(work_ / "calls.log");
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        // getline may leave the carriage return of a Windows line end, which would defeat a
        // pattern ending in "$".
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// Counts lines, not matches: the pattern may match anywhere in a line, and a line matching twice
// counts once.
std::size_t EndToEndTest::CountLogged(const std::string& pattern) const {
    const std::regex wanted(pattern);
    const std::vector<std::string> lines = StandInLog();
    return static_cast<std::size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return std::regex_search(line, wanted);
    }));
}

void EndToEndTest::WaitLog(const std::string& pattern, std::size_t count, const std::string& what) {
    bool ended = false;
    if (!Within(30s, [&] {
            // Looked at before the program's state, so one that logged enough and then ended still
            // passes. Within is true for an ended program too, hence the separate flag.
            if (CountLogged(pattern) >= count) {
                return true;
            }
            ended = !driver_.Running();
            return ended;
        }) ||
        ended) {
        const std::vector<std::string> lines = StandInLog();
        std::string last;
        // Starts at the fifth line from the end: 12 lines give 7 to 11. With five or fewer it
        // starts at 0, as the unsigned subtraction would wrap round.
        for (std::size_t at = lines.size() > 5 ? lines.size() - 5 : 0; at < lines.size(); ++at) {
            last += "\n  " + lines[at];
        }
        throw DriverError(what + (ended ? ": the program ended" : "") + last);
    }
}

} // namespace EndToEnd
