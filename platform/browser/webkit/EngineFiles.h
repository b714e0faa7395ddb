// What the engine leaves in the user's folders, and taking it away again: the program writes
// no files, so a run must end with nothing of its own left behind.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform {

// The folders from `path` up that are missing, deepest first.
std::vector<std::string> MissingFolders(const std::string& path);

// Called once, before the engine starts a process of its own. Shader caches are switched off
// for this process and the engine's processes, this run's data folder is made, leftovers of
// runs that ended without cleaning up are removed, and the removal of this run's files is
// arranged for the end of the process.
//
// The sandbox writes, for every process it starts, a folder named after this process in the
// user's runtime folder (`.flatpak/webkit-<pid>-<n>`, holding `bwrapinfo.json`, which the
// desktop's portals read while the process runs), and the engine never removes it. At the
// end of the process those folders go, together with the folders above them that this run
// made and that are empty by then. A folder of that name whose process is no longer running
// is a leftover of a run that crashed; it goes at the next start.
//
// The engine's inspector keeps its settings and caches in folders of its own in the user's
// data and cache folders (`webkitgtk-4.1/WebInspector`), which it shares with every program
// on the same engine. Where this run makes them, they go at its end.
void PrepareEngineFiles();

// The folder in which the engine keeps what pages store, for this run alone: made by
// PrepareEngineFiles in the user's runtime folder (`.webkit-data-<pid>`), and removed with all
// it holds at the end of the process, once the engine's processes, which write into it, have
// been ended; or at the next start after a crash. Nothing where it
// could not be made.
std::optional<std::string> EngineDataFolder();

} // namespace Platform
