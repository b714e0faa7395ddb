// The driver on Windows (and under Wine, where the tests run): windows found with EnumWindows
// and read with GetWindowRect and GetWindowLong, input through SendInput, pictures with
// BitBlt, and the program started with CreateProcess, its standard output and error going to
// the log through inherited handles. Under Wine the screen is the X display's, so what is
// read here is what a user of that display sees.
#include "../DriverParts.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>

namespace EndToEnd {

struct DriverParts {
    std::map<int, HANDLE> processes; // each started program's process, by its id
};

void DriverPartsDeleter::operator()(DriverParts* parts) const {
    for (const auto& [id, process] : parts->processes) {
        CloseHandle(process);
    }
    delete parts;
}

namespace {

HWND Handle(WindowId window) { return reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)); }
WindowId IdOf(HWND window) { return static_cast<WindowId>(reinterpret_cast<UINT_PTR>(window)); }

std::string LastErrorText(const std::string& what) {
    return what + " (error " + std::to_string(GetLastError()) + ")";
}

// A path as Windows names it: a Unix one is the same file on the Z: drive, which Wine maps to
// the root.
std::string WindowsPath(const std::filesystem::path& path) {
    std::string text = path.string();
    if (!text.empty() && text.front() == '/') {
        text = "Z:" + text;
    }
    std::replace(text.begin(), text.end(), '/', '\\');
    return text;
}

std::string TitleOf(HWND window) {
    char title[512] = {};
    GetWindowTextA(window, title, sizeof title);
    return title;
}

std::string ClassNameOf(HWND window) {
    char name[256] = {};
    GetClassNameA(window, name, sizeof name);
    return name;
}

DWORD ProcessIdOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// A window a user can see: shown, and either of some size or minimised to its button; or a
// form hidden while the application that owns it is minimised, which shows again with it.
// A shown window of no size is nothing anyone sees, as the application's window that carries
// the task-bar button while its forms show.
bool Seen(HWND window) {
    const HWND owner = GetWindow(window, GW_OWNER);
    if (!IsWindowVisible(window)) {
        return owner != nullptr && IsIconic(owner);
    }
    RECT place{};
    GetWindowRect(window, &place);
    return IsIconic(window) || (place.right > place.left && place.bottom > place.top);
}

template <typename Each>
void ForEachTopLevel(Each each) {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            return (*reinterpret_cast<Each*>(data))(window) ? TRUE : FALSE;
        },
        reinterpret_cast<LPARAM>(&each));
}

std::vector<HWND> WindowsOfProcess(DWORD process) {
    std::vector<HWND> windows;
    ForEachTopLevel([&](HWND window) {
        if (ProcessIdOf(window) == process) {
            windows.push_back(window);
        }
        return true;
    });
    return windows;
}

HANDLE ProcessHandle(DriverParts& parts, int pid) {
    const auto found = parts.processes.find(pid);
    if (found == parts.processes.end()) {
        throw DriverError("no process " + std::to_string(pid) + " was started here");
    }
    return found->second;
}

std::string UnavailableClassKey(const std::string& name) { return "CLSID\\" + name; }

// Removes the class's key from the prefix's registry, where Wine keeps the classes of all
// users, and sees it gone from the merged view a program reads.
void MakeClassUnavailable(const std::string& name) {
    const std::string key = "Software\\Classes\\" + UnavailableClassKey(name);
    const LSTATUS removed = RegDeleteTreeA(HKEY_LOCAL_MACHINE, key.c_str());
    if (removed != ERROR_SUCCESS && removed != ERROR_FILE_NOT_FOUND) {
        throw DriverError("the class " + name + " could not be removed (error " +
                          std::to_string(removed) + ")");
    }
    // A key that is not found answers as a failure to read does, so the classes must first
    // be seen to be readable.
    HKEY classes = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, "CLSID", 0, KEY_READ, &classes) != ERROR_SUCCESS) {
        throw DriverError("the registry's classes can't be read");
    }
    RegCloseKey(classes);
    HKEY still = nullptr;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, UnavailableClassKey(name).c_str(), 0, KEY_READ,
                      &still) == ERROR_SUCCESS) {
        RegCloseKey(still);
        throw DriverError("the class " + name + " is still registered");
    }
}

