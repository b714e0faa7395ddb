// The start-up show command, from the environment.
#include "vcl/StartupInfo.h"
#include "vcl/ShowWindow.h"

#include <cstdlib>

namespace Platform {

namespace {

int showCommand = SW_SHOWDEFAULT;

} // namespace

int TakeStartupShowCommand() {
    int result = SW_SHOWDEFAULT;
    if (const char* value = std::getenv(StartupShowWindowVariable)) {
        char* end = nullptr;
        const long number = std::strtol(value, &end, 10);
        if (end != value && *end == '\0' && number >= 0 && number <= 0xFFFF) {
            result = static_cast<int>(number);
        }
    }
    unsetenv(StartupShowWindowVariable);
    return result;
}

int StartupShowCommand() {
    return showCommand;
}

void SetStartupShowCommand(int command) {
    showCommand = command;
}

} // namespace Platform
