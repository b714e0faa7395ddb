// Start-up and shutdown around the program's WinMain.
#include "vcl/Startup.h"
#include "browser/WebBrowserClass.h"
#include "rtl/ErrorReports.h"
#include "rtl/Exceptions.h"
#include "rtl/ExitProcs.h"
#include "vcl/Application.h"
#include "vcl/Dialogs.h"
#include "vcl/Screen.h"
#include "vcl/Process.h"
#include "kernel/WinUser.h"
#include "vcl/StartupInfo.h"
#include "vcl/Toolkit.h"
#include "vcl/UnitSections.h"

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
    const StartupErrorDetails details = DescribeCurrentException();
    const AnsiString text =
        StartupReportText(details.className, details.moduleName, details.offset, details.message);
    ShowMessageBox(nullptr, "Application Error", text, MB_OK | MB_ICONSTOP | MB_TASKMODAL);
}

int RunProgram(int argc, char** argv, WinMainFunction winMain) {
    ReturnLargeBlocksToTheSystem();
    if (!StartToolkit(argc, argv)) {
        return 1;
    }
    RegisterFontAliases();

    auto application = std::make_unique<TApplication>(nullptr);
    Application = application.get();
    RegisterWebBrowserClass();
    SetStartupShowCommand(TakeStartupShowCommand());

    int exitCode = 0;
    try {
        RunUnitInitializations();
        std::string commandLine = CommandLineAfterProgram(argc, argv);
        exitCode = winMain(ProgramInstance(), nullptr, commandLine.data(), StartupShowCommand());
    } catch (...) {
        ShowStartupError();
        exitCode = 1;
    }

    // Windows, and the COM objects their controls hold, go before the units leave OLE.
    try {
        RunExitProcs();
        // Forms made without Run ever registering their teardown go here as well.
        application->DestroyComponents();
        RunUnitFinalizations();
    } catch (...) {
        const StartupErrorDetails details = DescribeCurrentException();
        std::fprintf(stderr, "%s during shutdown: %s\n", details.className.c_str(),
                     details.message.c_str());
        exitCode = exitCode == 0 ? 1 : exitCode;
    }
    Application = nullptr;
    application.reset();
    return exitCode;
}

} // namespace Platform
