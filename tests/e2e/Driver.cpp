#include "Driver.h"

#include "DriverParts.h"

#include <csignal>
#include <iostream>
#include <sstream>
#include <thread>

namespace EndToEnd {
namespace {

using Clock = std::chrono::steady_clock;

void Pause() { std::this_thread::sleep_for(100ms); }

} // namespace

std::string Describe(const Rect& rect) {
    std::ostringstream text;
    text << rect.width << "x" << rect.height << "+" << rect.x << "+" << rect.y;
    return text.str();
}

std::string Describe(const WindowState& state) {
    std::ostringstream text;
    text << (state.viewable ? "viewable" : "not viewable") << (state.maximised ? ", maximised" : "")
         << (state.minimised ? ", minimised" : "") << (state.fullScreen ? ", full screen" : "")
         << (state.hidden ? ", hidden" : "");
    return text.str();
}

bool Within(Seconds timeout, const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        Pause();
    }
    return true;
}

bool Holds(Seconds timeout, const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + timeout;
    int streak = 0;
    while (Clock::now() < deadline) {
        streak = condition() ? streak + 1 : 0;
        if (streak >= 5) {
            return true;
        }
        Pause();
    }
    return false;
}

Driver::Driver(const std::string& display) : parts_(OpenParts(display)) {}

Driver::~Driver() {
    if (pid_ != 0 && !exitCode_) {
        KillPart(*parts_, pid_);
    }
}

void Driver::Start(const Launch& launch, const std::filesystem::path& log) {
    if (pid_ != 0 && !exitCode_) {
        throw DriverError("a program is started while the last one still runs");
    }
    exitCode_.reset();
    pid_ = StartPart(*parts_, launch, log);
}

int Driver::Pid() const { return pid_; }

bool Driver::Running() {
    if (pid_ == 0) {
        return false;
    }
    if (!exitCode_) {
        exitCode_ = ExitCodePart(*parts_, pid_);
    }
    return !exitCode_;
}

std::optional<int> Driver::WaitExit(Seconds timeout) {
    if (pid_ == 0) {
        throw DriverError("waited for a program never started");
    }
    if (!Within(timeout, [this] { return !Running(); })) {
        std::cerr << DescribeStuckPart(*parts_, pid_);
        return std::nullopt;
    }
    return exitCode_;
}

void Driver::Kill() {
    if (!Running()) {
        return;
    }
    // Asked first, so that the program ends its engine's processes and removes their files;
    // one that does not end is killed after a grace.
    SignalPart(pid_, SIGTERM, SignalTarget::Program);
    if (!Within(10s, [this] { return !Running(); })) {
        KillPart(*parts_, pid_);
        exitCode_ = -1;
    }
}

void Driver::Signal(int signal, SignalTarget target) {
    if (!Running()) {
        throw DriverError("a signal for a program that has ended");
    }
    SignalPart(pid_, signal, target);
}

int Driver::KillDescendants(const std::string& name) {
    if (!Running()) {
        throw DriverError("no program to end the processes of");
    }
    return KillDescendantsPart(pid_, name);
}

std::optional<std::uint64_t> Driver::CaughtSignals() const { return CaughtSignalsPart(pid_); }

std::optional<WindowId> Driver::WindowTitled(const std::string& title) {
    return WindowTitledPart(*parts_, title);
}

std::optional<WindowId> Driver::WaitForWindow(const std::string& title, Seconds timeout) {
    std::optional<WindowId> window;
    Within(timeout, [&] {
        window = WindowTitledPart(*parts_, title);
        return window || (pid_ != 0 && !Running());
    });
    return window;
}

Rect Driver::FrameOf(WindowId window) { return FrameOfPart(*parts_, window); }
WindowState Driver::StateOf(WindowId window) { return StateOfPart(*parts_, window); }
std::optional<int> Driver::ProcessOf(WindowId window) { return ProcessOfPart(*parts_, window); }
std::string Driver::ClassOf(WindowId window) { return ClassOfPart(*parts_, window); }
bool Driver::Exists(WindowId window) { return ExistsPart(*parts_, window); }
std::vector<WindowId> Driver::OwnedBy(WindowId owner) { return OwnedByPart(*parts_, owner); }
bool Driver::PopupMenuShown(const std::string& windowClass) {
    return PopupMenuShownPart(*parts_, windowClass);
}

void Driver::Activate(WindowId window) {
    // Half a minute in all: under Wine on a loaded machine, the window manager was seen to
    // keep another window in front for more than ten seconds of asking.
    for (int attempt = 0; attempt < 150; ++attempt) {
        ActivatePart(*parts_, window);
        if (Within(200ms, [&] { return IsActivePart(*parts_, window); })) {
            return;
        }
    }
    throw DriverError("the window never got the focus");
}

