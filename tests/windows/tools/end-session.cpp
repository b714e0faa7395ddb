// Ends the session for one program as the system does when the user logs off: each top-level
// window of the program's process, shown or not, is asked WM_QUERYENDSESSION, and when all
// agree, each is told WM_ENDSESSION with TRUE. As the system may, it ends the process as soon
// as all have returned from that, with exit code 99, so that a program that had not finished
// by then shows it.
//
// usage: end-session EXE_NAME    (the program's file name, htmlmemo.exe)
// Prints what the windows answered, and whether the process had to be ended. Exit code: 0 when
// all agreed and were told, 1 when one refused, 2 when no process of that name has a window.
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

// The answers to the messages sent to all windows at once.
struct Answers {
    std::size_t pending = 0;
    bool refused = false;
};

void CALLBACK Answered(HWND, UINT message, ULONG_PTR data, LRESULT result) {
    auto& answers = *reinterpret_cast<Answers*>(data);
    --answers.pending;
    if (message == WM_QUERYENDSESSION && result == FALSE) {
        answers.refused = true;
    }
}

// Sends the message to every window at once, as the system does, and waits until each has
// returned from it, or its process has ended, or the time is up.
bool SendToAll(const Search& search, const std::vector<HANDLE>& processes, UINT message,
               WPARAM wParam) {
    Answers answers;
    for (const HWND hwnd : search.windows) {
        if (SendMessageCallbackA(hwnd, message, wParam, 0, &Answered,
                                 reinterpret_cast<ULONG_PTR>(&answers))) {
            ++answers.pending;
        }
    }
    const DWORD deadline = GetTickCount() + 30000;
    while (answers.pending > 0 && GetTickCount() < deadline) {
        const DWORD ended = WaitForMultipleObjects(static_cast<DWORD>(processes.size()),
                                                   processes.data(), TRUE, 0);
        if (ended != WAIT_TIMEOUT && ended != WAIT_FAILED) {
            break;
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG pending;
        while (PeekMessageA(&pending, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageA(&pending);
        }
    }
    return !answers.refused;
}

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
    std::vector<HANDLE> processes;
    for (const DWORD id : search.processes) {
        if (const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id)) {
            processes.push_back(process);
        }
    }
    // As the system does: the question first, and the end only when every window agreed.
    const bool agreed = SendToAll(search, processes, WM_QUERYENDSESSION, 0);
    std::printf("%zu windows %s\n", search.windows.size(), agreed ? "agreed" : "refused");
    SendToAll(search, processes, WM_ENDSESSION, agreed ? TRUE : FALSE);
    for (const HANDLE process : processes) {
        if (agreed && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) {
            std::printf("the process was still running: ended\n");
            TerminateProcess(process, 99);
        }
        CloseHandle(process);
    }
    std::fflush(stdout);
    return agreed ? 0 : 1;
}
