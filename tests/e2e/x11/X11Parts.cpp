// The driver on an X display: the X protocol directly, the test extension for input, window
// properties for places and states (as the window manager sets them, after the desktop's
// conventions), and posix_spawn for the program.
#include "../DriverParts.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The driver's own environment, which StartPart copies and edits for the program; POSIX leaves its
// declaration to the user.
extern char** environ;

namespace EndToEnd {

// One connection to the display and what is looked up through it. OpenParts fills it, and the
// functions below take it by reference, so it must outlive their calls.
struct DriverParts {
    Display* display = nullptr;
    ::Window root = 0;
    // Atoms by name, kept because asking for one is a round trip to the server and an atom keeps
    // its value while the server runs.
    std::map<std::string, Atom> atoms;

    Atom AtomOf(const std::string& name) {
        auto found = atoms.find(name);
        if (found == atoms.end()) {
            // False has the server create the atom if nobody has used the name yet, so a name the
            // window manager doesn't know still gives an atom, and the property is then simply
            // found absent.
            found = atoms.emplace(name, XInternAtom(display, name.c_str(), False)).first;
        }
        return found->second;
    }
};

// The display is null when OpenParts throws after a failed XOpenDisplay, and XCloseDisplay can't
// take null, hence the test. The windows and atoms need no release of their own here.
void DriverPartsDeleter::operator()(DriverParts* parts) const {
    if (parts->display != nullptr) {
        XCloseDisplay(parts->display);
    }
    delete parts;
}

namespace {

// The last error the server answered, since the last ErrorTrap began. Windows go away while
// they are looked at (a menu closing, the program ending); such a request fails with BadWindow
// and is answered as "no such window" by the caller.
int lastError = 0;

// Stands in for Xlib's default handler, which prints the error and ends the process. It only notes
// the code; Xlib ignores the returned value.
int RecordError(Display*, XErrorEvent* event) {
    lastError = event->error_code;
    return 0;
}

// Brackets a few requests to learn whether one failed. Errors arrive asynchronously, so both ends
// wait for the server with XSync. All traps share lastError: one begun inside another clears what
// the outer one had seen, so finish with a trap before calling a function that starts its own.
struct ErrorTrap {
    Display* display;
    explicit ErrorTrap(Display* d) : display(d) {
        // Brings in the errors of earlier requests before the code is cleared; otherwise a late
        // one would be blamed on this trap.
        XSync(display, False);
        lastError = 0;
    }
    // Whether a request since the trap began failed.
    bool Failed() {
        XSync(display, False);
        return lastError != 0;
    }
};

// A property's items, of 8, 16 or 32 bits (32-bit ones arrive as longs).
struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;
    std::vector<unsigned long> longs;
};

// Reads a whole property of whatever type. Nothing is returned if the window is gone or lacks the
// property; a property that exists but is empty comes back with empty lists. Items of 16 bits fill
// neither list, so a caller that needs those has to add them.
std::optional<Property> ReadProperty(DriverParts& parts, ::Window window, Atom name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    ErrorTrap trap(parts.display);
    // The length is counted in 32-bit units, so 1 << 20 asks for up to 4 MiB in one call. False
    // leaves the property in place after the read.
    const int status = XGetWindowProperty(parts.display, window, name, 0, 1 << 20, False,
                                          AnyPropertyType, &type, &format, &count, &after, &data);
    // A missing property is no error to X: the call succeeds with type None, so the type has to be
    // tested as well.
    if (trap.Failed() || status != Success || type == None) {
        if (data != nullptr) {
            XFree(data);
        }
        return std::nullopt;
    }
    Property property{type, format, {}, {}};
    if (format == 8) {
        property.bytes.assign(data, data + count);
    } else if (format == 32) {
        // Xlib hands out 32-bit items as an array of C longs, 8 bytes apiece on a 64-bit system,
        // so reading them as 32-bit integers would give wrong items. The count is of items, not
        // bytes.
        const auto* longs = reinterpret_cast<const unsigned long*>(data);
        property.longs.assign(longs, longs + count);
    }
    XFree(data);
    return property;
}

// Prefers the UTF-8 title of the desktop's conventions and falls back to the older WM_NAME, whose
// bytes are passed on without conversion. Nothing means the window has neither or is gone.
std::optional<std::string> TitleOf(DriverParts& parts, ::Window window) {
    if (auto name = ReadProperty(parts, window, parts.AtomOf("_NET_WM_NAME"))) {
        return std::string(name->bytes.begin(), name->bytes.end());
    }
    if (auto name = ReadProperty(parts, window, XA_WM_NAME)) {
        return std::string(name->bytes.begin(), name->bytes.end());
    }
    return std::nullopt;
}

// Direct children from the bottom of the stack to the top, copied so that Xlib's list can be freed
// here. A window that has gone gives an empty list, which lets Walk carry on past it.
std::vector<::Window> ChildrenOf(DriverParts& parts, ::Window window) {
    ::Window root = 0;
    ::Window parent = 0;
    ::Window* children = nullptr;
    unsigned int count = 0;
    ErrorTrap trap(parts.display);
    const Status status = XQueryTree(parts.display, window, &root, &parent, &children, &count);
    std::vector<::Window> list;
    if (status != 0 && !trap.Failed() && children != nullptr) {
        list.assign(children, children + count);
    }
    if (children != nullptr) {
        XFree(children);
    }
    return list;
}

// Every window of the display, the root's descendants in stacking order.
void Walk(DriverParts& parts, ::Window window, std::vector<::Window>& into) {
    // A parent goes into the list before its descendants. The tree can change between requests, so
    // a listed window may no longer exist when the caller looks at it, and the readers above
    // answer that with nothing rather than an exception.
    for (const ::Window child : ChildrenOf(parts, window)) {
        into.push_back(child);
        Walk(parts, child, into);
    }
}

// Nothing if the window is gone, which ExistsPart turns into its answer. RequireAttributes is for
// callers that can't go on without the window and throws instead.
std::optional<XWindowAttributes> AttributesOf(DriverParts& parts, ::Window window) {
    XWindowAttributes attributes{};
    ErrorTrap trap(parts.display);
    const Status status = XGetWindowAttributes(parts.display, window, &attributes);
    if (status == 0 || trap.Failed()) {
        return std::nullopt;
    }
    return attributes;
}

XWindowAttributes RequireAttributes(DriverParts& parts, ::Window window) {
    auto attributes = AttributesOf(parts, window);
    if (!attributes) {
        throw DriverError("window " + std::to_string(window) + " can't be looked at");
    }
    return *attributes;
}

// The window's client coordinates on the screen.
std::pair<int, int> ToScreen(DriverParts& parts, ::Window window, int x, int y) {
    int screenX = 0;
    int screenY = 0;
    ::Window child = 0;
    ErrorTrap trap(parts.display);
    // A window manager usually puts the window inside a frame of its own, so the position in the
    // window's attributes is relative to that frame. Translating to the root gives the true place
    // on the screen.
    XTranslateCoordinates(parts.display, window, parts.root, x, y, &screenX, &screenY, &child);
    if (trap.Failed()) {
        throw DriverError("window " + std::to_string(window) + " has no place on the screen");
    }
    return {screenX, screenY};
}

// Sends a request to the window manager, which listens on the root window; the window meant is
// named inside the event. The event has room for five longs, so data may hold no more; items left
// out stay zero. It returns once the request is sent, before the window manager has acted, so
// callers must wait for the effect.
void SendToRoot(DriverParts& parts, ::Window window, const std::string& message,
                std::initializer_list<long> data) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = parts.AtomOf(message);
    event.xclient.format = 32;
    int i = 0;
    for (const long item : data) {
        event.xclient.data.l[i++] = item;
    }
    // These two masks are what the conventions prescribe for such requests: the window manager
    // selects them on the root, and with another mask the event would not reach it.
    XSendEvent(parts.display, parts.root, False, SubstructureRedirectMask | SubstructureNotifyMask,
               &event);
    XFlush(parts.display);
}

