// The toolkit under the components, as the application object and start-up use it: starting
// it, the message loop's steps, and the program's name and icon. The GTK backend implements
// it in vcl/gtk.
#pragma once

#include "rtl/AnsiString.h"

namespace Platform {

// Starts the toolkit with the program's arguments, which it may take some of. False when it
// can't start (no display); the reason has been printed to the standard error then.
bool StartToolkit(int& argc, char**& argv);

// Handles one message, waiting for one if `wait` and none is there.
void HandleToolkitMessage(bool wait);
bool ToolkitMessagePending();
// Makes a loop that waits for a message come round.
void WakeMessageLoop();

// The program's name as the desktop shows it; the first call sets it, later ones are ignored.
void SetProgramDisplayName(const AnsiString& name);

// Sets the default window icon from the named resource (an .ico), or from the icon theme's
// "application-x-executable" when the resource is missing or can't be read. Answers whether
// the resource was used.
bool LoadApplicationIcon(const char* resourceName);

} // namespace Platform
