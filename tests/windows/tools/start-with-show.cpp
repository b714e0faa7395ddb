// Starts a program with a show command in its STARTUPINFO, as a launcher or a shortcut set to
// "Maximized" or "Minimized" does, waits for it, and ends with its exit code.
//
// usage: start-with-show SHOW PROGRAM   (SHOW: an SW_ number, or "none" for no show command)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: start-with-show SHOW|none PROGRAM\n");
        return 2;
    }
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    if (std::strcmp(argv[1], "none") != 0) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = static_cast<WORD>(std::atoi(argv[1]));
    }
    std::string commandLine = std::string("\"") + argv[2] + "\"";
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(argv[2], commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "start-with-show: cannot start %s (%lu)\n", argv[2],
                     static_cast<unsigned long>(GetLastError()));
        return 2;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