// The environment block for the program: this process's, changed as the launch says.
// Names are the same whatever their case, as Windows has them.
std::string EnvironmentFor(const Launch& launch) {
    std::map<std::string, std::string> environment; // by the name in capitals
    const auto upper = [](std::string name) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        return name;
    };
    char* block = GetEnvironmentStringsA();
    for (const char* entry = block; *entry != '\0'; entry += std::strlen(entry) + 1) {
        const std::string text = entry;
        // Entries such as "=C:=C:\\", the drives' folders, begin with their "=".
        const auto equals = text.find('=', 1);
        environment[upper(text.substr(0, equals))] = text;
    }
    FreeEnvironmentStringsA(block);
    for (const std::string& name : launch.unset) {
        environment.erase(upper(name));
    }
    for (const std::string& assignment : launch.set) {
        environment[upper(assignment.substr(0, assignment.find('=')))] = assignment;
    }
    std::string text;
    for (const auto& [name, entry] : environment) {
        text += entry;
        text += '\0';
    }
    text += '\0';
    return text;
}

HANDLE Inheritable(const std::string& path, DWORD access, DWORD disposition) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const HANDLE file = CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    &inherit, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        throw DriverError(LastErrorText("could not open " + path));
    }
    return file;
}

WORD KeyOf(const std::string& name) {
    static const std::map<std::string, WORD> named = {
        {"ctrl", VK_CONTROL}, {"alt", VK_MENU},     {"shift", VK_SHIFT}, {"Tab", VK_TAB},
        {"space", VK_SPACE},  {"Return", VK_RETURN}, {"Escape", VK_ESCAPE}, {"End", VK_END},
        {"Home", VK_HOME},    {"Left", VK_LEFT},    {"Right", VK_RIGHT}, {"Up", VK_UP},
        {"Down", VK_DOWN},    {"Delete", VK_DELETE}, {"BackSpace", VK_BACK}};
    if (const auto found = named.find(name); found != named.end()) {
        return found->second;
    }
    if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
        const int number = std::atoi(name.c_str() + 1);
        if (number >= 1 && number <= 12) {
            return static_cast<WORD>(VK_F1 + number - 1);
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<WORD>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    throw DriverError("no key is named '" + name + "'");
}

INPUT KeyInput(WORD key, bool press) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = press ? 0 : KEYEVENTF_KEYUP;
    const bool extended = key == VK_END || key == VK_HOME || key == VK_LEFT || key == VK_RIGHT ||
                          key == VK_UP || key == VK_DOWN || key == VK_DELETE;
    if (extended) {
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    }
    return input;
}

void Send(std::vector<INPUT> inputs) {
    const UINT sent = SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    if (sent != inputs.size()) {
        throw DriverError(LastErrorText("SendInput took " + std::to_string(sent) + " of " +
                                        std::to_string(inputs.size()) + " inputs"));
    }
}

// The pixels of a device context's area, as the tests' pictures hold them.
Picture PictureFrom(HDC source, int x, int y, int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HDC memory = CreateCompatibleDC(source);
    const HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (memory == nullptr || bitmap == nullptr) {
        if (memory != nullptr) {
            DeleteDC(memory);
        }
        throw DriverError("no bitmap for a picture");
    }
    const HGDIOBJ before = SelectObject(memory, bitmap);
    const bool copied = BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY) != FALSE;
    GdiFlush();
    Picture picture{width, height, {}};
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    picture.pixels.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
    for (std::uint32_t& pixel : picture.pixels) {
        pixel &= 0xffffff; // BGRA in memory is 0xAARRGGBB read as a number
    }
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    if (!copied) {
        throw DriverError("the picture could not be copied");
    }
    return picture;
}

