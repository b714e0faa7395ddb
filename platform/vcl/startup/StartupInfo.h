// The show command the program was started with: how its main window first appears.
#pragma once

#include <functional>

namespace Platform {

// The environment variable that carries the start-up show command (an SW_ number), as
// DESKTOP_STARTUP_ID carries the start-up notification.
inline constexpr const char* StartupShowWindowVariable = "DESKTOP_STARTUP_SHOWWINDOW";

// Reads the show command the program was started with: on Linux from the environment, which
// it removes there so that child processes don't inherit it (ShowCommandFromText); on Windows
// from the process's start-up information. SW_SHOWDEFAULT when there is none.
int TakeStartupShowCommand();
// The show command as a launcher writes it into the environment: a number from 0 to 65535;
// SW_SHOWDEFAULT for anything else, nothing or an empty text among it.
int ShowCommandFromText(const char* text);

// How the main form first appears for the show command the program was started with.
enum class FirstShowing {
    Stored,    // at its stored place and size
    Maximized, // maximised
    Minimized, // minimised to its task-bar button, taking no focus from the window the user is in
};
// SW_SHOWMAXIMIZED maximises, SW_SHOWMINNOACTIVE minimises; every other command, the
// minimising and hiding ones among them, shows the form at its stored place and size: only a
// later showing would follow those.
FirstShowing FirstShowingOf(int showCommand);
// How a top-level window shows after a show command.
enum class ShownAs { Hidden, Normal, Maximized, Minimized };

// The show command that gives the first showing: SW_SHOWNORMAL, SW_SHOWMAXIMIZED or
// SW_SHOWMINNOACTIVE.
int FirstShowCommand(FirstShowing showing);
// Whether a window that shows as `shown` shows as the first showing asks.
bool ShowsAsAsked(FirstShowing showing, ShownAs shown);
// Shows the main form's window the first time, as `showing` asks, through `show`, which hands
// a show command to the window system, and `shown`, which tells how the window shows now.
// Windows may show a program's first window with the command of the program's start-up
// information in place of the one asked for, once per process: a program started hidden or
// minimised would come up so. The command is then given a second time, which Windows takes
// as given.
void ShowFirstTime(FirstShowing showing, const std::function<void(int command)>& show,
                   const std::function<ShownAs()>& shown);

// The show command the main form first appears with.
int StartupShowCommand();
void SetStartupShowCommand(int showCommand);

} // namespace Platform
