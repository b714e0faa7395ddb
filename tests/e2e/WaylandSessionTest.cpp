// On a Wayland session the program goes through the session's X server, where it can place its
// window at its stored place; only where there is no X server does it talk Wayland itself.
// Run on the virtual X display with its window manager, and on a headless Weston compositor
// with its X server (XWayland) of its own. Only Linux has these sessions.
#include "EndToEndTest.h"

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <regex>
#include <spawn.h>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace EndToEnd {
namespace {

std::string TextOf(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WaylandSession : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        // The toolkit looks for Wayland displays only where a session has its runtime folder.
        runtime_ = work_ / "runtime";
        std::filesystem::create_directory(runtime_);
        chmod(runtime_.c_str(), 0700);
    }
    void TearDown() override {
        if (weston_ != 0) {
            kill(weston_, SIGTERM);
            // A compositor that does not end on SIGTERM is killed after a short grace.
            if (!Within(3s, [&] { return waitpid(weston_, nullptr, WNOHANG) == weston_; })) {
                kill(weston_, SIGKILL);
                waitpid(weston_, nullptr, 0);
            }
        }
        if (silent_ >= 0) {
            close(silent_);
        }
        EndToEndTest::TearDown();
    }

    // Weston without a screen, with its X server; answers the X server's display.
    std::string StartWeston() {
        const std::string runtime = "XDG_RUNTIME_DIR=" + runtime_.string();
        std::vector<std::string> environment{runtime};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (!std::string(*entry).starts_with("XDG_RUNTIME_DIR=")) {
                environment.emplace_back(*entry);
            }
        }
        std::vector<char*> envp;
        for (std::string& text : environment) {
            envp.push_back(text.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> arguments{"weston", "--backend=headless-backend.so",
                                           "--socket=wayland-htmlmemo", "--xwayland",
                                           "--idle-time=0", "--width=1280", "--height=1024"};
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        const std::string log = (work_ / "weston.log").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const int error = posix_spawnp(&weston_, "weston", &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (error != 0) {
            weston_ = 0;
            throw DriverError("could not start weston");
        }
        const std::regex listening(".*xserver listening on display (:[0-9]+).*");
        std::string display;
        Within(30s, [&] {
            std::smatch match;
            const std::string text = TextOf(log);
            std::istringstream lines(text);
            std::string line;
            while (std::getline(lines, line)) {
                if (std::regex_match(line, match, listening)) {
                    display = match[1];
                    return true;
                }
            }
            return false;
        });
        if (display.empty()) {
            throw DriverError("Weston did not start:\n" + TextOf(log));
        }
        return display;
    }

    std::filesystem::path runtime_;
    pid_t weston_ = 0;
    int silent_ = -1;
};

TEST_F(WaylandSession, BesideASilentWaylandDisplayTheWindowIsOnTheXDisplayAtItsPlace) {
    // A Wayland display that never answers: a program that turned to it would wait for ever.
    silent_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = (runtime_ / "wayland-silent").string();
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(bind(silent_, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(listen(silent_, 4), 0);

    Start({"XDG_RUNTIME_DIR=" + runtime_.string(), "WAYLAND_DISPLAY=wayland-silent"});
    const WindowId window = MainWindow();
    EXPECT_TRUE(Holds(30s, [&] {
        const WindowState state = driver_.StateOf(window);
        return state.viewable && !state.maximised && !state.minimised && !state.hidden &&
               driver_.FrameOf(window) == Layout().frame;
    })) << "not at the stored place: " << Describe(driver_.FrameOf(window));
    EXPECT_EQ(CloseAndWait(window), 0);
}

TEST_F(WaylandSession, WithWestonAndItsXServerTheWindowIsAnXWindow) {
    const std::string display = StartWeston();
    Driver onWeston(display);
    Launch launch = ProgramLaunch({"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + runtime_.string(),
                                   "WAYLAND_DISPLAY=wayland-htmlmemo", "WAYLAND_DEBUG=1"});
    onWeston.Start(launch, work_ / "program.log");
    const std::optional<WindowId> window = onWeston.WaitForWindow(Layout().caption);
    ASSERT_TRUE(window) << "no window on the compositor's X server";
    EXPECT_EQ(onWeston.ClassOf(*window), "htmlmemo") << "the window is not the program's";
    EXPECT_EQ(ProgramOutput().find("set_title(\"Form1\")"), std::string::npos)
        << "the program made a Wayland toplevel";
    // Weston's window manager offers no close request from outside.
    onWeston.Signal(SIGTERM, SignalTarget::Program);
    EXPECT_TRUE(onWeston.WaitExit());
}

TEST_F(WaylandSession, WithWestonAloneTheWindowIsAWaylandToplevel) {
    StartWeston();
    Start({"XDG_RUNTIME_DIR=" + runtime_.string(), "WAYLAND_DISPLAY=wayland-htmlmemo",
           "WAYLAND_DEBUG=1"},
          {"DISPLAY"});
    const std::regex toplevel(R"(xdg_toplevel[@#][0-9]+\.set_title\("Form1"\))");
    EXPECT_TRUE(Within(60s, [&] { return std::regex_search(ProgramOutput(), toplevel); }))
        << "no Wayland toplevel Form1";
    ASSERT_TRUE(driver_.Running()) << "the program ended without a display";
    driver_.Signal(SIGTERM, SignalTarget::Program);
    EXPECT_TRUE(driver_.WaitExit());
}

} // namespace
} // namespace EndToEnd