// An icon drawn on a grey no icon uses, at the system's icon size: its pixels where it is
// opaque, the grey where its mask leaves it transparent.
Picture DrawnIcon(HICON icon) {
    const int width = GetSystemMetrics(SM_CXICON);
    const int height = GetSystemMetrics(SM_CYICON);
    const HDC screen = GetDC(nullptr);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    const HGDIOBJ before = SelectObject(memory, bitmap);
    const HBRUSH grey = CreateSolidBrush(RGB(0x81, 0x7f, 0x80));
    const RECT all{0, 0, width, height};
    FillRect(memory, &all, grey);
    const bool drawn = DrawIconEx(memory, 0, 0, icon, width, height, 0, nullptr, DI_NORMAL) != FALSE;
    Picture picture;
    if (drawn) {
        picture = PictureFrom(memory, 0, 0, width, height);
    }
    DeleteObject(grey);
    SelectObject(memory, before);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    if (!drawn) {
        throw DriverError("the icon could not be drawn");
    }
    return picture;
}

// Sends `message` to all the windows at once, as the system does, and waits until each has
// returned from it, or the process has ended, or `deadline` has passed; false when one refused.
//
// Each round of sending is known by a number of its own, which its answers carry: an answer
// can come after its round has given up waiting (from a window whose thread the program's end
// took), and it then finds no round of that number rather than a round that has gone.
struct Answers {
    std::size_t pending = 0;
    bool refused = false;
    std::vector<HWND> unanswered;
};

std::map<ULONG_PTR, Answers*>& RoundsWaiting() {
    static std::map<ULONG_PTR, Answers*> rounds;
    return rounds;
}

void CALLBACK Answered(HWND window, UINT message, ULONG_PTR round, LRESULT result) {
    const auto waiting = RoundsWaiting().find(round);
    if (waiting == RoundsWaiting().end()) {
        return;
    }
    Answers& answers = *waiting->second;
    --answers.pending;
    std::erase(answers.unanswered, window);
    if (message == WM_QUERYENDSESSION && result == FALSE) {
        answers.refused = true;
    }
}

bool SendToAll(const std::vector<HWND>& windows, HANDLE process, UINT message, WPARAM wParam,
               ULONGLONG deadline) {
    static ULONG_PTR lastRound = 0;
    const ULONG_PTR round = ++lastRound;
    Answers answers;
    RoundsWaiting()[round] = &answers;
    for (const HWND window : windows) {
        if (SendMessageCallbackA(window, message, wParam, 0, &Answered, round)) {
            ++answers.pending;
            answers.unanswered.push_back(window);
        } else {
            std::fprintf(stderr, "session end: message %#x could not be sent to %s window %p\n",
                         message, ClassNameOf(window).c_str(), static_cast<void*>(window));
        }
    }
    while (answers.pending > 0 && GetTickCount64() < deadline &&
           WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        MsgWaitForMultipleObjects(1, &process, FALSE, 50, QS_ALLINPUT);
        MSG pending;
        while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&pending);
        }
    }
    RoundsWaiting().erase(round);
    if (answers.pending > 0 && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        for (const HWND window : answers.unanswered) {
            std::fprintf(stderr, "session end: no answer to message %#x from %s window %p of thread %lu\n",
                         message, ClassNameOf(window).c_str(), static_cast<void*>(window),
                         GetWindowThreadProcessId(window, nullptr));
        }
    }
    return !answers.refused;
}

} // namespace

std::unique_ptr<DriverParts, DriverPartsDeleter> OpenParts(const std::string& display) {
    if (!display.empty()) {
        throw DriverError("Windows has one screen, no display to name");
    }
    // In the screen's own pixels, as the program (aware of the desktop's pixels per inch) and
    // the display see them, not scaled as for a program made for 96.
    SetProcessDPIAware();
    return std::unique_ptr<DriverParts, DriverPartsDeleter>(new DriverParts);
}

