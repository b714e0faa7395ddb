// Where the engine's web processes load the program's extension from. The folder follows from
// where the running program lies, and from nothing a user or a page can change (no variable of
// the environment, no setting): whatever lies there runs in every web process.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

struct ExtensionPlaces {
    // The build folder the program was built in, and the folder of it the build puts the
    // extension in: a program that lies inside that build folder takes the extension built
    // beside it.
    std::string buildFolder;
    std::string builtExtensions;
    // Where installing puts the extension, relative to the folder the program is installed
    // in ("../lib/x86_64-linux-gnu/htmlmemo/web-extensions").
    std::string installedFromProgram;
};

// The extension's folder for the program whose real path (links resolved) is `program`.
std::string ExtensionFolderFor(std::string_view program, const ExtensionPlaces& places);

} // namespace Platform
