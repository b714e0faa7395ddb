// Start-up and shutdown around the program's WinMain.
#include "vcl/startup/Startup.h"
#include "rtl/ErrorReports.h"
#include "rtl/Exceptions.h"
#include "rtl/ExitProcs.h"
#include "vcl/components/Application.h"
#include "vcl/components/Dialogs.h"
#include "vcl/components/Screen.h"
#include "vcl/startup/Process.h"
#include "kernel/WinUser.h"
#include "vcl/startup/LifeEvents.h"
#include "vcl/startup/StartupInfo.h"
#include "vcl/components/Toolkit.h"
#include "vcl/startup/UnitSections.h"

#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

namespace Platform {

namespace {

std::string CommandLineAfterProgram(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (!line.empty()) {
            line += ' ';
        }
        line += argv[i];
    }
    return line;
}

// Shutdown's steps 1 and 2: the exit procedures take the application's windows down, with
// the COM objects their controls hold, and then the units leave OLE. Answers the exit code,
// which becomes 1 when a step raised.
int ShutDown(int exitCode) {
    try {
        RunExitProcs();
        // Forms made without Run ever registering their teardown go here as well.
        if (Application != nullptr) {
            Application->DestroyComponents();
        }
        RunUnitFinalizations();
    } catch (...) {
        const StartupErrorDetails details = DescribeCurrentException();
        std::fprintf(stderr, "%s during shutdown: %s\n", details.className.c_str(),
                     details.message.c_str());
        exitCode = exitCode == 0 ? 1 : exitCode;
    }
    return exitCode;
}

// What the running program does on a step of its life (see ProgramLifeEvent).
void CarryLifeStep(const LifeStep& step) {
    if (step.closeMessageBoxes) {
        CloseMessageBoxes();
    }
    if (step.closeMainForm && Application != nullptr) {
        if (TForm* form = Application->GetMainForm()) {
            form->Close();
        } else {
            Application->Terminate();
        }
    }
    if (step.shutDownAndExit) {
        // Whatever called this, a window procedure inside a modal loop perhaps, may belong to
        // what the shutdown destroyed: the process ends here rather than return to it.
        std::exit(ShutDown(step.exitCode));
    }
}

} // namespace

StartupErrorDetails DescribeCurrentException() {
    StartupErrorDetails details;
    try {
        throw;
    } catch (const Exception& e) {
        details.className = e.ClassName();
        const CodeOrigin origin = OriginOf(e.ExceptAddress());
        details.moduleName = origin.moduleName;
        details.offset = origin.offset;
        details.message = e.Message;
        return details;
    } catch (const std::exception& e) {
        details.message = e.what();
    } catch (...) {
    }
    const std::type_info* type = abi::__cxa_current_exception_type();
    details.className = type != nullptr ? ClassNameOf(*type) : AnsiString("Exception");
    const CodeOrigin origin = OriginOf(nullptr);
    details.moduleName = origin.moduleName;
    details.offset = origin.offset;
    return details;
}

void ShowStartupError() {
    if (ProgramLifeEvent(LifeEvent::MessageBoxOpening).skipMessageBox) {
        return;
    }
    const StartupErrorDetails details = DescribeCurrentException();
    const AnsiString text =
        StartupReportText(details.className, details.moduleName, details.offset, details.message);
    ShowMessageBox(nullptr, "Application Error", text, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

int RunProgram(int argc, char** argv, WinMainFunction winMain) {
    ReturnLargeBlocksToTheSystem();
    // From here on, a request of the system's to end the program ends it as its close box
    // does, on the GUI thread; before, the program has made nothing that could be left behind.
    BeginProgramLife(&CarryLifeStep);
    WatchEndRequests([](LifeEvent event) { ProgramLifeEvent(event); });
    if (!StartToolkit(argc, argv)) {
        return 1;
    }
    RegisterFontAliases();

    auto application = std::make_unique<TApplication>(nullptr);
    Application = application.get();
    SetStartupShowCommand(TakeStartupShowCommand());

    int exitCode = 0;
    try {
        RunUnitInitializations();
        std::string commandLine = CommandLineAfterProgram(argc, argv);
        exitCode = winMain(ProgramInstance(), nullptr, commandLine.data(), StartupShowCommand());
    } catch (...) {
        ProgramLifeEvent(LifeEvent::StartupRaised);
        ShowStartupError();
        exitCode = 1;
    }

    // Windows, and the COM objects their controls hold, go before the units leave OLE.
    ProgramLifeEvent(LifeEvent::ShutdownStarting);
    exitCode = ShutDown(exitCode);
    Application = nullptr;
    application.reset();
    BeginProgramLife(nullptr);
    return exitCode;
}

} // namespace Platform
