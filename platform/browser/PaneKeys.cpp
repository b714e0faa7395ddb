// The pane's keys and zoom steps.
#include "browser/PaneKeys.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Platform {

std::optional<PaneCommand> PageKeyCommand(const PaneKeyPress& press) {
    if (press.alt) {
        return std::nullopt;
    }
    if (!press.control) {
        switch (press.key) {
        case PaneKey::F3:
            return press.shift ? PaneCommand::FindPrevious : PaneCommand::FindNext;
        case PaneKey::F5:
            return press.shift ? std::nullopt : std::optional(PaneCommand::Reload);
        default:
            return std::nullopt;
        }
    }
    // Plus is a shifted key on many keyboards, and Ctrl+= zooms in as Ctrl++ does.
    switch (press.key) {
    case PaneKey::Plus:
        return PaneCommand::ZoomIn;
    case PaneKey::Minus:
        return PaneCommand::ZoomOut;
    case PaneKey::Zero:
        return press.shift ? std::nullopt : std::optional(PaneCommand::ZoomReset);
    case PaneKey::F:
        return press.shift ? std::nullopt : std::optional(PaneCommand::OpenFind);
    case PaneKey::P:
        return press.shift ? std::nullopt : std::optional(PaneCommand::Print);
    case PaneKey::R:
        return press.shift ? std::nullopt : std::optional(PaneCommand::Reload);
    default:
        return std::nullopt;
    }
}

std::optional<PaneCommand> FindBoxKeyCommand(const PaneKeyPress& press) {
    if (press.alt) {
        return std::nullopt;
    }
    if (!press.control) {
        switch (press.key) {
        case PaneKey::Enter:
        case PaneKey::F3:
            return press.shift ? PaneCommand::FindPrevious : PaneCommand::FindNext;
        case PaneKey::Escape:
            return press.shift ? std::nullopt : std::optional(PaneCommand::CloseFind);
        default:
            return PageKeyCommand(press);
        }
    }
    // The page's other keys work from the box too; Ctrl+F keeps the box.
    const std::optional<PaneCommand> command = PageKeyCommand(press);
    return command == PaneCommand::OpenFind ? std::nullopt : command;
}

double PaneZoom::Step(double level, int steps) {
    constexpr int count = static_cast<int>(std::size(Levels));
    constexpr double near = 1e-9;
    if (steps == 0) {
        return level;
    }
    // The first step goes to the next level the step's way, from a level between two too.
    int at = 0;
    if (steps > 0) {
        at = count - 1;
        for (int i = count - 1; i >= 0 && Levels[i] > level + near; --i) {
            at = i + steps - 1;
        }
    } else {
        at = 0;
        for (int i = 0; i < count && Levels[i] < level - near; ++i) {
            at = i + steps + 1;
        }
    }
    return Levels[std::clamp(at, 0, count - 1)];
}

PaneZoom::WheelStep PaneZoom::Turn(Wheel wheel, double delta) {
    const double turn = -delta;
    // A turn the other way drops what the first way had gathered.
    if ((turn > 0 && wheel.pending < 0) || (turn < 0 && wheel.pending > 0)) {
        wheel.pending = 0;
    }
    wheel.pending += turn;
    const int steps = static_cast<int>(std::trunc(wheel.pending));
    wheel.pending -= steps;
    return WheelStep{wheel, steps};
}

std::string FindStatusText(unsigned matches) {
    if (matches == 0) {
        return "Not found";
    }
    return matches == 1 ? "1 match" : std::to_string(matches) + " matches";
}

} // namespace Platform
