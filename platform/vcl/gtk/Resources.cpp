// Resources are GResources under /resources, each named by its alias.
#include "vcl/components/Resources.h"
#include "glibptr/GLibPtr.h"

#include <gio/gio.h>

namespace Platform {

std::optional<std::string> FindResourceData(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string path = "/resources/" + std::string(name);
    const GBytesPtr bytes(
        g_resources_lookup_data(path.c_str(), G_RESOURCE_LOOKUP_FLAGS_NONE, nullptr));
    if (!bytes) {
        return std::nullopt;
    }
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes.get(), &size));
    return std::string(data != nullptr ? data : "", size);
}

} // namespace Platform
