// The program's name from its first argument, and the module that holds a code address.
// The name comes from the first argument, which the C library keeps for the whole run;
// /proc/self/cmdline would not do, as a program may rewrite its arguments in place and a
// checker such as valgrind puts its own command line there.
#include "rtl/ProgramName.h"
#include "rtl/ErrorReports.h"

#include <cerrno>
#include <dlfcn.h>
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

namespace {

AnsiString ExecutableName() {
    return AnsiString(ExecutableFileName());
}

} // namespace

CodeOrigin OriginOf(const void* address) {
    Dl_info info{};
    if (address == nullptr || dladdr(address, &info) == 0 || info.dli_fbase == nullptr) {
        return {ExecutableName(), 0};
    }
    const auto offset = reinterpret_cast<std::uintptr_t>(address) -
                        reinterpret_cast<std::uintptr_t>(info.dli_fbase);
    // This platform is linked into the executable, so its own base is the executable's; the
    // loader's name for the executable may be empty or a relative path, so don't use it.
    Dl_info own{};
    dladdr(reinterpret_cast<const void*>(&OriginOf), &own);
    if (info.dli_fbase == own.dli_fbase || info.dli_fname == nullptr) {
        return {ExecutableName(), offset};
    }
    return {AnsiString(BaseName(info.dli_fname)), offset};
}

} // namespace Platform
