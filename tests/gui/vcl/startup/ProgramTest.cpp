// The program's life around WinMain: the units' steps in order, the exit code, the start-up
// show command, the start-up error report, shutdown taking windows and COM objects down
// before the units leave OLE, and a signal asking the program to end doing what the close box
// does.
#include "VclTestSupport.h"

#include "com/ComObject.h"
#include "vcl/startup/Startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <regex>
#include <stdexcept>

#ifdef PROBE_PROGRAM
#include <filesystem>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace ComponentTests {
namespace {

// The current test's fake control. The units and WinMain note what they do in its log, so
// that the control's calls fall in between.
FakeControlOptions* Options = nullptr;
FakeControlLog* Log = nullptr;
std::vector<std::string>* Steps = nullptr;
std::size_t LiveBefore = 0;

// Whether the browser's class is to be refused, as a system without it refuses it.
bool RefuseBrowserClass = false;

HRESULT NotRegistered(REFIID, void** object) {
    *object = nullptr;
    return REGDB_E_CLASSNOTREG;
}

void UnitAInitialization() {
    Steps->push_back("init A");
    OleInitialize(nullptr);
    // Start-up has registered the real browser by now; the fake takes its place.
    if (RefuseBrowserClass) {
        RegisterClassFactory(CLSID_WebBrowser, NotRegistered);
    } else {
        GuiTests::RegisterFakeBrowser(*Options, *Log);
    }
}
void UnitAFinalization() {
    // The class's maker goes first: on Windows the system holds it as an object of its own.
    UnregisterClassFactory(CLSID_WebBrowser);
    Steps->push_back("fin A, objects left " +
                     std::to_string(Platform::LiveComObjects() - LiveBefore));
    OleUninitialize();
}
void UnitBInitialization() {
    Steps->push_back("init B");
}
void UnitBFinalization() {
    Steps->push_back("fin B");
}

UnitSections UnitA("UnitA", &UnitAInitialization, &UnitAFinalization);
UnitSections UnitB("UnitB", &UnitBInitialization, &UnitBFinalization);

// What the test's WinMain does.
std::function<int(LPSTR, int)> Body;

int WINAPI TestWinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int showCommand) {
    EXPECT_NE(instance, nullptr);
    Steps->push_back("WinMain");
    return Body(commandLine, showCommand);
}

class Program : public testing::Test {
protected:
    void SetUp() override {
        Options = &fakeOptions;
        Log = &fakeLog;
        Steps = &fakeLog.calls;
        LiveBefore = Platform::LiveComObjects();
    }
    void TearDown() override {
        GuiTests::UnregisterFakeBrowser();
        RefuseBrowserClass = false;
#ifndef _WIN32
        unsetenv(Platform::StartupShowWindowVariable);
        unsetenv(Platform::UnregisteredClassesVariable);
#endif
        Platform::SetStartupShowCommand(SW_SHOWDEFAULT);
        EXPECT_EQ(Application, nullptr);
        EXPECT_EQ(TForm1::Alive, 0);
        // Shutdown left OLE, once, after the window was gone.
        EXPECT_NE(ComJoined(), std::optional<bool>(true));
        Steps = nullptr;
        Options = nullptr;
        Log = nullptr;
        Body = nullptr;
    }

