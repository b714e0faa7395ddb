// Every transition of the downloads, as a table over plain values: the state before, the
// event, the state after and the effects in their order. Then a page that starts downloads
// again and again, and the end of a pane with downloads going.
#include "browser/DownloadFlow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace Platform::Downloads {

// Readable failures: gtest finds these through the types' namespace.
void PrintTo(const Effect& effect, std::ostream* out) {
    // Each branch prints the alternative the variant holds. An effect added to the variant needs a
    // branch here too, or a failing comparison shows nothing for it.
    if (const auto* ask = std::get_if<AskWhere>(&effect)) {
        *out << "AskWhere{" << ask->id << ", " << ask->owner << ", " << ask->name << "}";
    } else if (std::holds_alternative<CloseDialog>(effect)) {
        *out << "CloseDialog";
    } else if (const auto* save = std::get_if<SaveTo>(&effect)) {
        *out << "SaveTo{" << save->id << ", " << save->path << "}";
    } else if (const auto* cancel = std::get_if<Cancel>(&effect)) {
        *out << "Cancel{" << cancel->id << "}";
    } else if (const auto* remove = std::get_if<RemoveFile>(&effect)) {
        *out << "RemoveFile{" << remove->path << "}";
    } else if (const auto* forget = std::get_if<Forget>(&effect)) {
        *out << "Forget{" << forget->id << "}";
    } else if (const auto* write = std::get_if<WriteLine>(&effect)) {
        *out << "WriteLine{" << write->line << "}";
    }
}

// The program name is left out, as the states built by With() carry the same one. A mismatch in
// that field alone would print two equal-looking states.
void PrintTo(const State& state, std::ostream* out) {
    *out << "{asking " << state.asking << ",";
    for (const auto& [id, download] : state.downloads) {
        *out << " " << id << ": owner " << download.owner << " name " << download.name << " path "
             << download.path << ";";
    }
    *out << "}";
}

} // namespace Platform::Downloads

