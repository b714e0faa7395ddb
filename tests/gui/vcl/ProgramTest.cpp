// The program's life around WinMain: the units' steps in order, the exit code, the start-up
// show command, the start-up error report, shutdown taking windows and COM objects down
// before the units leave OLE, and a signal asking the program to end doing what the close box
// does.
#include "VclTestSupport.h"

#include "com/ComObject.h"
#include "vcl/Startup.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace GuiTests {
namespace {

// The current test's fake control. The units and WinMain note what they do in its log, so
// that the control's calls fall in between.
FakeControlOptions* Options = nullptr;
FakeControlLog* Log = nullptr;
std::vector<std::string>* Steps = nullptr;
std::size_t LiveBefore = 0;

void UnitAInitialization() {
    Steps->push_back("init A");
    OleInitialize(nullptr);
    // Start-up has registered the real browser by now; the fake takes its place.
    RegisterFakeBrowser(*Options, *Log);
}
void UnitAFinalization() {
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
        UnregisterFakeBrowser();
        unsetenv(Platform::StartupShowWindowVariable);
        unsetenv(Platform::UnregisteredClassesVariable);
        Platform::SetStartupShowCommand(SW_SHOWDEFAULT);
        EXPECT_EQ(Application, nullptr);
        EXPECT_EQ(TForm1::Alive, 0);
        EXPECT_FALSE(Platform::IsComJoined());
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
    Glib::signal_timeout().connect_once([form] { form->Close(); }, 300);
    Application->Run();
    Steps->push_back("Run ended");
    return 0;
}

TEST_F(Program, UnitsWinMainAndShutdownRunInOrder) {
    setenv(Platform::StartupShowWindowVariable, "5", 1);
    std::string commandLine;
    int showCommand = -1;
    const char* variable = "unchanged";
    Body = [&](LPSTR line, int show) {
        commandLine = line;
        showCommand = show;
        variable = std::getenv(Platform::StartupShowWindowVariable);
        return RunMainForm();
    };
    EXPECT_EQ(Run({"one", "two"}), 0);
    EXPECT_EQ(commandLine, "one two");
    EXPECT_EQ(showCommand, SW_SHOW);
    EXPECT_EQ(variable, nullptr) << "child processes must not inherit the show command";
    EXPECT_EQ(
        fakeLog.Only({"init A", "init B", "WinMain", "DoVerb(INPLACEACTIVATE)", "Run ended",
                      "InPlaceDeactivate", "Close(NOSAVE)", "fin B", "fin A, objects left 0"}),
        (std::vector<std::string>{"init A", "init B", "WinMain", "DoVerb(INPLACEACTIVATE)",
                                  "Run ended", "InPlaceDeactivate", "Close(NOSAVE)", "fin B",
                                  "fin A, objects left 0"}));
}

TEST_F(Program, TheExitCodeIsWhatWinMainAnswers) {
    Body = [](LPSTR, int) { return 3; };
    EXPECT_EQ(Run(), 3);
    EXPECT_EQ(fakeLog.Only({"init A", "WinMain", "fin A, objects left 0"}),
              (std::vector<std::string>{"init A", "WinMain", "fin A, objects left 0"}));
}

TEST_F(Program, TheShowCommandIsTheDefaultWithoutTheVariable) {
    int showCommand = -1;
    Body = [&](LPSTR, int show) {
        showCommand = show;
        return 0;
    };
    unsetenv(Platform::StartupShowWindowVariable);
    Run();
    EXPECT_EQ(showCommand, SW_SHOWDEFAULT);
}

// A signal asking the program to end, SIGTERM here, while the message loop's error box is up:
// the box closes, as nobody is left to answer it, and the program ends as after a click on the
// close box, the control closed and released before the units leave OLE, with exit code 0.
TEST_F(Program, ASignalWhileAnErrorBoxIsUpClosesItAndEndsTheProgram) {
    bool signalled = false;
    bool boxStayed = false;
    Body = [&](LPSTR, int) {
        TForm1* form = nullptr;
        Application->Initialize();
        Application->CreateForm(__classid(TForm1), &form);
        // An exception a handler left for the loop, which reports it in its error box.
        Glib::signal_timeout().connect_once(
            [] { Platform::AddPendingException(std::make_exception_ptr(Exception("failure"))); },
            100);
        const auto start = std::chrono::steady_clock::now();
        sigc::connection watch = Glib::signal_timeout().connect(
            [&] {
                Gtk::MessageDialog* box = FindMessageBox();
                if (box == nullptr || !box->get_mapped()) {
                    return true;
                }
                if (!signalled) {
                    signalled = true;
                    Steps->push_back("box up, SIGTERM");
                    std::raise(SIGTERM);
                } else if (std::chrono::steady_clock::now() - start > std::chrono::seconds(30)) {
                    // Still up long after the signal: answered here, so that the test ends.
                    boxStayed = true;
                    box->response(Gtk::RESPONSE_OK);
                }
                return true;
            },
            20);
        Application->Run();
        watch.disconnect();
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
}

// A signal during start-up that a WinMain handling messages before Run takes (as one showing a
// splash screen does) closes the main form before it ever shows.
TEST_F(Program, ASignalDuringStartupClosesTheMainFormBeforeItShows) {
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
        sigc::connection closer = Glib::signal_timeout().connect(
            [form] {
                form->Close();
                return false;
            },
            30000);
        Application->Run();
        closer.disconnect();
        Steps->push_back("Run ended");
        return 0;
    };
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(taken) << "the signal never reached the program";
    EXPECT_FALSE(fakeLog.Called("DoVerb(INPLACEACTIVATE)")) << "the main form was shown";
    const std::vector<std::string> expected{"WinMain", "Run ended", "Close(NOSAVE)",
                                            "fin A, objects left 0"};
    EXPECT_EQ(fakeLog.Only(expected), expected);
}

struct StartupErrorCase {
    const char* name;
    std::function<void(FakeControlOptions&)> arrange;
    std::function<int()> winMain;
    std::string pattern; // the report's text
};

void PrintTo(const StartupErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupError : public Program, public testing::WithParamInterface<StartupErrorCase> {};

TEST_P(StartupError, IsReportedWithoutParentAndExitsWithOne) {
    const StartupErrorCase& c = GetParam();
    if (c.arrange) {
        c.arrange(fakeOptions);
    }
    Body = [&](LPSTR, int) { return c.winMain(); };
    MessageBoxAnswerer answerer;
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(answerer.Count(), 1);
    const SeenMessageBox& box = answerer.Seen();
    EXPECT_EQ(box.title, "Application Error");
    EXPECT_TRUE(std::regex_match(box.text, std::regex(c.pattern))) << box.text;
    EXPECT_EQ(box.type, Gtk::MESSAGE_ERROR);
    // The stop icon, the same picture as the error icon, drawn from the theme.
    EXPECT_EQ(box.iconName, "dialog-error");
    EXPECT_TRUE(box.iconShown);
    EXPECT_TRUE(box.iconDrawn);
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.transientFor, nullptr);
    EXPECT_EQ(box.buttons, 1);
    EXPECT_TRUE(box.hasOk);
    // Shutdown still ran, in order.
    EXPECT_TRUE(fakeLog.Called("fin A, objects left 0"));
}

INSTANTIATE_TEST_SUITE_P(
    Failures, StartupError,
    testing::Values(StartupErrorCase{"ClassNotRegistered",
                                     [](FakeControlOptions&) {
                                         setenv(Platform::UnregisteredClassesVariable,
                                                Platform::GuidToString(CLSID_WebBrowser).c_str(),
                                                1);
                                     },
                                     RunMainForm,
                                     "Exception EOleSysError in module vcl_program_tests at "
                                     "[0-9A-F]{8}\\.\nClass not registered\\."},
                    StartupErrorCase{
                        "ActivationFailed",
                        [](FakeControlOptions& options) { options.inPlaceObject = false; },
                        RunMainForm,
                        "Exception EOleError in module vcl_program_tests at "
                        "[0-9A-F]{8}\\.\nOLE control activation failed\\."},
                    StartupErrorCase{"StandardException", nullptr,
                                     []() -> int { throw std::runtime_error("no disk"); },
                                     "Exception runtime_error in module vcl_program_tests at "
                                     "00000000\\.\nno disk\\."}),
    [](const testing::TestParamInfo<StartupErrorCase>& info) { return info.param.name; });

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

} // namespace
} // namespace GuiTests
