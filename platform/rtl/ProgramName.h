// The name the running program was started by, which the application title and the start-up
// error report both show.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

// The last part of a path: what follows its last slash, or the whole path without one.
std::string BaseName(std::string_view path);

// The file name, without its directory, that the process was started by: the base name of its
// first argument as the C library saved it before main. Started through a link, that is the
// link's name, not its target's, as a user who typed or clicked that name expects. The
// target's own name stands in only when the process was started with no first argument.
std::string ExecutableFileName();

} // namespace Platform