namespace {

using namespace Platform::Downloads;

const Owner Pane = 7;
const Owner OtherPane = 8;

// Builds a state from the two parts the cases vary. An asking of 0 means that no dialog is open,
// so no download in the cases has the id 0. The program name set here is the prefix of the lines
// the cases expect.
State With(Id asking, std::map<Id, Download> downloads) {
    State state;
    state.program = "htmlmemo";
    state.asking = asking;
    state.downloads = std::move(downloads);
    return state;
}

// Download 1 with its dialog open; download 2 being saved.
const Download Asking1{Pane, "a.txt", ""};
// The path tells the two stages apart: empty while the user is still being asked, filled in once a
// place was chosen.
const Download Saving2{Pane, "b.bin", "/home/u/Downloads/b.bin"};

// One row: Next() gets before and event, and must return after and effects. The effects are
// compared as a list, so their order counts as much as their content.
struct TransitionCase {
    const char* name;
    State before;
    Event event;
    State after;
    std::vector<Effect> effects;
    // Makes gtest show the row's name in place of its bytes.
    friend std::ostream& operator<<(std::ostream& out, const TransitionCase& c) {
        return out << c.name;
    }
};

class Transitions : public testing::TestWithParam<TransitionCase> {};

// Text from outside is changed in two ways in the rows. In a name, "../.a.txt" is held as "a.txt"
// and a line break becomes "_"; in a path or an error text written to a line, control characters
// stay readable as escapes such as \n or \x1b.
TEST_P(Transitions, ChangeTheStateAndAskForTheEffects) {
    const TransitionCase& c = GetParam();
    // Next() returns a new state and a list of effects to carry out; nothing is performed here, so
    // the whole flow can be tested without a window or a file.
    const Step step = Next(c.before, c.event);
    EXPECT_EQ(step.state, c.after);
    EXPECT_EQ(step.effects, c.effects);
}

// The rows hold these rules. One dialog is open at a time; a start during it is cancelled, written
// and forgotten without entering the state. An answer for a download other than the one asked
// about changes nothing. A finish of an unknown download still forgets it, while a failure of an
// unknown one does nothing, as after a cancel. When pane 7 closes, its dialog goes first, then
// downloads 1 and 2 are cancelled in turn, the file of 2 being removed, and both are forgotten
// last; download 4 of pane 8 stays.
INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    testing::Values(
        TransitionCase{"StartedAsksWhereWithTheSafeName",
                       With(0, {}),
                       Started{1, Pane, "../.a.txt"},
                       With(1, {{1, Asking1}}),
                       {AskWhere{1, Pane, "a.txt"}}},
        TransitionCase{"StartedWhileSavingAnotherAsksToo",
                       With(0, {{2, Saving2}}),
                       Started{1, Pane, "a.txt"},
                       With(1, {{1, Asking1}, {2, Saving2}}),
                       {AskWhere{1, Pane, "a.txt"}}},
        TransitionCase{"StartedWhileADialogIsOpenIsRefused",
                       With(1, {{1, Asking1}}),
                       Started{3, Pane, "c\n.txt"},
                       With(1, {{1, Asking1}}),
                       {Cancel{3},
                        WriteLine{"htmlmemo: download \"c_.txt\" refused: the dialog for another "
                                  "download is open"},
                        Forget{3}}},
        TransitionCase{"ChosenClosesTheDialogAndSaves",
                       With(1, {{1, Asking1}}),
                       Chosen{1, "/home/u/x.txt"},
                       With(0, {{1, Download{Pane, "a.txt", "/home/u/x.txt"}}}),
                       {CloseDialog{}, SaveTo{1, "/home/u/x.txt"}}},
        TransitionCase{"ChosenForAnotherDownloadChangesNothing",
                       With(1, {{1, Asking1}}),
                       Chosen{2, "/x"},
                       With(1, {{1, Asking1}}),
                       {}},
        TransitionCase{"DeclinedClosesTheDialogAndCancels",
                       With(1, {{1, Asking1}}),
                       Declined{1},
                       With(0, {}),
                       {CloseDialog{}, Cancel{1},
                        WriteLine{"htmlmemo: download \"a.txt\" cancelled"}, Forget{1}}},
        TransitionCase{
            "DeclinedAfterItEndedChangesNothing", With(0, {}), Declined{1}, With(0, {}), {}},
        TransitionCase{"FinishedSaysWhereItWasSaved",
                       With(0, {{2, Saving2}}),
                       Finished{2},
                       With(0, {}),
                       {WriteLine{"htmlmemo: download \"b.bin\" saved to /home/u/Downloads/b.bin"},
                        Forget{2}}},
        TransitionCase{
            "FinishedOfOneNeverHeldForgetsIt", With(0, {}), Finished{5}, With(0, {}), {Forget{5}}},
        TransitionCase{"FinishedWhileAskingChangesNothing",
                       With(1, {{1, Asking1}}),
                       Finished{1},
                       With(1, {{1, Asking1}}),
                       {}},
        TransitionCase{"FailedWhileSavingSaysWhy",
                       With(0, {{2, Saving2}}),
                       Failed{2, "No space left\non device"},
                       With(0, {}),
                       {WriteLine{"htmlmemo: download \"b.bin\" to /home/u/Downloads/b.bin "
                                  "failed: No space left\\non device"},
                        Forget{2}}},
        TransitionCase{
            "FailedWhileAskingClosesTheDialog",
            With(1, {{1, Asking1}}),
            Failed{1, "gone"},
            With(0, {}),
            {CloseDialog{}, WriteLine{"htmlmemo: download \"a.txt\" failed: gone"}, Forget{1}}},
        TransitionCase{"FailedAfterACancelChangesNothing",
                       With(0, {}),
                       Failed{1, "cancelled"},
                       With(0, {}),
                       {}},
        TransitionCase{"OwnerClosedTakesItsDownloadsAlong",
                       With(1, {{1, Asking1}, {2, Saving2}, {4, Download{OtherPane, "d", "/d"}}}),
                       OwnerClosed{Pane},
                       With(0, {{4, Download{OtherPane, "d", "/d"}}}),
                       {CloseDialog{}, Cancel{1},
                        WriteLine{"htmlmemo: download \"a.txt\" cancelled: its window closed"},
                        Cancel{2}, RemoveFile{"/home/u/Downloads/b.bin"},
                        WriteLine{"htmlmemo: download \"b.bin\" cancelled: its window closed"},
                        Forget{1}, Forget{2}}},
        TransitionCase{"OwnerClosedLeavesAnotherPanesDialog",
                       With(1, {{1, Asking1}}),
                       OwnerClosed{OtherPane},
                       With(1, {{1, Asking1}}),
                       {}},
        TransitionCase{
            "PathsInLinesAreEscaped",
            With(0, {{2, Download{Pane, "b", "/tmp/a\x1b]0;x\x07"}}}),
            Finished{2},
            With(0, {}),
            {WriteLine{"htmlmemo: download \"b\" saved to /tmp/a\\x1b]0;x\\x07"}, Forget{2}}}),
    [](const testing::TestParamInfo<TransitionCase>& info) {
        // The row names double as test names, so they must be unique and hold letters, digits or
        // underscores.
        return std::string(info.param.name);
    });

// A page that starts a download ten times gets one dialog; each other start is refused with a
// line, and once the dialog is answered the next start asks again.
TEST(DownloadSequences, APageStartingDownloadsAgainAndAgainGetsOneDialog) {
    State state = With(0, {});
    unsigned asked = 0;
    unsigned refused = 0;
    for (Id id = 1; id <= 10; ++id) {
        // Id 1 finds no dialog and opens one; ids 2 to 10 find it still open, since nothing in the
        // loop answers it.
        Step step = Next(state, Started{id, Pane, "x.bin"});
        state = step.state;
        for (const Effect& effect : step.effects) {
            asked += std::holds_alternative<AskWhere>(effect) ? 1 : 0;
            // In this loop a Cancel can come from a refusal alone, so counting Cancels counts
            // refusals.
            refused += std::holds_alternative<Cancel>(effect) ? 1 : 0;
        }
    }
    EXPECT_EQ(asked, 1u);
    EXPECT_EQ(refused, 9u);
    // The nine refused downloads leave no trace in the state; download 1 is the one held.
    EXPECT_EQ(state.downloads.size(), 1u);
    // Declining sets asking back to 0. The effects of this step are dropped, as they have a row of
    // their own in the table.
    state = Next(state, Declined{1}).state;
    const Step again = Next(state, Started{11, Pane, "x.bin"});
    // Comparing the whole list also shows that the start is not refused: a refusal would bring
    // Cancel, WriteLine and Forget instead.
    EXPECT_EQ(again.effects, (std::vector<Effect>{AskWhere{11, Pane, "x.bin"}}));
}

} // namespace