KeyCode KeyCodeOf(DriverParts& parts, KeySym symbol, const std::string& name) {
    // Zero means that the current keyboard layout has no key for the symbol; sent on as a key
    // code, it would press nothing meaningful.
    const KeyCode code = XKeysymToKeycode(parts.display, symbol);
    if (code == 0) {
        throw DriverError("no key on the keyboard gives '" + name + "'");
    }
    return code;
}

// Maps the short modifier names to X's key names, taking the left key of the pair. Other names
// pass unchanged and so must already be X key names, such as "Return" or "F4", with their
// capitals.
std::string ModifierKey(const std::string& name) {
    if (name == "ctrl") {
        return "Control_L";
    }
    if (name == "alt") {
        return "Alt_L";
    }
    if (name == "shift") {
        return "Shift_L";
    }
    return name;
}

// A key with modifiers: each press and release is its own step, a moment apart: a
// modifier pressed in the same instant as its key was seen not to reach the toolkit.
void Step(DriverParts& parts, KeyCode code, bool press) {
    XTestFakeKeyEvent(parts.display, code, press ? True : False, CurrentTime);
    XSync(parts.display, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

void PressKeys(DriverParts& parts, const std::vector<KeyCode>& codes) {
    // A lone key has no modifier to wait for, so its press and release go out together without the
    // pauses of Step.
    if (codes.size() == 1) {
        XTestFakeKeyEvent(parts.display, codes.front(), True, CurrentTime);
        XTestFakeKeyEvent(parts.display, codes.front(), False, CurrentTime);
        XSync(parts.display, False);
        return;
    }
    for (const KeyCode code : codes) {
        Step(parts, code, true);
    }
    // Released in the reverse order, so modifiers stay down until the key is up: ctrl and c become
    // ctrl down, c down, c up, ctrl up.
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        Step(parts, *code, false);
    }
}

// One number for both ways to end, as shells give it: an exit with 3 is 3, an end by SIGTERM (15)
// is 128 + 15 = 143. The status must be of a process that has ended.
int ExitCodeOf(int status) {
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return 128 + WTERMSIG(status);
}

} // namespace

