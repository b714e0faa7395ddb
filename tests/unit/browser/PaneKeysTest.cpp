// The pane's keys: what each key does in the page and in the find box, the zoom's steps and
// the wheel's turns, and the find box's answer.
#include "browser/PaneKeys.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::PaneCommand;
using Platform::PaneKey;
using Platform::PaneKeyPress;
using Platform::PaneZoom;

// Checks the mapping from key presses to commands, the arithmetic of zoom steps and wheel turns,
// and the match count's wording. One press is looked up twice, by PageKeyCommand and by
// FindBoxKeyCommand, because the same key can mean different things depending on where the focus
// is. The functions keep nothing between calls: the wheel's gathered movement is a value that the
// caller passes in and takes back.
struct KeyCase {
    const char* name;
    PaneKeyPress press;
    std::optional<PaneCommand> inPage;
    std::optional<PaneCommand> inFindBox;
};

void PrintTo(const KeyCase& c, std::ostream* out) {
    *out << c.name;
}

// The flags follow the order control, shift, alt, so Press(PaneKey::F3, false, true) is Shift+F3.
PaneKeyPress Press(PaneKey key, bool control = false, bool shift = false, bool alt = false) {
    return PaneKeyPress{key, control, shift, alt};
}

// A nullopt_t rather than an empty optional, to keep the rows short; it means that the key is not
// taken and goes on to the page or the text field.
constexpr std::nullopt_t None = std::nullopt;

// Modifiers must match exactly: an extra Shift, Ctrl or Alt turns a known key into one that is
// left alone, with Ctrl+Shift+Plus as the exception. Enter and Escape act only in the find box and
// Ctrl+F only in the page, while zoom, print, reload and F3 work in both.
std::vector<KeyCase> Keys() {
    return {
        {"CtrlF", Press(PaneKey::F, true), PaneCommand::OpenFind, None},
        {"F3", Press(PaneKey::F3), PaneCommand::FindNext, PaneCommand::FindNext},
        {"ShiftF3", Press(PaneKey::F3, false, true), PaneCommand::FindPrevious,
         PaneCommand::FindPrevious},
        {"Enter", Press(PaneKey::Enter), None, PaneCommand::FindNext},
        {"ShiftEnter", Press(PaneKey::Enter, false, true), None, PaneCommand::FindPrevious},
        {"Escape", Press(PaneKey::Escape), None, PaneCommand::CloseFind},
        {"CtrlP", Press(PaneKey::P, true), PaneCommand::Print, PaneCommand::Print},
        {"F5", Press(PaneKey::F5), PaneCommand::Reload, PaneCommand::Reload},
        {"CtrlR", Press(PaneKey::R, true), PaneCommand::Reload, PaneCommand::Reload},
        {"CtrlPlus", Press(PaneKey::Plus, true), PaneCommand::ZoomIn, PaneCommand::ZoomIn},
        // Plus is a shifted key on many keyboards.
        {"CtrlShiftPlus", Press(PaneKey::Plus, true, true), PaneCommand::ZoomIn,
         PaneCommand::ZoomIn},
        {"CtrlMinus", Press(PaneKey::Minus, true), PaneCommand::ZoomOut, PaneCommand::ZoomOut},
        {"CtrlZero", Press(PaneKey::Zero, true), PaneCommand::ZoomReset, PaneCommand::ZoomReset},
        // Keys the page and the text field keep.
        {"F", Press(PaneKey::F), None, None},
        {"P", Press(PaneKey::P), None, None},
        {"Zero", Press(PaneKey::Zero), None, None},
        {"Plus", Press(PaneKey::Plus), None, None},
        {"CtrlShiftF", Press(PaneKey::F, true, true), None, None},
        {"CtrlShiftP", Press(PaneKey::P, true, true), None, None},
        {"CtrlShiftR", Press(PaneKey::R, true, true), None, None},
        {"ShiftF5", Press(PaneKey::F5, false, true), None, None},
        {"AltF", Press(PaneKey::F, true, false, true), None, None},
        {"AltF3", Press(PaneKey::F3, false, false, true), None, None},
        {"CtrlEnter", Press(PaneKey::Enter, true), None, None},
        {"CtrlEscape", Press(PaneKey::Escape, true), None, None},
        {"CtrlOther", Press(PaneKey::Other, true), None, None},
        {"Other", Press(PaneKey::Other), None, None},
    };
}

class KeyOfThePane : public testing::TestWithParam<KeyCase> {};

// Both lookups use non-fatal checks, so a wrong answer for the page does not hide one for the find
// box.
TEST_P(KeyOfThePane, DoesWhatABrowserDoes) {
    EXPECT_EQ(Platform::PageKeyCommand(GetParam().press), GetParam().inPage) << "in the page";
    EXPECT_EQ(Platform::FindBoxKeyCommand(GetParam().press), GetParam().inFindBox)
        << "in the find box";
}

