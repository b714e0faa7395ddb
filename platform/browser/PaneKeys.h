// The keys a browser answers in its page, and what the pane does for each: find (Ctrl+F, F3),
// print (Ctrl+P), reload (F5, Ctrl+R) and zoom (Ctrl with plus, minus, 0 or the wheel); and
// the keys of the pane's find box. Plain values only: the engine's backend names the key it
// was given and carries out the command.
#pragma once

#include <optional>
#include <string>

namespace Platform {

// The keys that mean something here; every other is Other.
enum class PaneKey { Other, F, P, R, F3, F5, Plus, Minus, Zero, Escape, Enter };

struct PaneKeyPress {
    PaneKey key = PaneKey::Other;
    bool control = false;
    bool shift = false;
    bool alt = false;
};

enum class PaneCommand {
    OpenFind,     // open the find box, or go to it where it is open
    FindNext,     // the next match of the find box's text, opening the box where it has none
    FindPrevious, // the same backwards
    CloseFind,    // close the find box, giving the focus back to the page
    Print,
    Reload,
    ZoomIn,
    ZoomOut,
    ZoomReset,
};

// What a key pressed in the page does; nothing for a key the page keeps.
std::optional<PaneCommand> PageKeyCommand(const PaneKeyPress& press);

// What a key pressed in the find box does; nothing for a key the box's text field keeps.
std::optional<PaneCommand> FindBoxKeyCommand(const PaneKeyPress& press);

// The zoom levels a step goes through, as the browsers offer them; 1 is the page's own size,
// on top of the desktop's scale.
class PaneZoom {
public:
    static constexpr double Levels[] = {0.3, 0.5, 0.67, 0.8, 0.9, 1.0, 1.1,
                                        1.25, 1.5, 1.75, 2.0, 2.5, 3.0};
    // The level `steps` steps (negative: smaller) from `level`, which need not be one of the
    // levels (the first step then goes to the next level that way); the smallest and the largest
    // level are the ends, and no step at all leaves `level` as it is.
    static double Step(double level, int steps);

    // Wheel turns come as deltas, a notch being 1 and a touchpad's swipe many small ones:
    // whole steps are taken as the deltas add up, up (negative) zooming in.
    struct Wheel {
        double pending = 0;
        bool operator==(const Wheel&) const = default;
    };
    struct WheelStep {
        Wheel wheel;
        int steps; // positive: zoom in
    };
    static WheelStep Turn(Wheel wheel, double delta);
};

// The text of the find box's answer: how many matches there are, or that there are none.
std::string FindStatusText(unsigned matches);

} // namespace Platform
