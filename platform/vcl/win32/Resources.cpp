// Named resources: RCDATA resources of the program's module.
#include "vcl/components/Resources.h"

#include <windows.h>

namespace Platform {

std::optional<std::string> FindResourceData(std::string_view name) {
    const std::string key(name);
    const HMODULE module = GetModuleHandleA(nullptr);
    const HRSRC resource = FindResourceA(module, key.c_str(), RT_RCDATA);
    if (resource == nullptr) {
        return std::nullopt;
    }
    const HGLOBAL loaded = LoadResource(module, resource);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr) {
        return std::nullopt;
    }
    return std::string(static_cast<const char*>(data), SizeofResource(module, resource));
}

} // namespace Platform
