// Finding the engine's extension from where the running program lies. The build tells where
// it put the extension and where installing puts it (webkit/Backend.cmake).
#include "browser/webkit/WebExtensions.h"
#include "browser/ExtensionFolder.h"

#include <filesystem>
#include <system_error>

namespace Platform {

std::optional<std::string> WebExtensionsFolder() {
    std::error_code failure;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", failure);
    if (failure) {
        return std::nullopt;
    }
    const ExtensionPlaces places{EXTENSION_BUILD_FOLDER, EXTENSION_BUILT_FOLDER,
                                 EXTENSION_FROM_PROGRAM};
    const std::filesystem::path folder =
        std::filesystem::canonical(ExtensionFolderFor(program.string(), places), failure);
    if (failure || !std::filesystem::is_regular_file(folder / EXTENSION_FILE, failure)) {
        return std::nullopt;
    }
    return folder.string();
}

} // namespace Platform
