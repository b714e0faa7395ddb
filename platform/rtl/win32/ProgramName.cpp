// The program's name and the module that holds a code address, as the system's loader knows
// them.
#include "kernel/CodePages.h"
#include "rtl/ErrorReports.h"
#include "rtl/ProgramName.h"

namespace Platform {

namespace {

// The module's file path in the ANSI code page, for the reports.
AnsiString ModuleFileNameAnsi(HMODULE module) {
    char path[MAX_PATH + 1];
    const DWORD length = GetModuleFileNameA(module, path, sizeof path);
    if (length == 0 || length >= sizeof path) {
        return {};
    }
    return AnsiString(BaseName(std::string_view(path, length)));
}

} // namespace

std::string BaseName(std::string_view path) {
    const std::size_t separator = path.find_last_of("\\/");
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

std::string ExecutableFileName() {
    // Wide, then UTF-8, as the title rule takes it: a path may hold characters that the ANSI
    // code page lacks.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    return BaseName(WideToCodePage(path, CP_UTF8));
}

CodeOrigin OriginOf(const void* address) {
    HMODULE module = nullptr;
    if (address == nullptr ||
        !GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            static_cast<LPCSTR>(address), &module)) {
        return {ModuleFileNameAnsi(nullptr), 0};
    }
    const auto offset =
        reinterpret_cast<std::uintptr_t>(address) - reinterpret_cast<std::uintptr_t>(module);
    return {ModuleFileNameAnsi(module), offset};
}

} // namespace Platform