int StartPart(DriverParts& parts, const Launch& launch, const std::filesystem::path& log) {
    if (launch.ownProcessGroup || !launch.ignoredSignals.empty()) {
        throw DriverError("Windows has no process groups or signals to start with");
    }
    for (const std::string& name : launch.unavailableClasses) {
        MakeClassUnavailable(name);
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (launch.showState) {
        const std::string& state = *launch.showState;
        if (state.empty() || state.find_first_not_of("0123456789") != std::string::npos) {
            throw DriverError("STARTUPINFO's show command is a number, not '" + state + "'");
        }
        startup.dwFlags |= STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(std::stoi(state));
    }
    const HANDLE output = Inheritable(WindowsPath(log), GENERIC_WRITE, CREATE_ALWAYS);
    const HANDLE input = Inheritable("NUL", GENERIC_READ, OPEN_EXISTING);
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = output;
    const std::string program = WindowsPath(launch.program);
    std::string commandLine = "\"" + program + "\"";
    std::string environment = EnvironmentFor(launch);
    PROCESS_INFORMATION process{};
    const bool started = CreateProcessA(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        0, environment.data(), nullptr, &startup, &process) != FALSE;
    const std::string failure = started ? "" : LastErrorText("could not start " + program);
    CloseHandle(output);
    CloseHandle(input);
    if (!started) {
        throw DriverError(failure);
    }
    CloseHandle(process.hThread);
    const int pid = static_cast<int>(process.dwProcessId);
    if (const auto old = parts.processes.find(pid); old != parts.processes.end()) {
        CloseHandle(old->second);
    }
    parts.processes[pid] = process.hProcess;
    return pid;
}

std::optional<int> ExitCodePart(DriverParts& parts, int pid) {
    const HANDLE process = ProcessHandle(parts, pid);
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (!GetExitCodeProcess(process, &code)) {
        throw DriverError(LastErrorText("no exit code"));
    }
    return static_cast<int>(code);
}

void SignalPart(int pid, int signal, SignalTarget target) {
    // Only the request to end has a meaning here: a close for each of the program's windows,
    // as the system's task manager asks.
    if (signal != SIGTERM || target != SignalTarget::Program) {
        throw DriverError("Windows has no signal " + std::to_string(signal));
    }
    for (const HWND window : WindowsOfProcess(static_cast<DWORD>(pid))) {
        PostMessageA(window, WM_CLOSE, 0, 0);
    }
}

void KillPart(DriverParts& parts, int pid) {
    const HANDLE process = ProcessHandle(parts, pid);
    TerminateProcess(process, 128 + 9);
    WaitForSingleObject(process, INFINITE);
}

std::optional<std::uint64_t> CaughtSignalsPart(int) { return std::nullopt; }

int KillDescendantsPart(int pid, const std::string& name) {
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        throw DriverError(LastErrorText("no list of processes"));
    }
    std::map<DWORD, std::pair<std::string, DWORD>> processes;
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        processes[entry.th32ProcessID] = {entry.szExeFile, entry.th32ParentProcessID};
    }
    CloseHandle(snapshot);
    int killed = 0;
    for (const auto& [process, about] : processes) {
        if (lstrcmpiA(about.first.c_str(), name.c_str()) != 0) {
            continue;
        }
        for (DWORD ancestor = about.second, steps = 0; ancestor != 0 && steps < 64; ++steps) {
            if (ancestor == static_cast<DWORD>(pid)) {
                if (const HANDLE handle = OpenProcess(PROCESS_TERMINATE, FALSE, process)) {
                    killed += TerminateProcess(handle, 128 + 9) ? 1 : 0;
                    CloseHandle(handle);
                }
                break;
            }
            const auto found = processes.find(ancestor);
            ancestor = found == processes.end() ? 0 : found->second.second;
        }
    }
    return killed;
}

std::string DescribeStuckPart(DriverParts&, int pid) {
    std::ostringstream text;
    text << "--- windows of process " << pid << ": class, title, shown ---\n";
    for (const HWND window : WindowsOfProcess(static_cast<DWORD>(pid))) {
        text << ClassNameOf(window) << " '" << TitleOf(window) << "' "
             << (IsWindowVisible(window) ? "shown" : "hidden") << "\n";
    }
    return text.str();
}

std::optional<WindowId> WindowTitledPart(DriverParts&, const std::string& title) {
    std::optional<WindowId> found;
    ForEachTopLevel([&](HWND window) {
        if (TitleOf(window) == title && Seen(window)) {
            found = IdOf(window);
            return false;
        }
        return true;
    });
    return found;
}

