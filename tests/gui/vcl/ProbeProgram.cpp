// A program made the way a real one is: the layer's main() starts it and calls this WinMain.
#include <vcl.h>

#include <cstdio>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int showCommand) {
    std::printf("WinMain %d\n", showCommand);
    return 0;
}
