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
    // The show state a launcher passes, as it writes it: on X the text of
    // DESKTOP_STARTUP_SHOWWINDOW, on Windows the number in STARTUPINFO; nothing: none passed.
    std::optional<std::string> showState;
    // COM classes, in registry form, that no server is registered for on this start: on X
    // through COM_UNREGISTERED_CLASSES, on Windows by removing their keys from the registry
    // of the test's own prefix.
    std::vector<std::string> unavailableClasses;
};

// The system the driver speaks to, for the rows that only one of them can show.
enum class System { X11, Win32 };

// A control of a window where the system keeps it as a window of its own (Windows does;
// GTK draws its controls inside one window, and there is none to list).
struct Control {
    WindowId id = 0;
    std::string className;
    Rect place; // in the window's client coordinates
    bool visible = false;
    bool focused = false; // it, or a window inside it, has its thread's focus
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
};

// What the system keeps of a top-level window beyond its frame: its client area on the
// screen, its styles, the window that owns it (0 for none) and whether it is shown.
struct WindowFacts {
    Rect client;
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    WindowId owner = 0;
    bool visible = false;
};

// What a program's windows answered a session's end: how many windows were asked, whether
// all agreed, and whether the program still ran once each had returned from being told: its
// windows' thread went on (a process whose thread has ended is given what is left of the
// time to end its other threads).
struct SessionEndAnswer {
    std::size_t windows = 0;
    bool agreed = false;
    bool stillRunning = false;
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
    // The top-level windows that `owner` owns, as the system records it (on X, those that
    // name it their transient-for window): a program's own boxes, which may carry no title.
    std::vector<WindowId> OwnedBy(WindowId owner);
    // Whether a pop-up menu of the program's class shows.
    bool PopupMenuShown(const std::string& windowClass);

    // Gives the window the focus and fails when it never gets it: keys go to the window that
    // has the focus, and on a busy machine the window manager may take a while to hand it over.
    void Activate(WindowId window);
    // A click of `button` (1 left, 3 right) at client coordinates of the window.
    void Click(WindowId window, int x, int y, int button = 1);
    // A key with its modifiers, written as "ctrl+End", "alt+F4", "Tab", "space".
    void Key(const std::string& keys);
    // Text typed key by key, as a user types it, in UTF-8; on X plain ASCII only.
    void Type(const std::string& text);
    // The window's client area, once it is shown (a window just found may not show yet).
    Picture PictureOf(WindowId window);
    // A polite close request, as a close box sends it.
    void Close(WindowId window);
    // Close on the window's task-bar button: on Windows it goes to the window that carries
    // the button, which may be another than the one shown; on X the task bar asks the window.
    void CloseFromTaskBar(WindowId window);
    // The text the clipboard holds, or nothing when it holds none.
    std::optional<std::string> Clipboard();
    // The text of a message box, its caption and each line, as a user copies it: on X by
    // Ctrl+C, as the box offers it, on Windows from the box's own controls.
    std::string MessageBoxText(WindowId box);

    System Which() const;
    // The window's controls (none on X), its facts, a control's text as the system's
    // message for it copies it, and an edit control's first line in view.
    std::vector<Control> ControlsOf(WindowId window);
    // The first control of the class; a failure of the test when there is none.
    Control ControlOf(WindowId window, const std::string& className);
    WindowFacts FactsOf(WindowId window);
    // The titles of the top-level windows a user sees, of every program.
    std::vector<std::string> ShownTitles();
    std::string TextOf(WindowId control);
    int FirstVisibleLine(WindowId edit);
    // Moves the window's frame to `frame`, as the window manager does for a user.
    void Move(WindowId window, const Rect& frame);
    // The icon of the program that made the window, the first in its resources, and the
    // first icon of an icon file, each at the system's icon size.
    Picture IconOf(WindowId window);
    Picture IconFile(const std::filesystem::path& file);
    // The system's text for an error code, without its period; nothing when it has none.
    std::optional<std::string> SystemText(std::uint32_t code);
    // The ANSI code page of the system's programs (on Windows; nothing on X, which has none).
    std::optional<unsigned> AnsiCodePage();
    // Ends the session for the program as the system does when the user logs off: each of
    // its top-level windows is asked whether the session may end and, when all agree, told
    // that it ends; as the system may, the process is ended at once after that (exit code
    // 99), so that a program that had not finished by then shows it.
    SessionEndAnswer EndSession();
    // Registers the COM server in `library` through its own registration entry, as regsvr32
    // does, or takes it out (which removes its classes' keys altogether).
    void RegisterServer(const std::filesystem::path& library, bool remove = false);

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