Rect FrameOfPart(DriverParts&, WindowId window) {
    RECT place{};
    if (!GetWindowRect(Handle(window), &place)) {
        throw DriverError(LastErrorText("window " + std::to_string(window) + " has no place"));
    }
    return {place.left, place.top, place.right - place.left, place.bottom - place.top};
}

WindowState StateOfPart(DriverParts&, WindowId window) {
    const HWND handle = Handle(window);
    const HWND owner = GetWindow(handle, GW_OWNER);
    // A form of a minimised application is hidden, and the application's window carries the
    // minimised button: the form shows minimised, as a user sees it.
    const bool minimised = IsIconic(handle) || (owner != nullptr && IsIconic(owner));
    WindowState state;
    state.viewable = IsWindowVisible(handle) && !minimised;
    state.minimised = minimised;
    state.hidden = minimised;
    state.maximised = IsZoomed(handle) != FALSE;
    return state;
}

std::optional<int> ProcessOfPart(DriverParts&, WindowId window) {
    const DWORD process = ProcessIdOf(Handle(window));
    return process == 0 ? std::nullopt : std::optional<int>(static_cast<int>(process));
}

std::string ClassOfPart(DriverParts&, WindowId window) { return ClassNameOf(Handle(window)); }

bool ExistsPart(DriverParts&, WindowId window) { return IsWindow(Handle(window)) != FALSE; }

std::vector<WindowId> OwnedByPart(DriverParts&, WindowId owner) {
    std::vector<WindowId> owned;
    ForEachTopLevel([&](HWND window) {
        if (GetWindow(window, GW_OWNER) == Handle(owner)) {
            owned.push_back(IdOf(window));
        }
        return true;
    });
    return owned;
}

bool PopupMenuShownPart(DriverParts&, const std::string& windowClass) {
    bool shown = false;
    ForEachTopLevel([&](HWND window) {
        shown = ClassNameOf(window) == windowClass && IsWindowVisible(window);
        return !shown;
    });
    return shown;
}

void ActivatePart(DriverParts&, WindowId window) {
    const HWND handle = Handle(window);
    if (IsIconic(handle)) {
        ShowWindowAsync(handle, SW_RESTORE);
    }
    SetForegroundWindow(handle);
}

bool IsActivePart(DriverParts&, WindowId window) { return GetForegroundWindow() == Handle(window); }

void ClickPart(DriverParts&, WindowId window, int x, int y, int button) {
    POINT point{x, y};
    if (!ClientToScreen(Handle(window), &point)) {
        throw DriverError("window " + std::to_string(window) + " has no place on the screen");
    }
    // The pointer is put where the click goes and the buttons follow: nothing waits for the
    // pointer's motion to be seen (a tool that did wait, for a move to where the pointer
    // already was, was seen to wait some 15 seconds for a motion that never came).
    if (!SetCursorPos(point.x, point.y)) {
        throw DriverError(LastErrorText("the pointer could not be moved"));
    }
    if (button != 1 && button != 3) {
        throw DriverError("no button " + std::to_string(button));
    }
    INPUT down{};
    down.type = INPUT_MOUSE;
    down.mi.dwFlags = button == 1 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_RIGHTDOWN;
    INPUT up = down;
    up.mi.dwFlags = button == 1 ? MOUSEEVENTF_LEFTUP : MOUSEEVENTF_RIGHTUP;
    Send({down, up});
}

void KeysPart(DriverParts&, const std::vector<std::string>& names) {
    std::vector<INPUT> inputs;
    for (const std::string& name : names) {
        inputs.push_back(KeyInput(KeyOf(name), true));
    }
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        inputs.push_back(KeyInput(KeyOf(*name), false));
    }
    Send(inputs);
}

void TypePart(DriverParts&, char32_t character) {
    // Any character, as an input method types it: the system makes it a character message
    // of its own, whatever the keyboard's keys and the locale. (A tool that typed through the
    // X keyboard had to remap a key for a character missing from its map, and the first
    // press after a remapping was seen to get lost.)
    std::vector<WORD> units;
    if (character >= 0x10000) {
        units = {static_cast<WORD>(0xd800 + ((character - 0x10000) >> 10)),
                 static_cast<WORD>(0xdc00 + ((character - 0x10000) & 0x3ff))};
    } else {
        units = {static_cast<WORD>(character)};
    }
    std::vector<INPUT> inputs;
    for (const bool press : {true, false}) {
        for (const WORD unit : units) {
            INPUT input{};
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE | (press ? 0 : KEYEVENTF_KEYUP);
            inputs.push_back(input);
        }
    }
    Send(inputs);
}

