// The process entry: the program itself starts at WinMain, as on the system it was written for.
#include "vcl/startup/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int main(int argc, char** argv) {
    return Platform::RunProgram(argc, argv, &WinMain);
}