std::unique_ptr<DriverParts, DriverPartsDeleter> OpenParts(const std::string& display) {
    // The handler holds for the whole process, not for one display. It has to be in place before
    // the first trapped request, or a window that vanishes would end the driver.
    XSetErrorHandler(RecordError);
    // Owned from the start, so that the exceptions below close the display and free the parts
    // through DriverPartsDeleter.
    std::unique_ptr<DriverParts, DriverPartsDeleter> parts(new DriverParts);
    parts->display = XOpenDisplay(display.empty() ? nullptr : display.c_str());
    if (parts->display == nullptr) {
        throw DriverError("no X display " + (display.empty() ? "(DISPLAY)" : display));
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    // ClickPart and PressKeys rest on this extension, so a display without it is refused here
    // rather than at the first input.
    if (!XTestQueryExtension(parts->display, &event, &error, &major, &minor)) {
        throw DriverError("the X display has no test extension (XTEST) for input");
    }
    parts->root = DefaultRootWindow(parts->display);
    return parts;
}

// Starts the program without arguments and returns its process id at once, not waiting for a
// window. The process is the driver's child, so its end must be collected with ExitCodePart or
// KillPart.
int StartPart(DriverParts&, const Launch& launch, const std::filesystem::path& log) {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        // Split at the first '=', since a value may hold more of them: "A=b=c" gives the name A
        // and the value "b=c".
        environment[text.substr(0, equals)] = equals == std::string::npos ? "" : text.substr(equals + 1);
    }
    for (const std::string& name : launch.unset) {
        environment.erase(name);
    }
    // Applied after the removals, so a name that is in both unset and set ends up set.
    for (const std::string& assignment : launch.set) {
        const auto equals = assignment.find('=');
        environment[assignment.substr(0, equals)] = assignment.substr(equals + 1);
    }
    // A launcher passes its show state in the environment of the desktop's start-up
    // notification.
    if (launch.showState) {
        environment["DESKTOP_STARTUP_SHOWWINDOW"] = *launch.showState;
    } else {
        // Otherwise a value the driver itself inherited would reach the program as if the test had
        // asked for it.
        environment.erase("DESKTOP_STARTUP_SHOWWINDOW");
    }
    if (!launch.unavailableClasses.empty()) {
        std::string classes;
        for (const std::string& name : launch.unavailableClasses) {
            // The comma goes before each name but the first, so the names a and b give "a,b".
            classes += (classes.empty() ? "" : ",") + name;
        }
        environment["COM_UNREGISTERED_CLASSES"] = classes;
    }
    std::vector<std::string> texts;
    for (const auto& [name, value] : environment) {
        texts.push_back(name + "=" + value);
    }
    std::vector<char*> envp;
    // envp points into these strings, so texts must neither grow nor go away until posix_spawn has
    // returned. The null pointer added after the loop marks the end of the list.
    for (std::string& text : texts) {
        envp.push_back(text.data());
    }
    envp.push_back(nullptr);
    std::string path = launch.program.string();
    char* argv[] = {path.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The log is emptied at each start, so it holds the output of one run. The actions run in the
    // child in the order they are added: output must be opened before error is made a copy of it,
    // or errors would go to the driver's own output.
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The program starts as a terminal starts a job: no signal blocked, the signals that ask a
    // process to end at their default actions, but for those it is to start ignoring, which an
    // ignored signal keeps across the program's start (as nohup ignores SIGHUP).
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (const int signal : {SIGINT, SIGHUP, SIGTERM, SIGQUIT}) {
        if (std::find(launch.ignoredSignals.begin(), launch.ignoredSignals.end(), signal) ==
            launch.ignoredSignals.end()) {
            // Signals the program is to ignore stay out of this set, because resetting them to
            // default in the child would undo the ignoring set up below.
            sigaddset(&defaults, signal);
        }
    }
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (launch.ownProcessGroup) {
        // A new session also makes the program the leader of a new process group whose id is its
        // process id. SignalPart needs that to reach the group through the pid, and a signal to
        // the group then doesn't hit the driver.
        flags |= POSIX_SPAWN_SETSID;
    }
    posix_spawnattr_setflags(&attributes, flags);
    std::vector<std::pair<int, struct sigaction>> kept;
    // posix_spawn can reset signals to default but not set them ignored, so the driver ignores
    // them itself for the moment of the start and the child inherits that. The old actions are
    // kept to be put back.
    for (const int signal : launch.ignoredSignals) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        struct sigaction before {};
        sigaction(signal, &ignore, &before);
        kept.emplace_back(signal, before);
    }
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), &actions, &attributes, argv, envp.data());
    // Put back before the error is looked at, so that a failed start doesn't leave the driver
    // ignoring these signals.
    for (const auto& [signal, before] : kept) {
        sigaction(signal, &before, nullptr);
    }
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself instead of setting errno.
    if (error != 0) {
        throw DriverError("could not start " + path + ": " + std::strerror(error));
    }
    return pid;
}