Picture PicturePart(DriverParts&, WindowId window) {
    const HWND handle = Handle(window);
    RECT client{};
    GetClientRect(handle, &client);
    const HDC source = GetDC(handle);
    if (source == nullptr || client.right <= 0 || client.bottom <= 0) {
        if (source != nullptr) {
            ReleaseDC(handle, source);
        }
        throw DriverError("no picture of window " + std::to_string(window));
    }
    Picture picture;
    try {
        picture = PictureFrom(source, 0, 0, client.right, client.bottom);
    } catch (...) {
        ReleaseDC(handle, source);
        throw;
    }
    ReleaseDC(handle, source);
    return picture;
}

void ClosePart(DriverParts&, WindowId window) {
    // What the close box sends, and what Wine makes of the window manager's close request.
    if (!PostMessageA(Handle(window), WM_SYSCOMMAND, SC_CLOSE, 0)) {
        throw DriverError(LastErrorText("the close could not be posted"));
    }
}

void CloseFromTaskBarPart(DriverParts&, WindowId window) {
    // The button belongs to the top of the window's owners, when that is shown and no tool
    // window; its windows of no size count too.
    HWND carrier = Handle(window);
    while (const HWND owner = GetWindow(carrier, GW_OWNER)) {
        carrier = owner;
    }
    if (!IsWindowVisible(carrier) || (GetWindowLongA(carrier, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0) {
        throw DriverError("no window carries a task-bar button for window " + std::to_string(window));
    }
    if (!PostMessageA(carrier, WM_SYSCOMMAND, SC_CLOSE, 0)) {
        throw DriverError(LastErrorText("the close could not be posted"));
    }
}

std::optional<std::string> ClipboardPart(DriverParts&) {
    if (!OpenClipboard(nullptr)) {
        return std::nullopt;
    }
    std::optional<std::string> text;
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            const int length = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
            std::string bytes(static_cast<std::size_t>(std::max(length, 1)), '\0');
            WideCharToMultiByte(CP_UTF8, 0, wide, -1, bytes.data(), length, nullptr, nullptr);
            bytes.resize(bytes.size() - 1);
            text = bytes;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void AskMessageBoxTextPart(DriverParts&, WindowId) {
    // The box's controls are windows of their own, read as they are.
}

std::optional<std::string> MessageBoxTextPart(DriverParts& parts, WindowId box) {
    std::string text = TitleOf(Handle(box));
    for (const Control& control : ControlsOfPart(parts, box)) {
        if (control.className == "Static") {
            const std::string line = TextOfPart(parts, control.id);
            if (!line.empty()) {
                text += "\n" + line;
            }
        }
    }
    return text;
}

System WhichPart() { return System::Win32; }

std::vector<Control> ControlsOfPart(DriverParts&, WindowId window) {
    const HWND parent = Handle(window);
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    const HWND focus = GetGUIThreadInfo(GetWindowThreadProcessId(parent, nullptr), &thread)
                           ? thread.hwndFocus
                           : nullptr;
    std::vector<Control> controls;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        RECT place{};
        GetWindowRect(child, &place);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&place), 2);
        Control control;
        control.id = IdOf(child);
        control.className = ClassNameOf(child);
        control.place = {place.left, place.top, place.right - place.left, place.bottom - place.top};
        control.visible = IsWindowVisible(child) != FALSE;
        control.focused = focus != nullptr && (focus == child || IsChild(child, focus));
        control.style = static_cast<std::uint32_t>(GetWindowLongA(child, GWL_STYLE));
        control.exStyle = static_cast<std::uint32_t>(GetWindowLongA(child, GWL_EXSTYLE));
        controls.push_back(control);
    }
    return controls;
}

