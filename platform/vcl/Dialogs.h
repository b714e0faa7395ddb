// Message boxes.
#pragma once

#include "kernel/WinTypes.h"
#include "rtl/AnsiString.h"

#include <gtkmm/messagedialog.h>

// A modal box with the text and an OK button, over the main form, titled with the
// application's title.
void ShowMessage(const AnsiString& Msg);

namespace Platform {

// A modal message box: over `parent` when there is one, on its own otherwise. Narrow texts
// are in the ANSI code page. Answers the response of the button pressed.
int ShowMessageBox(Gtk::Window* parent, const AnsiString& title, const AnsiString& text,
                   Gtk::MessageType type);

} // namespace Platform