// Asks without waiting; nothing means the program still runs. A call that returns a code also
// collects the process, so the caller must keep the code: asking again finds no such child and
// throws.
std::optional<int> ExitCodePart(DriverParts&, int pid) {
    int status = 0;
    const pid_t answer = waitpid(pid, &status, WNOHANG);
    if (answer == 0) {
        return std::nullopt;
    }
    if (answer < 0) {
        throw DriverError(std::string("waitpid: ") + std::strerror(errno));
    }
    return ExitCodeOf(status);
}

void SignalPart(int pid, int signal, SignalTarget target) {
    // A negative id addresses the process group of that number, which exists when the program was
    // started with ownProcessGroup.
    if (kill(target == SignalTarget::Group ? -pid : pid, signal) != 0) {
        throw DriverError(std::string("kill: ") + std::strerror(errno));
    }
}

// SIGKILL can't be caught, so the wait that follows is for the kernel to end the process. It
// collects the child, which would otherwise stay as a zombie, and the results are ignored, so a
// process already collected is no error here.
void KillPart(DriverParts&, int pid) {
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
}

// The signals the program has handlers for, as the kernel's hexadecimal mask: signal n is bit n -
// 1, so a handler for SIGTERM (15) alone reads 4000. Nothing is returned if the process is gone.
std::optional<std::uint64_t> CaughtSignalsPart(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("SigCgt:", 0) == 0) {
            return std::stoull(line.substr(7), nullptr, 16);
        }
    }
    return std::nullopt;
}

