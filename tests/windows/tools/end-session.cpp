// Ends the session for one program as the system does when the user logs off: each top-level
// window of the program's process, shown or not, is asked WM_QUERYENDSESSION, and when all
// agree, each is told WM_ENDSESSION with TRUE. Unlike the system it doesn't end the process
// afterwards, so that a test sees whether the program ended itself.
//
// usage: end-session EXE_NAME    (the program's file name, htmlmemo.exe)
// Prints what the windows answered. Exit code: 0 when all agreed and were told, 1 when one
// refused, 2 when no process of that name has a window.
#include <windows.h>

#include <tlhelp32.h>

#include <cstdio>
#include <vector>

namespace {

std::vector<DWORD> ProcessesNamed(const char* name) {
    std::vector<DWORD> processes;
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) {
        return processes;
    }
    PROCESSENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32First(snapshot, &entry); more; more = Process32Next(snapshot, &entry)) {
        if (lstrcmpiA(entry.szExeFile, name) == 0) {
            processes.push_back(entry.th32ProcessID);
        }
    }
    CloseHandle(snapshot);
    return processes;
}

struct Search {
    std::vector<DWORD> processes;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND hwnd, LPARAM data) {
    auto& search = *reinterpret_cast<Search*>(data);
    DWORD process = 0;
    GetWindowThreadProcessId(hwnd, &process);
    for (const DWORD wanted : search.processes) {
        if (process == wanted) {
            search.windows.push_back(hwnd);
        }
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: end-session EXE_NAME\n");
        return 2;
    }
    Search search;
    search.processes = ProcessesNamed(argv[1]);
    EnumWindows(&Collect, reinterpret_cast<LPARAM>(&search));
    if (search.windows.empty()) {
        std::printf("no window of %s\n", argv[1]);
        return 2;
    }
    // As the system does: the answers first, and the end only when every window agreed.
    bool agreed = true;
    for (const HWND hwnd : search.windows) {
        DWORD_PTR answer = 0;
        if (SendMessageTimeoutA(hwnd, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, 5000, &answer) &&
            answer == FALSE) {
            agreed = false;
        }
    }
    std::printf("%zu windows %s\n", search.windows.size(), agreed ? "agreed" : "refused");
    for (const HWND hwnd : search.windows) {
        // A window whose process ended on an earlier one no longer answers; that is no error.
        DWORD_PTR ignored = 0;
        SendMessageTimeoutA(hwnd, WM_ENDSESSION, agreed ? TRUE : FALSE, 0, SMTO_NORMAL, 30000,
                            &ignored);
    }
    std::fflush(stdout);
    return agreed ? 0 : 1;
}
