// The show command the program was started with: how its main window first appears.
#pragma once

namespace Platform {

// The environment variable that carries the start-up show command (an SW_ number), as
// DESKTOP_STARTUP_ID carries the start-up notification.
inline constexpr const char* StartupShowWindowVariable = "DESKTOP_STARTUP_SHOWWINDOW";

// Reads the show command from the environment and removes it there, so that child processes
// don't inherit it. SW_SHOWDEFAULT when it is unset or not a number.
int TakeStartupShowCommand();
// The show command the main form first appears with.
int StartupShowCommand();
void SetStartupShowCommand(int showCommand);

} // namespace Platform
