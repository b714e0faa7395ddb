// Prints the system's text for an error code, as FormatMessage gives it in the prefix the
// tests run in, without its trailing period and line break; nothing when the system has none.
// The end-to-end tests compare the program's error boxes with it.
//
// usage: system-message HEXCODE
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: system-message HEXCODE\n");
        return 2;
    }
    const auto code = static_cast<DWORD>(std::strtoul(argv[1], nullptr, 16));
    char text[4096];
    DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                  nullptr, code, 0, text, sizeof text, nullptr);
    while (length > 0 &&
           (static_cast<unsigned char>(text[length - 1]) <= ' ' || text[length - 1] == '.')) {
        --length;
    }
    std::fwrite(text, 1, length, stdout);
    return 0;
}
