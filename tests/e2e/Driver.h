// What the end-to-end tests ask of the system the built program runs on: start it, find its
// windows and read their places and states, press keys and click as a user does, take a
// picture of a window, close it as a user would, and wait for its exit code. Each public call
// checks its arguments and forwards to a small per-platform part (DriverParts.h), which
// translates and decides nothing; waiting, trying again and deadlines are decided here, once.
//
// A failure of the system itself (no display, a window that can't be looked at) throws
// DriverError, which fails the test: a tool's failure is never read as an answer.
#pragma once

#include "Picture.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace EndToEnd {

using namespace std::chrono_literals;
using Seconds = std::chrono::duration<double>;

struct DriverError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A window of the display, as the system names it.
using WindowId = std::uint64_t;

// A rectangle in pixels: a frame on the screen, or a region of a window's client area.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};
std::string Describe(const Rect& rect);

// How the window manager shows a window.
struct WindowState {
    bool viewable = false;  // mapped, with all its ancestors
    bool maximised = false; // both ways
    bool minimised = false; // iconic
    bool fullScreen = false;
    bool hidden = false; // the window manager's hidden state
};
std::string Describe(const WindowState& state);

// How the program is started: its path, the environment's changes, and, for the signal
// tests, a process group of its own and the signals it starts ignoring.
struct Launch {
    std::filesystem::path program;
    std::vector<std::string> set;   // NAME=value
    std::vector<std::string> unset; // NAME
    bool ownProcessGroup = false;
    std::vector<int> ignoredSignals;
};

// Which processes a signal goes to: the program alone, as `kill` or a session's end sends it,
// or its whole process group, as a terminal does.
enum class SignalTarget { Program, Group };

// The per-platform part behind a driver (DriverParts.h).
struct DriverParts;
struct DriverPartsDeleter {
    void operator()(DriverParts* parts) const;
};

class Driver {
public:
    // On `display`, or where the environment points when it is empty.
    explicit Driver(const std::string& display = {});
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // The program, its standard output and error going to `log`.
    void Start(const Launch& launch, const std::filesystem::path& log);
    int Pid() const;
    bool Running();
    // Its exit code once it has ended (128 + the signal for one a signal ended), or nothing
    // when it still runs after `timeout`, after saying on standard error what it is doing.
    std::optional<int> WaitExit(Seconds timeout = 30s);
    // Ends a program still running at the end of a test, as a session's end asks it to, and
    // waits for it; one that does not end is killed.
    void Kill();
    void Signal(int signal, SignalTarget target);
    // Kills the program's descendant processes named `name`, as a crash would end them;
    // answers how many.
    int KillDescendants(const std::string& name);
    // The signals the program has set a handler for, as a mask of 1 << (signal - 1); only
    // where the system tells (nothing elsewhere).
    std::optional<std::uint64_t> CaughtSignals() const;

    // The window titled exactly `title`, of any program, once there is one; nothing after
    // `timeout`, or at once when the program has ended before showing it.
    std::optional<WindowId> WaitForWindow(const std::string& title, Seconds timeout = 30s);
    std::optional<WindowId> WindowTitled(const std::string& title);
    // The window's frame on the screen, as the window manager placed it.
    Rect FrameOf(WindowId window);
    WindowState StateOf(WindowId window);
    std::optional<int> ProcessOf(WindowId window);
    std::string ClassOf(WindowId window);
    bool Exists(WindowId window);
    // Whether a pop-up menu of the program's class shows.
    bool PopupMenuShown(const std::string& windowClass);

    // Gives the window the focus and fails when it never gets it: keys go to the window that
    // has the focus, and on a busy machine the window manager may take a while to hand it over.
    void Activate(WindowId window);
    // A click of `button` (1 left, 3 right) at client coordinates of the window.
    void Click(WindowId window, int x, int y, int button = 1);
    // A key with its modifiers, written as "ctrl+End", "alt+F4", "Tab", "space".
    void Key(const std::string& keys);
    // Text typed key by key, as a user types it; plain ASCII.
    void Type(const std::string& text);
    // The window's client area, once it is shown (a window just found may not show yet).
    Picture PictureOf(WindowId window);
    // A polite close request, as a task bar or a close box sends it.
    void Close(WindowId window);
    // The text the clipboard holds, or nothing when it holds none.
    std::optional<std::string> Clipboard();

private:
    std::unique_ptr<DriverParts, DriverPartsDeleter> parts_;
    int pid_ = 0;
    std::optional<int> exitCode_;
};

// Looks every tenth of a second until `condition` holds; false when it still fails after
// `timeout`.
bool Within(Seconds timeout, const std::function<bool()>& condition);
// Waits until `condition` holds five times in a row, a tenth of a second apart: a window
// manager may map a window before it applies the state the window asked for, so one success
// alone may not last.
bool Holds(Seconds timeout, const std::function<bool()>& condition);

} // namespace EndToEnd
