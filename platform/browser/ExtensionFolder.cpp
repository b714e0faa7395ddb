// Choosing the extension's folder from the program's own path.
#include "browser/ExtensionFolder.h"

namespace Platform {

namespace {

// Whether `path` lies inside the folder `folder` (not merely starts with its name: a build
// folder "/src/build" holds "/src/build/src/program", not "/src/build-other/program").
bool Inside(std::string_view path, std::string_view folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.remove_suffix(1);
    }
    return !folder.empty() && path.size() > folder.size() &&
           path.substr(0, folder.size()) == folder &&
           (folder == "/" || path[folder.size()] == '/');
}

} // namespace

std::string ExtensionFolderFor(std::string_view program, const ExtensionPlaces& places) {
    if (Inside(program, places.buildFolder)) {
        return places.builtExtensions;
    }
    const std::size_t slash = program.rfind('/');
    const std::string programFolder(slash == std::string_view::npos ? "."
                                    : slash == 0                    ? "/"
                                                                    : program.substr(0, slash));
    if (places.installedFromProgram.empty()) {
        return programFolder;
    }
    return programFolder + (programFolder == "/" ? "" : "/") + places.installedFromProgram;
}

} // namespace Platform
