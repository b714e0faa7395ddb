// Where the program's window and controls are, from the program's stored layout (the same
// text the program reads) and the rule by which the form scales it: every edge follows the
// ratio of the form's text height on this desktop to the stored one. The end-to-end display
// runs at the stored 96 pixels per inch with the stored font, where that ratio is one.
#pragma once

#include "Driver.h"

#include <string>

namespace EndToEnd {

struct StoredLayout {
    Rect frame;  // the window, frame included, on the screen
    Rect pane;   // the browser pane, in client coordinates
    Rect button;
    Rect memo;
    std::string caption;

    // The middle of a control, where a click goes.
    static int MiddleX(const Rect& rect) { return rect.x + rect.width / 2; }
    static int MiddleY(const Rect& rect) { return rect.y + rect.height / 2; }
};

// The layout read from the program's source, scaled for the end-to-end display.
const StoredLayout& Layout();

} // namespace EndToEnd
