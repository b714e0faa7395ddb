// The program's name from its first argument, which the C library keeps for the whole run;
// /proc/self/cmdline would not do, as a program may rewrite its arguments in place and a
// checker such as valgrind puts its own command line there.
#include "rtl/ProgramName.h"

#include <cerrno>
#include <unistd.h>

namespace Platform {

namespace {

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

std::string ExecutableFileName() {
    if (program_invocation_name != nullptr && *program_invocation_name != '\0') {
        return BaseName(program_invocation_name);
    }
    char path[4096];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    return length > 0 ? BaseName(std::string(path, static_cast<std::size_t>(length))) : "";
}

} // namespace Platform
