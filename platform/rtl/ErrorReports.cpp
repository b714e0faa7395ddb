// Report texts, and the module lookup that places a code address for the start-up report.
#include "rtl/ErrorReports.h"
#include "rtl/ProgramName.h"

#include <cstdio>
#include <dlfcn.h>
#include <string>

AnsiString MessageLoopReportText(const AnsiString& message) {
    if (!message.IsEmpty() && static_cast<unsigned char>(message[message.Length()]) > '.') {
        return message + ".";
    }
    return message;
}

AnsiString StartupReportText(const AnsiString& className, const AnsiString& moduleName,
                             std::uintptr_t address, const AnsiString& message) {
    const bool needsPeriod = !message.IsEmpty() && message[message.Length()] != '.';
    char addressText[17];
    std::snprintf(addressText, sizeof addressText, "%08llX",
                  static_cast<unsigned long long>(address));
    return "Exception " + className + " in module " + moduleName + " at " +
           AnsiString(addressText) + ".\n" + message + (needsPeriod ? "." : "");
}

namespace Platform {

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
