// Named resources compiled into the program: see platform_add_resources in CMakeLists.txt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

// The resource's bytes, or nothing when the program holds no resource of that name.
std::optional<std::string> FindResourceData(std::string_view name);

} // namespace Platform
