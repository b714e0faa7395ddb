// The start-up show command and how the main form first appears with it.
#include "vcl/startup/StartupInfo.h"
#include "kernel/WinUser.h"

#include <cstdlib>

namespace Platform {

namespace {

// Turns the program's start-up show command into the main window's first appearance. The command
// is kept in one variable for the process, SW_SHOWDEFAULT until it is set. FirstShowingOf narrows
// a command to three cases, and ShowFirstTime turns a case back into a command and checks the
// result.
int showCommand = SW_SHOWDEFAULT;

} // namespace

int ShowCommandFromText(const char* text) {
    if (text == nullptr || *text == '\0') {
        return SW_SHOWDEFAULT;
    }
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // The whole text must be a number: "3" gives 3, "3x" stops at the x and gives the default. A
    // number too large for long comes back as the largest or smallest long, so the range check
    // catches it too.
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

int FirstShowCommand(FirstShowing showing) {
    switch (showing) {
    case FirstShowing::Maximized:
        return SW_SHOWMAXIMIZED;
    case FirstShowing::Minimized:
        return SW_SHOWMINNOACTIVE;
    case FirstShowing::Stored:
        break;
    }
    return SW_SHOWNORMAL;
}

bool ShowsAsAsked(FirstShowing showing, ShownAs shown) {
    switch (showing) {
    case FirstShowing::Maximized:
        return shown == ShownAs::Maximized;
    case FirstShowing::Minimized:
        return shown == ShownAs::Minimized;
    case FirstShowing::Stored:
        break;
    }
    return shown == ShownAs::Normal;
}

void ShowFirstTime(FirstShowing showing, const std::function<void(int command)>& show,
                   const std::function<ShownAs()>& shown) {
    const int command = FirstShowCommand(showing);
    show(command);
    // A window still hidden matches no showing, so it also gets the second call. There is no
    // third.
    if (!ShowsAsAsked(showing, shown())) {
        show(command);
    }
}

int StartupShowCommand() {
    return showCommand;
}

void SetStartupShowCommand(int command) {
    showCommand = command;
}

} // namespace Platform