    int Run(std::vector<std::string> arguments = {}) {
        arguments.insert(arguments.begin(), "vcl_program_tests");
        std::vector<char*> argv;
        for (std::string& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        return Platform::RunProgram(static_cast<int>(arguments.size()), argv.data(), &TestWinMain);
    }

    FakeControlOptions fakeOptions;
    FakeControlLog fakeLog;
};

// The main form made and run as a program's WinMain does it; the window closes itself soon.
int RunMainForm() {
    TForm1* form = nullptr;
    Application->Initialize();
    Application->CreateForm(__classid(TForm1), &form);
    const Timer closer(300ms, [form] {
        form->Close();
        return false;
    });
    Application->Run();
    Steps->push_back("Run ended");
    return 0;
}

TEST_F(Program, UnitsWinMainAndShutdownRunInOrder) {
    std::string commandLine;
    Body = [&](LPSTR line, int) {
        commandLine = line;
        return RunMainForm();
    };
    EXPECT_EQ(Run({"one", "two"}), 0);
    EXPECT_EQ(commandLine, "one two");
    EXPECT_EQ(
        fakeLog.Only({"init A", "init B", "WinMain", "DoVerb(INPLACEACTIVATE)", "Run ended",
                      "InPlaceDeactivate", "Close(NOSAVE)", "fin B", "fin A, objects left 0"}),
        (std::vector<std::string>{"init A", "init B", "WinMain", "DoVerb(INPLACEACTIVATE)",
                                  "Run ended", "InPlaceDeactivate", "Close(NOSAVE)", "fin B",
                                  "fin A, objects left 0"}));
}

TEST_F(Program, WinMainGetsTheShowCommandTheLauncherGave) {
#ifdef _WIN32
    GTEST_SKIP() << "the show command comes from the process's start-up information, which "
                    "its launcher fixes before it runs";
#else
    setenv(Platform::StartupShowWindowVariable, "5", 1);
    int showCommand = -1;
    const char* variable = "unchanged";
    Body = [&](LPSTR, int show) {
        showCommand = show;
        variable = std::getenv(Platform::StartupShowWindowVariable);
        return 0;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(showCommand, SW_SHOW);
    EXPECT_EQ(variable, nullptr) << "child processes must not inherit the show command";
#endif
}

TEST_F(Program, ShutdownLeavesTheThreadOutOfCom) {
    if (!ComJoined()) {
        GTEST_SKIP() << "the " << ToolkitName() << " system joins a thread with windows to COM "
                     << "for its input methods and keeps it joined, so the thread can't show "
                     << "what the program left";
    }
    Body = [](LPSTR, int) { return RunMainForm(); };
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(ComJoined(), std::optional<bool>(false));
}

TEST_F(Program, TheExitCodeIsWhatWinMainAnswers) {
    Body = [](LPSTR, int) { return 3; };
    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(fakeLog.Only({"init A", "WinMain", "fin A, objects left 0"}),
              (std::vector<std::string>{"init A", "WinMain", "fin A, objects left 0"}));
}

TEST_F(Program, TheShowCommandIsTheDefaultWithoutTheVariable) {
#ifdef _WIN32
    GTEST_SKIP() << "the show command comes from the process's start-up information, which "
                    "its launcher fixes before it runs";
#else
    int showCommand = -1;
    Body = [&](LPSTR, int show) {
        showCommand = show;
        return 0;
    };
    unsetenv(Platform::StartupShowWindowVariable);
    Run();
    EXPECT_EQ(showCommand, SW_SHOWDEFAULT);
#endif
}

// A signal asking the program to end, SIGTERM here, while the message loop's error box is up:
// the box closes, as nobody is left to answer it, and the program ends as after a click on the
// close box, the control closed and released before the units leave OLE, with exit code 0.
TEST_F(Program, ASignalWhileAnErrorBoxIsUpClosesItAndEndsTheProgram) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows asks a program to end through its windows at the session's end, "
                    "not by a signal; tests/e2e/SessionEndTest.cpp covers that";
#else
    bool signalled = false;
    bool boxStayed = false;
    Body = [&](LPSTR, int) {
        TForm1* form = nullptr;
        Application->Initialize();
        Application->CreateForm(__classid(TForm1), &form);
        // An exception a handler left for the loop, which reports it in its error box.
        Timer raise(100ms, [] {
            Platform::AddPendingException(std::make_exception_ptr(Exception("failure")));
            return false;
        });
        const auto start = std::chrono::steady_clock::now();
        // Still up long after the signal, the box is answered, so that the test ends.
        std::optional<MessageBoxAnswerer> answerer;
        Timer watch(20ms, [&] {
            if (!MessageBoxShows()) {
                return true;
            }
            if (!signalled) {
                signalled = true;
                Steps->push_back("box up, SIGTERM");
                std::raise(SIGTERM);
            } else if (!answerer && std::chrono::steady_clock::now() - start > 30s) {
                boxStayed = true;
                answerer.emplace();
            }
            return true;
        });
        Application->Run();
        Steps->push_back("Run ended");
        return 0;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(signalled) << "no error box came up";
    EXPECT_FALSE(boxStayed) << "the error box stayed up after the signal";
    const std::vector<std::string> expected{"WinMain", "DoVerb(INPLACEACTIVATE)",
                                            "box up, SIGTERM", "Run ended", "InPlaceDeactivate",
                                            "Close(NOSAVE)", "fin A, objects left 0"};
    EXPECT_EQ(fakeLog.Only(expected), expected);
#endif
}

// A signal during start-up that a WinMain handling messages before Run takes (as one showing a
// splash screen does) closes the main form before it ever shows.
TEST_F(Program, ASignalDuringStartupClosesTheMainFormBeforeItShows) {
#ifdef _WIN32
    GTEST_SKIP() << "Windows asks a program to end through its windows at the session's end, "
                    "not by a signal; tests/e2e/SessionEndTest.cpp covers that";
#else
    bool taken = false;
    Body = [&](LPSTR, int) {
        TForm1* form = nullptr;
        Application->Initialize();
        Application->CreateForm(__classid(TForm1), &form);
        std::raise(SIGTERM);
        // Taken once a box would no longer be shown.
        taken = RunUntil([] {
            Application->ProcessMessages();
            return Platform::ProgramLifeEvent(Platform::LifeEvent::MessageBoxOpening)
                .skipMessageBox;
        });
        // A main form that shows after all is closed here, so that the test ends.
        Timer closer(30s, [form] {
            form->Close();
            return false;
        });
        Application->Run();
        Steps->push_back("Run ended");
        return 0;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(taken) << "the signal never reached the program";
    EXPECT_FALSE(fakeLog.Called("DoVerb(INPLACEACTIVATE)")) << "the main form was shown";
    const std::vector<std::string> expected{"WinMain", "Run ended", "Close(NOSAVE)",
                                            "fin A, objects left 0"};
    EXPECT_EQ(fakeLog.Only(expected), expected);
#endif
}

struct StartupErrorCase {
    const char* name;
    std::function<void(FakeControlOptions&)> arrange;
    std::function<int()> winMain;
    std::string pattern; // the report's text; MODULE stands for the test program's module
    // Why the backend can't arrange the case; null where it can.
    const char* impossibleOnWin32 = nullptr;
};

void PrintTo(const StartupErrorCase& c, std::ostream* out) {
    *out << c.name;
}

// The test program's file name, as a pattern.
std::string ModulePattern() {
    return std::regex_replace(std::string(TEST_PROGRAM_MODULE), std::regex("\\."), "\\.");
}

// Tells the layer's registry that the browser's class is missing, as on a system without it.
void NameTheClassMissing(FakeControlOptions&) {
#ifndef _WIN32
    setenv(Platform::UnregisteredClassesVariable, Platform::GuidToString(CLSID_WebBrowser).c_str(),
           1);
#endif
}

class StartupError : public Program, public testing::WithParamInterface<StartupErrorCase> {};

TEST_P(StartupError, IsReportedWithoutParentAndExitsWithOne) {
    const StartupErrorCase& c = GetParam();
    if (c.impossibleOnWin32 != nullptr && std::string(ToolkitName()) == "Win32") {
        GTEST_SKIP() << c.impossibleOnWin32;
    }
    if (c.arrange) {
        c.arrange(fakeOptions);
    }
    Body = [&](LPSTR, int) { return c.winMain(); };
    MessageBoxAnswerer answerer;
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(answerer.Count(), 1);
    const SeenMessageBox& box = answerer.Seen();
    EXPECT_EQ(box.title, "Application Error");
    std::string pattern = std::regex_replace(c.pattern, std::regex("MODULE"), ModulePattern());
    pattern = std::regex_replace(pattern, std::regex("CLASS_NOT_REGISTERED"),
                                 OleErrorText(REGDB_E_CLASSNOTREG, "Class not registered"));
    EXPECT_TRUE(std::regex_match(box.text, std::regex(pattern))) << box.text;
    // The stop icon, the same picture as the error icon, drawn.
    EXPECT_EQ(box.icon, Platform::BoxIcon::Error);
    EXPECT_TRUE(box.iconShown);
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.owner, nullptr);
    EXPECT_EQ(box.buttons, std::vector<int>{IDOK});
    // Shutdown still ran, in order.
    EXPECT_TRUE(fakeLog.Called("fin A, objects left 0"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartupError,
    testing::Values(
        StartupErrorCase{"ClassRefused", [](FakeControlOptions&) { RefuseBrowserClass = true; },
                         RunMainForm,
                         "Exception EOleSysError in module MODULE at [0-9A-F]{8}\\.\n"
                         "CLASS_NOT_REGISTERED\\."},
        StartupErrorCase{"ClassNotRegistered",
                         NameTheClassMissing,
                         RunMainForm,
                         "Exception EOleSysError in module MODULE at [0-9A-F]{8}\\.\n"
                         "CLASS_NOT_REGISTERED\\.",
                         "the system takes no list of missing classes, where the Linux layer's "
                         "COM_UNREGISTERED_CLASSES stands for a system without the class"},
        StartupErrorCase{"ActivationFailed",
                         [](FakeControlOptions& options) { options.inPlaceObject = false; },
                         RunMainForm,
                         "Exception EOleError in module MODULE at [0-9A-F]{8}\\.\n"
                         "OLE control activation failed\\."},
        StartupErrorCase{"StandardException", nullptr,
                         []() -> int { throw std::runtime_error("no disk"); },
                         "Exception runtime_error in module MODULE at 00000000\\.\nno disk\\."}),
    [](const testing::TestParamInfo<StartupErrorCase>& info) { return info.param.name; });

#ifdef PROBE_PROGRAM

// What a command printed, and how it ended.
struct Outcome {
    std::string output;
    int exitCode;
};

Outcome RunCommand(const std::string& command) {
    Outcome outcome{"", -1};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) {
        return outcome;
    }
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        outcome.output += buffer;
    }
    const int status = pclose(pipe);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return outcome;
}

TEST(ProgramProcess, WithoutADisplayItSaysSoAndExitsWithOne) {
    const Outcome outcome = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY " PROBE_PROGRAM);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_NE(outcome.output.find("cannot open the display"), std::string::npos) << outcome.output;
    EXPECT_EQ(outcome.output.find("WinMain"), std::string::npos);
}

TEST(ProgramProcess, TheLayersMainStartsWinMainWithTheShowCommand) {
    const Outcome outcome = RunCommand("env DESKTOP_STARTUP_SHOWWINDOW=7 " PROBE_PROGRAM);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("WinMain 7\n"), std::string::npos) << outcome.output;
}

// A directory of the test's own, removed with what it holds at the end of the test.
class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::string pattern = testing::TempDir() + "probe-XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TemporaryDirectory() {
        if (!path_.empty()) {
            std::filesystem::remove_all(path_);
        }
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

struct StartedByCase {
    const char* name;
    const char* startedBy; // the name of a link to the probe, or null for its own name
    const char* command;
    int exitCode;
    std::vector<std::string> patterns; // each found in what the probe printed
};

void PrintTo(const StartedByCase& c, std::ostream* out) {
    *out << c.name;
}

class StartedBy : public testing::TestWithParam<StartedByCase> {};

// The title and the start-up report name the program by the name it was started by: started
// through a link, the link's, not its target's.
TEST_P(StartedBy, TheReportsNameTheProgramAsItWasStarted) {
    const StartedByCase& c = GetParam();
    TemporaryDirectory directory;
    ASSERT_FALSE(directory.Path().empty());
    std::string program = PROBE_PROGRAM;
    if (c.startedBy != nullptr) {
        program = directory.Path() + "/" + c.startedBy;
        ASSERT_EQ(symlink(PROBE_PROGRAM, program.c_str()), 0);
    }
    const Outcome outcome = RunCommand("'" + program + "' " + c.command);
    EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.output;
    for (const std::string& pattern : c.patterns) {
        EXPECT_TRUE(std::regex_search(outcome.output, std::regex(pattern)))
            << "no " << pattern << " in\n"
            << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, StartedBy,
    testing::Values(StartedByCase{"OwnNameLoopReport",
                                  nullptr,
                                  "loop-error",
                                  0,
                                  {"\nTitle vcl_probe_program\n", "\nBoxes 1\n",
                                   "\nBox caption: vcl_probe_program\nBox text: Probe failure\\.\n"
                                   "Box icon: dialog-error shown\n"}},
                    StartedByCase{"LinkLoopReport",
                                  "Linked.Name",
                                  "loop-error",
                                  0,
                                  {"\nTitle Linked\n", "\nBoxes 1\n",
                                   "\nBox caption: Linked\nBox text: Probe failure\\.\n"
                                   "Box icon: dialog-error shown\n"}},
                    StartedByCase{
                        "LinkStartupReport",
                        "Linked.Name",
                        "startup-error",
                        1,
                        {"\nBoxes 1\n",
                         "\nBox caption: Application Error\nBox text: Exception Exception in "
                         "module Linked\\.Name at [0-9A-F]{8}\\.\nProbe failure\\.\n"
                         "Box icon: dialog-error shown\n"}}),
    [](const testing::TestParamInfo<StartedByCase>& info) { return info.param.name; });

// A Wayland display that never answers: a client that turned to it would wait for ever.
class SilentWaylandDisplay {
public:
    explicit SilentWaylandDisplay(const std::string& path) : path_(path) {
        socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        listening_ = socket_ >= 0 &&
                     bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(socket_, 4) == 0;
    }
    ~SilentWaylandDisplay() {
        if (socket_ >= 0) {
            close(socket_);
        }
        unlink(path_.c_str());
    }
    bool Listening() const { return listening_; }

private:
    std::string path_;
    int socket_ = -1;
    bool listening_ = false;
};

// On a Wayland session with an X server beside it, the program goes through X, where it can
// place its window. Were it to try the Wayland display first, it would hang there.
TEST(ProgramProcess, BesideAWaylandDisplayItRunsOnTheXDisplay) {
    TemporaryDirectory directory;
    ASSERT_FALSE(directory.Path().empty());
    SilentWaylandDisplay wayland(directory.Path() + "/wayland-test");
    ASSERT_TRUE(wayland.Listening());
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    // The toolkit looks for Wayland displays only where a session has its runtime directory.
    const Outcome outcome = RunCommand("env XDG_RUNTIME_DIR='" + directory.Path() +
                                       "' WAYLAND_DISPLAY=wayland-test timeout 60 " PROBE_PROGRAM);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("\nDisplay GdkX11Display\n"), std::string::npos)
        << outcome.output;
}

#else

TEST(ProgramProcess, StartsAProgramOfItsOwn) {
    GTEST_SKIP() << "the probe program, started through the layer's own main() without a "
                    "display, beside a Wayland display and through a link, is Linux's";
}

#endif

} // namespace
} // namespace ComponentTests
