// The start-up show command and how the main form first appears with it.
#include "vcl/StartupInfo.h"
#include "kernel/WinUser.h"

#include <cstdlib>

namespace Platform {

namespace {

int showCommand = SW_SHOWDEFAULT;

} // namespace

int ShowCommandFromText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return SW_SHOWDEFAULT;
    }
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0' || number < 0 || number > 0xFFFF) {
        return SW_SHOWDEFAULT;
    }
    return static_cast<int>(number);
}

FirstShowing FirstShowingOf(int showCommand) {
    switch (showCommand) {
    case SW_SHOWMAXIMIZED:
        return FirstShowing::Maximized;
    case SW_SHOWMINNOACTIVE:
        return FirstShowing::Minimized;
    default:
        return FirstShowing::Stored;
    }
}

int StartupShowCommand() {
    return showCommand;
}

void SetStartupShowCommand(int command) {
    showCommand = command;
}

} // namespace Platform
