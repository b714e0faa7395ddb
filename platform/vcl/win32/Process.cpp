// What start-up asks of the system on Windows: the program's module and the show command it
// was started with.
#include "vcl/Process.h"
#include "vcl/StartupInfo.h"

#include <windows.h>

namespace Platform {

HINSTANCE ProgramInstance() {
    return GetModuleHandleA(nullptr);
}

void ReturnLargeBlocksToTheSystem() {
    // Nothing to set: the system's heap gives large blocks their own pages and returns them
    // when they are freed.
}

int TakeStartupShowCommand() {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    GetStartupInfoA(&startup);
    return (startup.dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup.wShowWindow : SW_SHOWDEFAULT;
}

} // namespace Platform