INSTANTIATE_TEST_SUITE_P(All, KeyOfThePane, testing::ValuesIn(Keys()),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

struct ZoomCase {
    double from;
    int steps;
    double to;
};

// Printed by its values: its raw bytes hold padding.
void PrintTo(const ZoomCase& c, std::ostream* out) {
    *out << c.from << " by " << c.steps << " to " << c.to;
}

class ZoomStep : public testing::TestWithParam<ZoomCase> {};

// EXPECT_DOUBLE_EQ allows a few units in the last place, so the levels may be computed or written
// as literals.
TEST_P(ZoomStep, GoesThroughTheLevels) {
    EXPECT_DOUBLE_EQ(PaneZoom::Step(GetParam().from, GetParam().steps), GetParam().to)
        << GetParam().from << " by " << GetParam().steps;
}

// Steps count levels, not a fixed amount: three up from 1.0 pass 1.1 and 1.25 and reach 1.5.
// Values outside the range come back to the nearer end when stepped towards it, so 5.0 goes down
// to 3.0 and 0.1 goes up to 0.3.
INSTANTIATE_TEST_SUITE_P(
    All, ZoomStep,
    testing::Values(ZoomCase{1.0, 1, 1.1}, ZoomCase{1.0, -1, 0.9}, ZoomCase{1.0, 0, 1.0},
                    ZoomCase{1.1, 1, 1.25}, ZoomCase{0.9, -1, 0.8}, ZoomCase{1.0, 3, 1.5},
                    ZoomCase{1.0, -4, 0.5},
                    // The ends hold.
                    ZoomCase{3.0, 1, 3.0}, ZoomCase{0.3, -1, 0.3}, ZoomCase{1.0, 100, 3.0},
                    ZoomCase{1.0, -100, 0.3},
                    // A level between two goes to the next one the step's way.
                    ZoomCase{1.05, 1, 1.1}, ZoomCase{1.05, -1, 1.0}, ZoomCase{1.2, 1, 1.25},
                    ZoomCase{1.2, -1, 1.1}, ZoomCase{5.0, -1, 3.0}, ZoomCase{0.1, 1, 0.3}));

struct WheelCase {
    const char* name;
    // A negative delta is a turn up and zooms in, so the signs of deltas and steps are opposite.
    std::vector<double> deltas;
    std::vector<int> steps; // after each delta
};

void PrintTo(const WheelCase& c, std::ostream* out) {
    *out << c.name;
}

class WheelTurn : public testing::TestWithParam<WheelCase> {};

TEST_P(WheelTurn, TakesWholeStepsAsTheDeltasAddUp) {
    PaneZoom::Wheel wheel;
    std::vector<int> steps;
    for (const double delta : GetParam().deltas) {
        const PaneZoom::WheelStep step = PaneZoom::Turn(wheel, delta);
        // The remainder has to be carried into the next turn; without this line small deltas would
        // never add up to a step.
        wheel = step.wheel;
        steps.push_back(step.steps);
    }
    EXPECT_EQ(steps, GetParam().steps);
}

// Four deltas of -0.3 give -0.9 after the third and -1.2 after the fourth, where the step falls.
// From -2.5 two steps are taken and -0.5 is kept, which the next -0.5 completes. In the row that
// turns back, 0.6 discards the gathered -0.6 and starts afresh, so the second 0.6 makes 1.2 and
// one step out; plain adding would reach only 0.6 and no step.
INSTANTIATE_TEST_SUITE_P(
    All, WheelTurn,
    testing::Values(WheelCase{"NotchUpZoomsIn", {-1}, {1}},
                    WheelCase{"NotchDownZoomsOut", {1}, {-1}},
                    WheelCase{"NotchesInARow", {-1, -1, 1}, {1, 1, -1}},
                    WheelCase{"SmallDeltasAddUp", {-0.3, -0.3, -0.3, -0.3}, {0, 0, 0, 1}},
                    WheelCase{"ABigDeltaTakesSeveralSteps", {-2.5, -0.5}, {2, 1}},
                    WheelCase{"TurningBackDropsWhatWasGathered", {-0.6, 0.6, 0.6}, {0, 0, -1}},
                    WheelCase{"Nothing", {0}, {0}}),
    [](const testing::TestParamInfo<WheelCase>& info) { return std::string(info.param.name); });

// One match is the singular, and zero gets its own words instead of "0 matches".
TEST(FindStatus, SaysHowManyOrNotFound) {
    EXPECT_EQ(Platform::FindStatusText(0), "Not found");
    EXPECT_EQ(Platform::FindStatusText(1), "1 match");
    EXPECT_EQ(Platform::FindStatusText(3), "3 matches");
}

} // namespace