// Takes one snapshot of the processes, then kills those of the given name that have pid among
// their ancestors, and returns how many signals were sent. It doesn't wait for them to end. The
// kernel keeps only the first 15 characters of a program's name, so a longer name must be given
// cut.
int KillDescendantsPart(int pid, const std::string& name) {
    // Each process's name and parent, from which a descendant is found through its parents:
    // the engine's web processes run under the sandbox's own processes, below the program's
    // children.
    std::map<int, std::pair<std::string, int>> processes;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string number = entry.path().filename().string();
        if (number.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::string stat;
        // A process may end between the listing and this read; the line is then empty and the
        // entry is skipped below.
        std::getline(std::ifstream(entry.path() / "stat"), stat);
        const auto open = stat.find('(');
        // The name stands in parentheses and may hold some itself, so the last one closes it: "7
        // (a) b) S 3" is the name "a) b", state S, parent 3.
        const auto closing = stat.rfind(')');
        if (open == std::string::npos || closing == std::string::npos) {
            continue;
        }
        std::istringstream rest(stat.substr(closing + 2));
        char state = 0;
        int parent = 0;
        rest >> state >> parent;
        processes[std::stoi(number)] = {stat.substr(open + 1, closing - open - 1), parent};
    }
    int killed = 0;
    for (const auto& [process, about] : processes) {
        if (about.first != name) {
            continue;
        }
        // Climbs from parent to parent until it meets pid. It gives up at process 1, or at a
        // parent that is not in the snapshot, which counts as 0.
        for (int ancestor = about.second; ancestor > 1;) {
            if (ancestor == pid) {
                killed += kill(process, SIGKILL) == 0 ? 1 : 0;
                break;
            }
            const auto found = processes.find(ancestor);
            ancestor = found == processes.end() ? 0 : found->second.second;
        }
    }
    return killed;
}

// Text for a failure message. The wait names the kernel function a thread sleeps in, where the
// system lets it be read. The listing takes an error code, so a process that has gone leaves just
// the heading.
std::string DescribeStuckPart(DriverParts&, int pid) {
    std::ostringstream text;
    text << "--- threads of " << pid << ": name, state, kernel wait ---\n";
    std::error_code error;
    for (const auto& task :
         std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::string name;
        std::string wait;
        std::string stat;
        std::getline(std::ifstream(task.path() / "comm"), name);
        std::getline(std::ifstream(task.path() / "wchan"), wait);
        std::getline(std::ifstream(task.path() / "stat"), stat);
        const auto closing = stat.rfind(')');
        const char state = closing != std::string::npos && closing + 2 < stat.size()
                               ? stat[closing + 2] : '?';
        text << name << " " << state << " " << wait << "\n";
    }
    return text.str();
}

// The first window whose title is exactly this one, in Walk's order. A window without a title
// doesn't match even an empty title, since nothing differs from an empty string.
std::optional<WindowId> WindowTitledPart(DriverParts& parts, const std::string& title) {
    std::vector<::Window> windows;
    Walk(parts, parts.root, windows);
    for (const ::Window window : windows) {
        if (TitleOf(parts, window) == title) {
            return window;
        }
    }
    return std::nullopt;
}

// The outer frame: the client area widened by the borders the window manager reports in the order
// left, right, top, bottom. A client of 800 x 600 at (105, 130) with extents 5, 5, 30, 5 gives
// (100, 100) and 810 x 635. Without the property the frame is the client area.
Rect FrameOfPart(DriverParts& parts, WindowId window) {
    const XWindowAttributes attributes = RequireAttributes(parts, window);
    const auto [x, y] = ToScreen(parts, window, 0, 0);
    unsigned long left = 0, right = 0, top = 0, bottom = 0;
    if (auto extents = ReadProperty(parts, window, parts.AtomOf("_NET_FRAME_EXTENTS"));
        extents && extents->longs.size() == 4) {
        left = extents->longs[0];
        right = extents->longs[1];
        top = extents->longs[2];
        bottom = extents->longs[3];
    }
    return {x - static_cast<int>(left), y - static_cast<int>(top),
            attributes.width + static_cast<int>(left + right),
            attributes.height + static_cast<int>(top + bottom)};
}

