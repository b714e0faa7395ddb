// The process entry: the program itself starts at WinMain, as on the system it was written for.
// The program's link is where the classes its layouts create through COM come in: the component
// library hosts any OLE control and knows none of them by name.
#include "browser/WebBrowserClass.h"
#include "vcl/startup/Startup.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);

int main(int argc, char** argv) {
    Platform::RegisterWebBrowserClass();
    return Platform::RunProgram(argc, argv, &WinMain);
}
