// Does what Close on a program's task-bar button does: sends WM_SYSCOMMAND with SC_CLOSE to the
// window that carries the button, the program's shown top-level window with the title that
// is owned by none and no tool window. Windows of no size count: the button is the window's
// all the same.
//
// usage: task-bar-close TITLE
// Exit code 0 when the command was posted, 3 when no window carries such a button.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

struct Search {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindButtonWindow(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    char title[512] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    if (std::strcmp(title, search->title) == 0 && IsWindowVisible(hwnd) &&
        GetWindow(hwnd, GW_OWNER) == nullptr &&
        (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: task-bar-close TITLE\n");
        return 2;
    }
    Search search{argv[1], nullptr};
    EnumWindows(FindButtonWindow, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::printf("no window\n");
        return 3;
    }
    if (!PostMessageA(search.found, WM_SYSCOMMAND, SC_CLOSE, 0)) {
        std::fprintf(stderr, "task-bar-close: the command could not be posted (%lu)\n",
                     static_cast<unsigned long>(GetLastError()));
        return 1;
    }
    return 0;
}