// Joins three sources: the server's map state, the desktop's list of states, and the window
// manager's WM_STATE. A window that is gone throws nothing; it comes back as not viewable and
// hidden.
WindowState StateOfPart(DriverParts& parts, WindowId window) {
    WindowState state;
    const auto attributes = AttributesOf(parts, window);
    state.viewable = attributes && attributes->map_state == IsViewable;
    bool vertical = false;
    bool horizontal = false;
    if (auto net = ReadProperty(parts, window, parts.AtomOf("_NET_WM_STATE"))) {
        for (const unsigned long atom : net->longs) {
            vertical |= atom == parts.AtomOf("_NET_WM_STATE_MAXIMIZED_VERT");
            horizontal |= atom == parts.AtomOf("_NET_WM_STATE_MAXIMIZED_HORZ");
            state.hidden |= atom == parts.AtomOf("_NET_WM_STATE_HIDDEN");
            state.fullScreen |= atom == parts.AtomOf("_NET_WM_STATE_FULLSCREEN");
        }
    }
    // The conventions keep the two directions apart; a window stretched in one of them alone
    // doesn't count as maximised.
    state.maximised = vertical && horizontal;
    if (auto wm = ReadProperty(parts, window, parts.AtomOf("WM_STATE")); wm && !wm->longs.empty()) {
        state.minimised = wm->longs[0] == IconicState;
        // A window the window manager does not show as normal is not at its place either.
        state.hidden |= wm->longs[0] != NormalState && wm->longs[0] != IconicState;
    } else {
        // Without WM_STATE the window manager doesn't manage the window. Menus that bypass it are
        // in this case even while on the screen, so for them viewable is the flag to ask, as
        // PopupMenuShownPart does.
        state.hidden = true;
    }
    return state;
}

// The program writes this property on its own windows, so the number is what it claims and may be
// absent.
std::optional<int> ProcessOfPart(DriverParts& parts, WindowId window) {
    if (auto pid = ReadProperty(parts, window, parts.AtomOf("_NET_WM_PID")); pid && !pid->longs.empty()) {
        return static_cast<int>(pid->longs[0]);
    }
    return std::nullopt;
}

std::string ClassOfPart(DriverParts& parts, WindowId window) {
    // WM_CLASS holds the instance's name and the class's, each ended by a zero.
    if (auto names = ReadProperty(parts, window, XA_WM_CLASS)) {
        const std::string text(names->bytes.begin(), names->bytes.end());
        const auto end = text.find('\0');
        return end == std::string::npos ? text : text.substr(0, end);
    }
    return {};
}

bool ExistsPart(DriverParts& parts, WindowId window) { return AttributesOf(parts, window).has_value(); }

// Ownership on X is the transient-for hint, which dialogs set to their main window. Windows are
// searched at every depth, because a window manager's frames move them away from the root.
std::vector<WindowId> OwnedByPart(DriverParts& parts, WindowId owner) {
    std::vector<::Window> windows;
    Walk(parts, parts.root, windows);
    std::vector<WindowId> owned;
    for (const ::Window window : windows) {
        ::Window transientFor = None;
        ErrorTrap trap(parts.display);
        if (XGetTransientForHint(parts.display, window, &transientFor) != 0 && !trap.Failed() &&
            transientFor == owner) {
            owned.push_back(window);
        }
    }
    return owned;
}

// The class is compared with the instance name ClassOfPart returns. Toolkits may keep a closed
// menu's window unmapped for later use, so it must be viewable too, not merely exist.
bool PopupMenuShownPart(DriverParts& parts, const std::string& windowClass) {
    std::vector<::Window> windows;
    Walk(parts, parts.root, windows);
    for (const ::Window window : windows) {
        if (ClassOfPart(parts, window) != windowClass || !StateOfPart(parts, window).viewable) {
            continue;
        }
        if (auto type = ReadProperty(parts, window, parts.AtomOf("_NET_WM_WINDOW_TYPE"))) {
            for (const unsigned long atom : type->longs) {
                if (atom == parts.AtomOf("_NET_WM_WINDOW_TYPE_POPUP_MENU")) {
                    return true;
                }
            }
        }
    }
    return false;
}

