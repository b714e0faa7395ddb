// A program made the way a real one is: the layer's main() starts it and calls this WinMain.
// It prints what it was started with, the toolkit's kind of display and the application's
// title. Asked on its command line, it raises an exception in the message loop ("loop-error")
// or out of WinMain ("startup-error"), answers the box that reports it, and prints what the
// box showed once the exit procedures run, which is after the start-up error report too.
#include <vcl.h>

#include "Toolkit.h"

#include <gdk/gdk.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

std::unique_ptr<GuiTests::MessageBoxAnswerer> Answerer;

void PrintBox() {
    const GuiTests::SeenMessageBox& box = Answerer->Seen();
    std::printf("Boxes %d\n", Answerer->Count());
    if (box.seen) {
        std::printf("Box caption: %s\nBox text: %s\nBox icon: %s%s\n", box.title.c_str(),
                    box.text.c_str(), box.iconName.c_str(),
                    box.iconShown && box.iconDrawn ? " shown" : "");
    }
    std::fflush(stdout);
    Answerer.reset();
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int showCommand) {
    std::printf("WinMain %d\n", showCommand);
    std::printf("Display %s\n", G_OBJECT_TYPE_NAME(gdk_display_get_default()));
    std::printf("Title %s\n", Application->GetTitle().c_str());
    std::fflush(stdout);
    const std::string command = commandLine;
    if (command.empty()) {
        return 0;
    }
    Answerer = std::make_unique<GuiTests::MessageBoxAnswerer>();
    Platform::AddExitProc(PrintBox);
    Application->Initialize();
    if (command == "loop-error") {
        try {
            throw Exception("Probe failure");
        } catch (...) {
            Application->HandleException(Application);
        }
        return 0;
    }
    if (command == "startup-error") {
        throw Exception("Probe failure");
    }
    std::printf("Unknown command %s\n", command.c_str());
    return 2;
}