void Driver::Click(WindowId window, int x, int y, int button) {
    ClickPart(*parts_, window, x, y, button);
}

void Driver::Key(const std::string& keys) {
    std::vector<std::string> names;
    std::string::size_type start = 0;
    // A lone "+" is the key itself; otherwise "+" joins a modifier to what follows.
    while (start < keys.size()) {
        std::string::size_type end = keys.find('+', start + 1);
        if (end == std::string::npos) {
            end = keys.size();
        }
        names.push_back(keys.substr(start, end - start));
        start = end + 1;
    }
    if (names.empty()) {
        throw DriverError("no key named");
    }
    KeysPart(*parts_, names);
}

void Driver::Type(const std::string& text) {
    for (std::size_t at = 0; at < text.size();) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t length = lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : 2;
        if (at + length > text.size()) {
            throw DriverError("the text to type is no UTF-8");
        }
        char32_t character = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t next = 1; next < length; ++next) {
            character = character << 6 | (static_cast<unsigned char>(text[at + next]) & 0x3f);
        }
        at += length;
        TypePart(*parts_, character);
        // A key every two milliseconds or so, as fast as the old tools typed.
        std::this_thread::sleep_for(2ms);
    }
}

Picture Driver::PictureOf(WindowId window) {
    // The toolkit names a window before it maps it, so a window just found may not show yet.
    if (!Within(10s, [&] { return StateOfPart(*parts_, window).viewable; })) {
        throw DriverError("the window never showed for a picture");
    }
    return PicturePart(*parts_, window);
}

void Driver::Close(WindowId window) { ClosePart(*parts_, window); }
void Driver::CloseFromTaskBar(WindowId window) {
    // The task-bar button may come a moment after the window has shown (under Wine, loaded,
    // the window that carries it was seen still hidden): the close is tried for ten seconds.
    std::optional<DriverError> refused;
    const bool closed = Within(10s, [&] {
        try {
            CloseFromTaskBarPart(*parts_, window);
            return true;
        } catch (const DriverError& error) {
            refused = error;
            return false;
        }
    });
    if (!closed && refused) {
        throw *refused;
    }
}

std::optional<std::string> Driver::Clipboard() { return ClipboardPart(*parts_); }

std::string Driver::MessageBoxText(WindowId box) {
    // On X the box is asked by a key, which on a busy machine may reach it before it has
    // the focus: asked again, twenty times at most, a second apart.
    for (int attempt = 0; attempt < 20; ++attempt) {
        Activate(box);
        AskMessageBoxTextPart(*parts_, box);
        std::optional<std::string> text;
        if (Within(1s, [&] {
                text = MessageBoxTextPart(*parts_, box);
                return text && !text->empty();
            })) {
            return *text;
        }
    }
    throw DriverError("the message box never gave its text");
}

System Driver::Which() const { return WhichPart(); }
std::vector<Control> Driver::ControlsOf(WindowId window) { return ControlsOfPart(*parts_, window); }

Control Driver::ControlOf(WindowId window, const std::string& className) {
    for (const Control& control : ControlsOf(window)) {
        if (control.className == className) {
            return control;
        }
    }
    throw DriverError("the window has no control of class " + className);
}

WindowFacts Driver::FactsOf(WindowId window) { return FactsOfPart(*parts_, window); }
std::vector<std::string> Driver::ShownTitles() { return ShownTitlesPart(*parts_); }
std::string Driver::TextOf(WindowId control) { return TextOfPart(*parts_, control); }
int Driver::FirstVisibleLine(WindowId edit) { return FirstVisibleLinePart(*parts_, edit); }
void Driver::Move(WindowId window, const Rect& frame) { MovePart(*parts_, window, frame); }
Picture Driver::IconOf(WindowId window) { return IconOfPart(*parts_, window); }
Picture Driver::IconFile(const std::filesystem::path& file) { return IconFilePart(*parts_, file); }
std::optional<std::string> Driver::SystemText(std::uint32_t code) { return SystemTextPart(code); }
std::optional<unsigned> Driver::AnsiCodePage() { return AnsiCodePagePart(); }

void Driver::RegisterServer(const std::filesystem::path& library, bool remove) {
    RegisterServerPart(library, remove);
}

SessionEndAnswer Driver::EndSession() {
    if (!Running()) {
        throw DriverError("the session's end for a program that has ended");
    }
    // Generous: each window answers from its message loop, which a loaded machine may keep
    // waiting.
    return EndSessionPart(*parts_, pid_, 60s);
}

} // namespace EndToEnd
