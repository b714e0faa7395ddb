// Looks at another program's window from outside, as the end-to-end tests under Wine need it:
// the top-level window with a given title, its frame, client area and scroll bars, and the
// controls in it; or the text of one of its controls.
//
// usage: inspect-window TITLE              one line for the window, one for each control
//        inspect-window TITLE --text CLASS the text of the first control of that class that
//                                          has one
//        inspect-window TITLE --styles     the window's handle, owner and styles, and its
//                                          controls' (see below)
//
// Lines (screen coordinates, which are the X display's under Wine):
//   window CLASS LEFT TOP WIDTH HEIGHT client LEFT TOP WIDTH HEIGHT hscroll 0|1 vscroll 0|1
//          state normal|maximized|minimized
//   child CLASS LEFT TOP WIDTH HEIGHT visible 0|1 focus 0|1 [top-line N]
// where an edit control also tells the first of its lines in view. With --styles (handles and
// styles in hexadecimal, handles as 0x0 for none):
//   window HANDLE style STYLE exstyle EXSTYLE owner HANDLE
//   owner HANDLE style STYLE exstyle EXSTYLE visible 0|1 owner HANDLE title TITLE
//                                     (when it has an owner: that one, and its own owner)
//   child CLASS HANDLE style STYLE exstyle EXSTYLE
// A window counts when it shows and either has a size or is minimised. When no such window is
// there, it prints "no window" and ends with exit code 3, so that a
// test can tell the answer from a failure of the tool (or of Wine) to run at all.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::string ClassOf(HWND hwnd) {
    char name[256] = {};
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

struct Search {
    const char* title;
    HWND found;
};

BOOL CALLBACK FindTopLevel(HWND hwnd, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    char title[512] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    // Shown, minimised too; a window of no size that is not minimised is nothing anyone
    // sees, as the application's window, which carries the task-bar button, and its title.
    RECT place{};
    GetWindowRect(hwnd, &place);
    const bool seen = IsIconic(hwnd) || (place.right > place.left && place.bottom > place.top);
    if (std::strcmp(title, search->title) == 0 && IsWindowVisible(hwnd) && seen) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        children.push_back(child);
    }
    return children;
}

// The focus of the thread that owns the window.
HWND FocusOf(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) ? info.hwndFocus
                                                                              : nullptr;
}

} // namespace

// A handle as the stand-in control's log writes it.
std::string HandleText(HWND window) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llx",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

void PrintStyles(HWND window) {
    const HWND owner = GetWindow(window, GW_OWNER);
    std::printf("window %s style 0x%lx exstyle 0x%lx owner %s\n", HandleText(window).c_str(),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongA(window, GWL_EXSTYLE)),
                HandleText(owner).c_str());
    if (owner != nullptr) {
        char title[512] = {};
        GetWindowTextA(owner, title, sizeof title);
        std::printf("owner %s style 0x%lx exstyle 0x%lx visible %d owner %s title %s\n",
                    HandleText(owner).c_str(),
                    static_cast<unsigned long>(GetWindowLongA(owner, GWL_STYLE)),
                    static_cast<unsigned long>(GetWindowLongA(owner, GWL_EXSTYLE)),
                    IsWindowVisible(owner) ? 1 : 0, HandleText(GetWindow(owner, GW_OWNER)).c_str(),
                    title);
    }
    for (HWND child : ChildrenOf(window)) {
        std::printf("child %s %s style 0x%lx exstyle 0x%lx\n", ClassOf(child).c_str(),
                    HandleText(child).c_str(),
                    static_cast<unsigned long>(GetWindowLongA(child, GWL_STYLE)),
                    static_cast<unsigned long>(GetWindowLongA(child, GWL_EXSTYLE)));
    }
}

int main(int argc, char** argv) {
    const bool styles = argc == 3 && std::strcmp(argv[2], "--styles") == 0;
    if (argc != 2 && !styles && !(argc == 4 && std::strcmp(argv[2], "--text") == 0)) {
        std::fprintf(stderr, "usage: inspect-window TITLE [--text CLASS | --styles]\n");
        return 2;
    }
    // In the screen's own pixels, as the program (aware of the desktop's pixels per inch)
    // and the X display see them, not scaled as for a program made for 96.
    SetProcessDPIAware();
    Search search{argv[1], nullptr};
    EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&search));
    if (search.found == nullptr) {
        std::printf("no window\n");
        return 3;
    }
    const HWND window = search.found;

    if (styles) {
        PrintStyles(window);
        return 0;
    }
    if (argc == 4) {
        for (HWND child : ChildrenOf(window)) {
            // WM_GETTEXT crosses processes: the system copies the text over.
            const LRESULT length = SendMessageA(child, WM_GETTEXTLENGTH, 0, 0);
            if (ClassOf(child) == argv[3] && length > 0) {
                _setmode(_fileno(stdout), _O_BINARY); // the text's own line breaks, unchanged
                std::string text(static_cast<std::size_t>(length) + 1, '\0');
                const LRESULT copied = SendMessageA(child, WM_GETTEXT, text.size(),
                                                    reinterpret_cast<LPARAM>(text.data()));
                std::fwrite(text.data(), 1, static_cast<std::size_t>(copied), stdout);
                return 0;
            }
        }
        std::fprintf(stderr, "inspect-window: no control of class %s with a text\n", argv[3]);
        return 1;
    }

    RECT outer{};
    GetWindowRect(window, &outer);
    RECT client{};
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    const char* state = IsIconic(window) ? "minimized" : IsZoomed(window) ? "maximized" : "normal";
    std::printf("window %s %ld %ld %ld %ld client %ld %ld %ld %ld hscroll %d vscroll %d state %s\n",
                ClassOf(window).c_str(), outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top, origin.x, origin.y, client.right, client.bottom,
                (style & WS_HSCROLL) != 0 ? 1 : 0, (style & WS_VSCROLL) != 0 ? 1 : 0, state);
    const HWND focus = FocusOf(window);
    for (HWND child : ChildrenOf(window)) {
        RECT place{};
        GetWindowRect(child, &place);
        const bool focused = focus != nullptr && (focus == child || IsChild(child, focus));
        std::printf("child %s %ld %ld %ld %ld visible %d focus %d", ClassOf(child).c_str(),
                    place.left, place.top, place.right - place.left, place.bottom - place.top,
                    IsWindowVisible(child) ? 1 : 0, focused ? 1 : 0);
        if (ClassOf(child) == "Edit") {
            std::printf(" top-line %ld",
                        static_cast<long>(SendMessageA(child, EM_GETFIRSTVISIBLELINE, 0, 0)));
        }
        std::printf("\n");
    }
    return 0;
}