WindowFacts FactsOfPart(DriverParts&, WindowId window) {
    const HWND handle = Handle(window);
    RECT client{};
    POINT origin{0, 0};
    if (!GetClientRect(handle, &client) || !ClientToScreen(handle, &origin)) {
        throw DriverError(LastErrorText("window " + std::to_string(window) + " can't be looked at"));
    }
    WindowFacts facts;
    facts.client = {origin.x, origin.y, client.right, client.bottom};
    facts.style = static_cast<std::uint32_t>(GetWindowLongA(handle, GWL_STYLE));
    facts.exStyle = static_cast<std::uint32_t>(GetWindowLongA(handle, GWL_EXSTYLE));
    facts.owner = IdOf(GetWindow(handle, GW_OWNER));
    facts.visible = IsWindowVisible(handle) != FALSE;
    return facts;
}

std::vector<std::string> ShownTitlesPart(DriverParts&) {
    std::vector<std::string> titles;
    ForEachTopLevel([&](HWND window) {
        if (Seen(window) && IsWindowVisible(window)) {
            titles.push_back(TitleOf(window));
        }
        return true;
    });
    return titles;
}

std::string TextOfPart(DriverParts&, WindowId control) {
    // WM_GETTEXT crosses processes: the system copies the text over, in the ANSI code page.
    const HWND handle = Handle(control);
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(handle, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 30000, &length)) {
        throw DriverError(LastErrorText("the control's text length could not be read"));
    }
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(handle, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 30000, &copied)) {
        throw DriverError(LastErrorText("the control's text could not be read"));
    }
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

int FirstVisibleLinePart(DriverParts&, WindowId edit) {
    DWORD_PTR line = 0;
    if (!SendMessageTimeoutA(Handle(edit), EM_GETFIRSTVISIBLELINE, 0, 0, SMTO_ABORTIFHUNG, 30000,
                             &line)) {
        throw DriverError(LastErrorText("the edit control's first line could not be read"));
    }
    return static_cast<int>(line);
}

void MovePart(DriverParts&, WindowId window, const Rect& frame) {
    if (!SetWindowPos(Handle(window), nullptr, frame.x, frame.y, frame.width, frame.height,
                      SWP_NOZORDER | SWP_NOACTIVATE)) {
        throw DriverError(LastErrorText("the window could not be moved"));
    }
}

Picture IconOfPart(DriverParts&, WindowId window) {
    // The first icon in the resources of the program that made the window, the one its
    // windows are given. (Under Wine an icon's pixels stay in the process that loaded it, so
    // the window's own icon handle can't be drawn from here.)
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ProcessIdOf(Handle(window)));
    if (process == nullptr) {
        throw DriverError(LastErrorText("the window's process can't be looked at"));
    }
    char path[MAX_PATH] = {};
    DWORD size = sizeof path;
    const bool named = QueryFullProcessImageNameA(process, 0, path, &size) != FALSE;
    CloseHandle(process);
    if (!named) {
        throw DriverError(LastErrorText("the window's program has no file"));
    }
    const HMODULE module = LoadLibraryExA(path, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr) {
        throw DriverError(LastErrorText(std::string("could not read the resources of ") + path));
    }
    LPSTR first = nullptr;
    EnumResourceNamesA(module, MAKEINTRESOURCEA(14) /* RT_GROUP_ICON */,
                       [](HMODULE, LPCSTR, LPSTR name, LONG_PTR data) -> BOOL {
                           *reinterpret_cast<LPSTR*>(data) = IS_INTRESOURCE(name) ? name : _strdup(name);
                           return FALSE;
                       },
                       reinterpret_cast<LONG_PTR>(&first));
    const auto icon = first == nullptr ? nullptr
                                       : static_cast<HICON>(LoadImageA(module, first, IMAGE_ICON,
                                                                       GetSystemMetrics(SM_CXICON),
                                                                       GetSystemMetrics(SM_CYICON), 0));
    if (first != nullptr && !IS_INTRESOURCE(first)) {
        free(first);
    }
    if (icon == nullptr) {
        FreeLibrary(module);
        throw DriverError(std::string("no icon in the resources of ") + path);
    }
    Picture picture = DrawnIcon(icon);
    DestroyIcon(icon);
    FreeLibrary(module);
    return picture;
}

