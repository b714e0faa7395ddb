// The program's name from its first argument, which the C library keeps for the whole run;
// /proc/self/cmdline would not do, as a program may rewrite its arguments in place and a
// checker such as valgrind puts its own command line there.
#include "rtl/ProgramName.h"

#include <cerrno>
#include <unistd.h>

namespace Platform {

std::string BaseName(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExecutableFileName() {
    if (program_invocation_name != nullptr && *program_invocation_name != '\0') {
        return BaseName(program_invocation_name);
    }
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? BaseName(std::string_view(path, static_cast<std::size_t>(length))) : "";
}

} // namespace Platform
