// The toolkit under the components, as the application object and start-up use it: starting
// it, the message loop's steps, and the program's name and icon. Each backend implements it in
// its own folder.
#pragma once

#include "rtl/AnsiString.h"

#include <string>
#include <string_view>

namespace Platform {

// Starts the toolkit with the program's arguments, which it may take some of. False when it
// can't start (nowhere to show windows); the reason has been printed to the standard error
// then.
bool StartToolkit(int& argc, char**& argv);

// Handles one message, waiting for one if `wait` and none is there. Answers true when the
// message taken was the quit message (PostQuit), which is not handled further.
bool HandleToolkitMessage(bool wait);
bool ToolkitMessagePending();
// Posts the quit message, which ends the message loop that takes it: on Windows the system's
// own (PostQuitMessage with 0), so that one posted by anyone else ends the loop the same way.
void PostQuit();

// The program's name as the desktop shows it; the first call sets it, later ones are ignored.
void SetProgramDisplayName(const AnsiString& name);

// Sets the default window icon from the named resource (an .ico), or the system's standard
// icon for a program when the resource is missing or can't be read. Answers whether the
// resource was used.
bool LoadApplicationIcon(const char* resourceName);

// Lets go of what the toolkit keeps for the application object, as that object goes: on
// Windows, the window that carries the program's task-bar button. A later application object
// starts with none.
void ReleaseApplicationWindow();

// Well-formed UTF-8 text with every letter in lower case, as the system's own text functions
// lower it.
std::string LowerCaseUtf8(std::string_view utf8);

} // namespace Platform