Picture IconFilePart(DriverParts&, const std::filesystem::path& file) {
    const auto icon = static_cast<HICON>(LoadImageA(nullptr, WindowsPath(file).c_str(), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXICON),
                                                    GetSystemMetrics(SM_CYICON), LR_LOADFROMFILE));
    if (icon == nullptr) {
        throw DriverError(LastErrorText("no icon in " + file.string()));
    }
    Picture picture = DrawnIcon(icon);
    DestroyIcon(icon);
    return picture;
}

std::optional<std::string> SystemTextPart(std::uint32_t code) {
    char text[4096];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 &&
           (static_cast<unsigned char>(text[length - 1]) <= ' ' || text[length - 1] == '.')) {
        --length;
    }
    if (length == 0) {
        return std::nullopt;
    }
    return std::string(text, length);
}

void RegisterServerPart(const std::filesystem::path& library, bool remove) {
    // In this process, as regsvr32 does in its own: no program is started for it, which on a
    // loaded machine Wine now and then failed to do ("ShellExecuteEx failed").
    const HMODULE module = LoadLibraryA(WindowsPath(library).c_str());
    if (module == nullptr) {
        throw DriverError(LastErrorText("could not load " + library.string()));
    }
    using Entry = HRESULT(STDAPICALLTYPE*)();
    const auto entry = reinterpret_cast<Entry>(reinterpret_cast<void*>(
        GetProcAddress(module, remove ? "DllUnregisterServer" : "DllRegisterServer")));
    const HRESULT result = entry != nullptr ? entry() : E_NOTIMPL;
    FreeLibrary(module);
    if (FAILED(result)) {
        throw DriverError("the server in " + library.string() + " could not be " +
                          (remove ? "taken out" : "registered") + " (" +
                          std::to_string(static_cast<unsigned long>(result)) + ")");
    }
}

std::optional<unsigned> AnsiCodePagePart() {
    // Wine gives every program of the prefix the one it takes from the locale.
    return GetACP();
}

SessionEndAnswer EndSessionPart(DriverParts& parts, int pid, Seconds timeout) {
    const HANDLE process = ProcessHandle(parts, pid);
    const std::vector<HWND> windows = WindowsOfProcess(static_cast<DWORD>(pid));
    const ULONGLONG deadline =
        GetTickCount64() + static_cast<ULONGLONG>(std::chrono::duration<double, std::milli>(timeout).count());
    SessionEndAnswer answer;
    answer.windows = windows.size();
    // The threads the windows belong to: a program that ends inside its handler answers only
    // as its thread ends, and its process ends a moment later, once the system has ended its
    // other threads; one that returned from the handler still runs its thread.
    std::vector<HANDLE> threads;
    for (const HWND window : windows) {
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        if (const HANDLE handle = OpenThread(SYNCHRONIZE, FALSE, thread)) {
            threads.push_back(handle);
        }
    }
    // As the system does: the question first, and the end only when every window agreed.
    answer.agreed = SendToAll(windows, process, WM_QUERYENDSESSION, 0, deadline);
    SendToAll(windows, process, WM_ENDSESSION, answer.agreed ? TRUE : FALSE, deadline);
    if (answer.agreed && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
        const bool threadsEnded = std::all_of(threads.begin(), threads.end(), [](HANDLE thread) {
            return WaitForSingleObject(thread, 0) == WAIT_OBJECT_0;
        });
        const ULONGLONG left = deadline > GetTickCount64() ? deadline - GetTickCount64() : 0;
        if (!threadsEnded || WaitForSingleObject(process, static_cast<DWORD>(left)) != WAIT_OBJECT_0) {
            std::fprintf(stderr, "session end: the program still ran once its %zu windows were told; "
                                 "their threads %s\n",
                         windows.size(), threadsEnded ? "had ended, the process had not" : "still ran");
            answer.stillRunning = true;
            TerminateProcess(process, 99);
            WaitForSingleObject(process, INFINITE);
        }
    }
    for (const HANDLE thread : threads) {
        CloseHandle(thread);
    }
    return answer;
}

} // namespace EndToEnd