void ActivatePart(DriverParts& parts, WindowId window) {
    // Source 2: a pager's request, which the window manager grants, as it does a click's.
    SendToRoot(parts, window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

// Reads what the window manager last wrote on the root, so after ActivatePart it can stay false
// for a while and is meant to be asked repeatedly.
bool IsActivePart(DriverParts& parts, WindowId window) {
    auto active = ReadProperty(parts, parts.root, parts.AtomOf("_NET_ACTIVE_WINDOW"));
    return active && !active->longs.empty() && active->longs[0] == window;
}

// The coordinates are the window's own client coordinates. The click goes to whatever lies on top
// at that point of the screen, so a covered window doesn't get it.
void ClickPart(DriverParts& parts, WindowId window, int x, int y, int button) {
    const auto [screenX, screenY] = ToScreen(parts, window, x, y);
    // The -1 means the screen the pointer is on. The sync after it has the server move the pointer
    // before the button goes down.
    XTestFakeMotionEvent(parts.display, -1, screenX, screenY, CurrentTime);
    XSync(parts.display, False);
    XTestFakeButtonEvent(parts.display, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(parts.display, static_cast<unsigned>(button), False, CurrentTime);
    XSync(parts.display, False);
}

// Names are given in the order of pressing, modifiers first. They are all looked up before the
// first press, so an unknown name throws without leaving a modifier held down. The keys go to the
// window with the input focus.
void KeysPart(DriverParts& parts, const std::vector<std::string>& names) {
    std::vector<KeyCode> codes;
    for (const std::string& name : names) {
        const std::string key = ModifierKey(name);
        const KeySym symbol = XStringToKeysym(key.c_str());
        if (symbol == NoSymbol) {
            throw DriverError("no key is named '" + name + "'");
        }
        codes.push_back(KeyCodeOf(parts, symbol, name));
    }
    PressKeys(parts, codes);
}

void TypePart(DriverParts& parts, char32_t wide) {
    if (wide >= 0x80) {
        throw DriverError("only ASCII is typed on X");
    }
    const char character = static_cast<char>(wide);
    KeySym symbol = static_cast<unsigned char>(character);
    if (character == '\n') {
        symbol = XK_Return;
    } else if (character == '\t') {
        symbol = XK_Tab;
    } else if (character < 0x20 || character == 0x7f) {
        throw DriverError("no key types character " + std::to_string(character));
    }
    const std::string name(1, character);
    const KeyCode code = KeyCodeOf(parts, symbol, name);
    // Latin-1 key symbols are their characters; one that is the key's second level is
    // typed with Shift.
    std::vector<KeyCode> codes;
    // Compares the key's first two levels in its first layout group. For 'A' the first level is
    // 'a' and the second 'A', so Shift is pressed before it; for 'a' the first level fits and the
    // key goes alone.
    if (XkbKeycodeToKeysym(parts.display, code, 0, 0) != symbol) {
        if (XkbKeycodeToKeysym(parts.display, code, 0, 1) != symbol) {
            throw DriverError("the key for '" + name + "' needs more than Shift");
        }
        codes.push_back(KeyCodeOf(parts, XK_Shift_L, "Shift"));
    }
    codes.push_back(code);
    PressKeys(parts, codes);
}

// The client area as the server holds it, row by row from the top left. The server refuses the
// request for a window that isn't viewable, and that becomes the exception below.
Picture PicturePart(DriverParts& parts, WindowId window) {
    const XWindowAttributes attributes = RequireAttributes(parts, window);
    ErrorTrap trap(parts.display);
    XImage* image = XGetImage(parts.display, window, 0, 0, static_cast<unsigned>(attributes.width),
                              static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
    if (image == nullptr || trap.Failed()) {
        if (image != nullptr) {
            XDestroyImage(image);
        }
        throw DriverError("no picture of window " + std::to_string(window));
    }
    // Each channel as its mask places it, in 8 bits.
    const auto channel = [](unsigned long pixel, unsigned long mask) {
        // Moves the mask down to bit 0 and scales the value to 0..255. With the mask f800 the
        // shift is 11 and the mask becomes 31, so a value of 31 gives 255 and 16 gives 16 * 255 /
        // 31 = 131. An empty mask gives 0 instead of a division by zero.
        int shift = 0;
        while (mask != 0 && (mask & 1) == 0) {
            mask >>= 1;
            ++shift;
        }
        const unsigned long value = (pixel >> shift) & mask;
        return static_cast<std::uint32_t>(mask == 0 ? 0 : value * 255 / mask);
    };
    Picture picture{attributes.width, attributes.height, {}};
    picture.pixels.reserve(static_cast<std::size_t>(attributes.width) * attributes.height);
    for (int y = 0; y < attributes.height; ++y) {
        for (int x = 0; x < attributes.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            // Packed as 0xRRGGBB, whatever the order of the channels on this display.
            picture.pixels.push_back(channel(pixel, image->red_mask) << 16 |
                                     channel(pixel, image->green_mask) << 8 |
                                     channel(pixel, image->blue_mask));
        }
    }
    XDestroyImage(image);
    return picture;
}

void ClosePart(DriverParts& parts, WindowId window) {
    // As a pager asks: the window manager passes it on as WM_DELETE_WINDOW.
    SendToRoot(parts, window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

// X keeps no clipboard contents: the program that owns the selection is asked to write the text as
// a property on a window of ours. Nothing is returned if no answer comes in 5 seconds or the owner
// can't give text.
std::optional<std::string> ClipboardPart(DriverParts& parts) {
    const ::Window requestor =
        XCreateSimpleWindow(parts.display, parts.root, 0, 0, 1, 1, 0, 0, 0);
    const Atom target = parts.AtomOf("UTF8_STRING");
    const Atom into = parts.AtomOf("HTMLMEMO_TEST_CLIPBOARD");
    XConvertSelection(parts.display, parts.AtomOf("CLIPBOARD"), target, into, requestor,
                      CurrentTime);
    XFlush(parts.display);
    std::optional<std::string> text;
    bool answered = false;
    Within(5s, [&] {
        XEvent event;
        while (XCheckTypedWindowEvent(parts.display, requestor, SelectionNotify, &event)) {
            answered = true;
            // None here is the answer that there is no owner or that it can't convert to UTF-8.
            // That ends the wait as well, with text left empty of a value.
            if (event.xselection.property != None) {
                if (auto value = ReadProperty(parts, requestor, into)) {
                    text = std::string(value->bytes.begin(), value->bytes.end());
                }
            }
        }
        return answered;
    });
    XDestroyWindow(parts.display, requestor);
    XFlush(parts.display);
    return text;
}

void CloseFromTaskBarPart(DriverParts& parts, WindowId window) {
    // A task bar asks the window itself, as a close box does.
    ClosePart(parts, window);
}

// The window is not used: the keys go where the input focus is, so the box must be active. Its
// answer is fetched by MessageBoxTextPart.
void AskMessageBoxTextPart(DriverParts& parts, WindowId) {
    // The box copies its caption and text on Ctrl+C, as the system's message boxes do.
    KeysPart(parts, {"ctrl", "c"});
}

// Returns whatever the clipboard holds at this moment, so AskMessageBoxTextPart must come first
// and the box must have had time to copy.
std::optional<std::string> MessageBoxTextPart(DriverParts& parts, WindowId) {
    return ClipboardPart(parts);
}

System WhichPart() { return System::X11; }

std::vector<Control> ControlsOfPart(DriverParts&, WindowId) {
    // The toolkit draws its controls inside the window: there are none to list.
    return {};
}

WindowFacts FactsOfPart(DriverParts&, WindowId) {
    throw DriverError("an X window keeps no styles or owner of the program's");
}

std::vector<std::string> ShownTitlesPart(DriverParts&) {
    throw DriverError("the windows shown are listed on Windows only");
}

std::string TextOfPart(DriverParts&, WindowId) {
    throw DriverError("an X window has no controls whose text could be read");
}

int FirstVisibleLinePart(DriverParts&, WindowId) {
    throw DriverError("an X window has no edit control to ask");
}

void MovePart(DriverParts& parts, WindowId window, const Rect& frame) {
    // The first item packs the gravity in its low byte, bits 8 to 11 to say that x, y, width and
    // height are given, and the source 2, a pager, from bit 12 on. The window manager acts later
    // and may adjust the result.
    SendToRoot(parts, window, "_NET_MOVERESIZE_WINDOW",
               {StaticGravity | 1 << 8 | 1 << 9 | 1 << 10 | 1 << 11 | 2 << 12, frame.x, frame.y,
                frame.width, frame.height});
}

Picture IconOfPart(DriverParts&, WindowId) {
    throw DriverError("the window's icon is read on Windows only");
}

Picture IconFilePart(DriverParts&, const std::filesystem::path&) {
    throw DriverError("icon files are read on Windows only");
}

// Nothing, rather than an exception, so that a caller can ask on any system and see that X has no
// such text; the code page below answers alike.
std::optional<std::string> SystemTextPart(std::uint32_t) { return std::nullopt; }
std::optional<unsigned> AnsiCodePagePart() { return std::nullopt; }

void RegisterServerPart(const std::filesystem::path&, bool) {
    throw DriverError("on X the program's COM classes are its own, with nothing to register");
}

SessionEndAnswer EndSessionPart(DriverParts&, int, Seconds) {
    throw DriverError("on X a session's end is a signal (SignalsTest)");
}

} // namespace EndToEnd
