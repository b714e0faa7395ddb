// The folder from which the engine loads the program's extension into its web processes.
#pragma once

#include <optional>
#include <string>

namespace Platform {

// The extension's folder for the running program (ExtensionFolder.h), its links resolved;
// nothing where the extension is not in it.
std::optional<std::string> WebExtensionsFolder();

} // namespace Platform
