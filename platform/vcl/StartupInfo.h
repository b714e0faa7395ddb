// The show command the program was started with: how its main window first appears.
#pragma once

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
// The show command the main form first appears with.
int StartupShowCommand();
void SetStartupShowCommand(int showCommand);

} // namespace Platform
