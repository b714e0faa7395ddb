// What the engine leaves in the user's folders, and taking it away again: the program writes
// no files, so a run must end with nothing of its own left behind.
#pragma once

namespace Platform {

// Called once, before the engine starts a process of its own. Shader caches are switched off
// for this process and the engine's processes, leftovers of runs that ended without cleaning
// up are removed, and the removal of this run's files is arranged for the end of the process.
//
// The sandbox writes, for every process it starts, a folder named after this process in the
// user's runtime folder (`.flatpak/webkit-<pid>-<n>`, holding `bwrapinfo.json`, which the
// desktop's portals read while the process runs), and the engine never removes it. At the
// end of the process those folders go, together with the folders above them that this run
// made and that are empty by then. A folder of that name whose process is no longer running
// is a leftover of a run that crashed; it goes at the next start.
void PrepareEngineFiles();

} // namespace Platform
