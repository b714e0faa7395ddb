// The small contract each platform's driver fills in (x11/, win32/): one call for each of the
// driver's, translating it into the system's calls. None of these waits or tries again; the
// driver (Driver.cpp) decides that.
#pragma once

#include "Driver.h"

namespace EndToEnd {

std::unique_ptr<DriverParts, DriverPartsDeleter> OpenParts(const std::string& display);

// The program's process.
int StartPart(DriverParts& parts, const Launch& launch, const std::filesystem::path& log);
// Its exit code once it has ended, without waiting.
std::optional<int> ExitCodePart(DriverParts& parts, int pid);
void SignalPart(int pid, int signal, SignalTarget target);
void KillPart(DriverParts& parts, int pid);
std::optional<std::uint64_t> CaughtSignalsPart(int pid);
int KillDescendantsPart(int pid, const std::string& name);
// What a program that won't end is doing, for a person to read.
std::string DescribeStuckPart(DriverParts& parts, int pid);

// Windows.
std::optional<WindowId> WindowTitledPart(DriverParts& parts, const std::string& title);
Rect FrameOfPart(DriverParts& parts, WindowId window);
WindowState StateOfPart(DriverParts& parts, WindowId window);
std::optional<int> ProcessOfPart(DriverParts& parts, WindowId window);
std::string ClassOfPart(DriverParts& parts, WindowId window);
bool ExistsPart(DriverParts& parts, WindowId window);
std::vector<WindowId> OwnedByPart(DriverParts& parts, WindowId owner);
bool PopupMenuShownPart(DriverParts& parts, const std::string& windowClass);
// Asks for the focus once; whether the window has it now.
void ActivatePart(DriverParts& parts, WindowId window);
bool IsActivePart(DriverParts& parts, WindowId window);
void ClickPart(DriverParts& parts, WindowId window, int x, int y, int button);
// Presses the keys named, in order, and lets them go in the opposite order.
void KeysPart(DriverParts& parts, const std::vector<std::string>& names);
void TypePart(DriverParts& parts, char32_t character);
Picture PicturePart(DriverParts& parts, WindowId window);
void ClosePart(DriverParts& parts, WindowId window);
void CloseFromTaskBarPart(DriverParts& parts, WindowId window);
std::optional<std::string> ClipboardPart(DriverParts& parts);
// Asks the box for its text as a user would (a key, on X) ...
void AskMessageBoxTextPart(DriverParts& parts, WindowId box);
// ... and the text it gave, or nothing yet.
std::optional<std::string> MessageBoxTextPart(DriverParts& parts, WindowId box);

// What a system keeps of its windows that the other does not show.
System WhichPart();
std::vector<Control> ControlsOfPart(DriverParts& parts, WindowId window);
WindowFacts FactsOfPart(DriverParts& parts, WindowId window);
std::vector<std::string> ShownTitlesPart(DriverParts& parts);
std::string TextOfPart(DriverParts& parts, WindowId control);
int FirstVisibleLinePart(DriverParts& parts, WindowId edit);
void MovePart(DriverParts& parts, WindowId window, const Rect& frame);
Picture IconOfPart(DriverParts& parts, WindowId window);
Picture IconFilePart(DriverParts& parts, const std::filesystem::path& file);
std::optional<std::string> SystemTextPart(std::uint32_t code);
std::optional<unsigned> AnsiCodePagePart();
// Sends the session's end to the program's windows and waits for their answers until
// `timeout`; ends the process when it still runs after all agreed and were told.
void RegisterServerPart(const std::filesystem::path& library, bool remove);
SessionEndAnswer EndSessionPart(DriverParts& parts, int pid, Seconds timeout);

} // namespace EndToEnd
