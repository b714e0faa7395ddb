// The start-up show command, from the environment.
#include "vcl/StartupInfo.h"
#include "vcl/ShowWindow.h"


namespace Platform {

namespace {

int showCommand = SW_SHOWDEFAULT;

} // namespace

int StartupShowCommand() {
    return showCommand;
}

void SetStartupShowCommand(int command) {
    showCommand = command;
}

} // namespace Platform
