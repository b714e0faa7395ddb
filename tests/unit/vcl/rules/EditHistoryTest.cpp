// The steps of a text box's undo: which changes Undo takes back together, where it stops, and
// what Redo puts back.
#include "vcl/rules/EditHistory.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::EditHistory;
using Platform::EditSource;
using Platform::TextChange;

struct Edit {
    TextChange change;
    EditSource source;
    // True for the later part of one user or program action, such as the letter typed over a
    // selection after the selection's removal. It is handed to Recorded, which then keeps the
    // change in the step before it.
    bool sameAction = false;
};

// The byte offset of character `at` in UTF-8 text.
std::size_t ByteOffset(const std::string& text, long at) {
    // Each round passes one lead byte and the continuation bytes (10xxxxxx) after it. In
    // "\xC3\xA9x" character 1 is at byte 2. The offset isn't held to the text's size, so a
    // position beyond the end gives an offset beyond it too.
    std::size_t offset = 0;
    for (long n = 0; n < at; ++n) {
        ++offset;
        while (offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) == 0x80) {
            ++offset;
        }
    }
    return offset;
}

// Makes the change to the text, checking that what it removes is there.
std::string Applied(std::string text, const TextChange& change) {
    const std::size_t at = ByteOffset(text, change.at);
    // This check doesn't stop the test: the replacement below still runs, and removes as many
    // bytes as the change claims.
    EXPECT_EQ(text.substr(at, change.removed.size()), change.removed)
        << "the change removes what the text doesn't hold there";
    text.replace(at, change.removed.size(), change.inserted);
    return text;
}

// Reads the text as the box would.
Platform::TextReader ReaderOf(const std::string& text) {
    // The reader holds a reference, so the string has to outlive it, and it sees the text as it is
    // when called, not when the reader was made. The tests here make one for a single call, before
    // the change is applied.
    return [&text](long at, long count) {
        const std::size_t from = ByteOffset(text, at);
        return text.substr(from, ByteOffset(text, at + count) - from);
    };
}

// For histories of short texts, which never read the box.
std::string Unread(long, long) {
    // The failure is recorded without leaving the function, so an empty string is still returned
    // to the caller.
    ADD_FAILURE() << "a short text was read back";
    return {};
}

// Typing `typed` one character at a time from character `at` on.
std::vector<Edit> Typed(long at, const std::string& typed) {
    std::vector<Edit> edits;
    for (std::size_t i = 0; i < typed.size();) {
        // Finds the end of the whole UTF-8 character, so that a multi-byte letter is one edit, as
        // a single key press would be.
        std::size_t end = i + 1;
        while (end < typed.size() && (static_cast<unsigned char>(typed[end]) & 0xC0) == 0x80) {
            ++end;
        }
        // The position grows by one per character whatever its length in bytes, as TextChange
        // counts characters.
        edits.push_back({{at++, "", typed.substr(i, end - i)}, EditSource::Typing});
        i = end;
    }
    return edits;
}

// Backspace pressed once for each character of `text`, which ends before character `end`.
std::vector<Edit> Backspaced(long end, const std::string& text) {
    // Takes the text from its end, one byte at a time, so it suits ASCII only. Backspaced(5, "ab
    // cd") removes "d" at 4, then "c" at 3, then the space at 2.
    std::vector<Edit> edits;
    for (auto c = text.rbegin(); c != text.rend(); ++c) {
        edits.push_back({{--end, std::string(1, *c), ""}, EditSource::Deleting});
    }
    return edits;
}

// Delete pressed once for each character of `text`, which starts at character `at`.
std::vector<Edit> DeletedForward(long at, const std::string& text) {
    // The position stays the same for each press, since the text after the removed character
    // closes up to it. One byte is one character here, so this too is for ASCII only.
    std::vector<Edit> edits;
    for (char c : text) {
        edits.push_back({{at, std::string(1, c), ""}, EditSource::Deleting});
    }
    return edits;
}

// Joins two runs of edits. Positions aren't shifted, so those in the second run have to fit the
// text the first one leaves.
std::vector<Edit> Then(std::vector<Edit> first, const std::vector<Edit>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

struct HistoryCase {
    const char* name;
    std::string start;
    // Applied in order, each with its position in the text the edits before it left.
    std::vector<Edit> edits;
    std::vector<std::string> undone; // the text after each Undo, until Undo does nothing
};

void PrintTo(const HistoryCase& c, std::ostream* out) {
    *out << c.name;
}

// To add a case, follow the text through its edits. In the move case "abc" becomes "abcd" by
// typing, "abcda" by the paste and "bcda" by the removal marked as the same action, then "cda" by
// Delete. Undo therefore gives "bcda", skipping the halfway "abcda", then "abcd" and "abc".
std::vector<HistoryCase> Cases() {
    return {
        {"AWordAndTheSpaceAfterItAreOneStep", "", Typed(0, "ab cd"), {"ab ", ""}},
        {"ALineBreakGoesWithTheWordBeforeIt", "", Typed(0, "ab\n\ncd"), {"ab\n\n", ""}},
        {"SpacesTypedAfterSpacesStayInTheStep", "", Typed(0, "a   b"), {"a   ", ""}},
        {"TypingElsewhereStartsAStep", "",
         Then(Typed(0, "ab"), Typed(0, "c")), {"ab", ""}},
        {"CharactersCountAsCharactersNotBytes", "",
         Typed(0, "\xC3\xA9\xE5\x85\xB3x"), {""}},
        {"BackspaceTakesAWordThenTheSpacesBeforeItWithTheWordBefore", "ab cd",
         Backspaced(5, "ab cd"), {"ab ", "ab cd"}},
        {"DeleteTakesAWordWithTheSpacesAfterIt", "ab cd",
         DeletedForward(0, "ab cd"), {"cd", "ab cd"}},
        {"BackspaceAfterTypingIsAStepOfItsOwn", "",
         Then(Typed(0, "abc"), Backspaced(3, "c")), {"abc", ""}},
        {"APasteIsOneStepAndJoinsNothing", "",
         Then(Then(Typed(0, "a"), {{{1, "", "bc d"}, EditSource::Paste}}), Typed(5, "e")),
         {"abc d", "a", ""}},
        {"ADroppedLetterJoinsNoTyping", "",
         Then(Then(Typed(0, "ab"), {{{2, "", "c"}, EditSource::Paste}}), Typed(3, "d")),
         {"abc", "ab", ""}},
        {"AMoveWithinTheBoxIsOneStepAndADeleteAtItsOldPlaceAnother", "abc",
         Then(Then(Typed(3, "d"), {{{4, "", "a"}, EditSource::Paste},
                                   {{0, "a", ""}, EditSource::Paste, true}}),
              DeletedForward(0, "b")),
         {"bcda", "abcd", "abc"}},
        {"TwoPastesInARowAreTwoSteps", "",
         {{{0, "", "a"}, EditSource::Paste}, {{1, "", "b"}, EditSource::Paste}}, {"a", ""}},
        {"ACutIsOneStep", "abcd", {{{1, "bc", ""}, EditSource::Cut}}, {"abcd"}},
        {"ALetterCutOrMovedOutJoinsNoDeleteAfterIt", "abcd",
         Then({{{1, "b", ""}, EditSource::Cut}}, DeletedForward(1, "c")), {"acd", "abcd"}},
        {"TheDeletionOfASelectionIsOneStepAndBackspaceAfterItAnother", "abcd",
         {{{1, "bc", ""}, EditSource::Deleting}, {{0, "a", ""}, EditSource::Deleting}},
         {"ad", "abcd"}},
        {"TypingOverASelectionIsOneStepWithItsWord", "abc",
         {{{0, "abc", ""}, EditSource::Deleting},
          {{0, "", "x"}, EditSource::Typing, true},
          {{1, "", "y"}, EditSource::Typing}},
         {"abc"}},
        {"TheProgramsSettingOfTheTextIsOneStep", "abc",
         Then({{{0, "abc", ""}, EditSource::Program},
               {{0, "", "xyz"}, EditSource::Program, true}},
              Typed(3, "q")),
         {"xyz", "abc"}},
        {"TheProgramsChangesInARowAreOneStep", "abc",
         Then(Then(Typed(3, "d"), {{{0, "abcd", ""}, EditSource::Program},
                                   {{0, "", "x\n"}, EditSource::Program},
                                   {{2, "", "y\n"}, EditSource::Program}}),
              Then(Typed(4, "e"), {{{5, "", "z"}, EditSource::Program}})),
         {"x\ny\ne", "x\ny\n", "abcd", "abc"}},
        {"TypingAfterTheProgramsTextStartsAStep", "",
         Then({{{0, "", "a"}, EditSource::Program}}, Typed(1, "b")), {"a", ""}},
        {"UndoStopsAtTheStartingText", "starting text", {}, {}},
        {"ALongPasteAndTheProgramsLongTextAreReadBackFromTheBox", "ab",
         Then({{{1, "", std::string(100'000, 'x')}, EditSource::Paste},
               {{0, "a" + std::string(100'000, 'x') + "b", ""}, EditSource::Program},
               {{0, "", std::string(70'000, 'y')}, EditSource::Program},
               {{70'000, "", std::string(70'000, 'z')}, EditSource::Program}},
              Typed(140'000, "q")),
         {std::string(70'000, 'y') + std::string(70'000, 'z'),
          "a" + std::string(100'000, 'x') + "b", "ab"}},
    };
}

// The text after each Undo until Undo does nothing, and then after Redo as often.
class EditSteps : public testing::TestWithParam<HistoryCase> {};

TEST_P(EditSteps, UndoTakesBackStepByStepToTheStartAndRedoPutsThemBack) {
    const HistoryCase& c = GetParam();
    EditHistory history;
    std::string text = c.start;
    for (const Edit& edit : c.edits) {
        // The change is recorded before it is applied, so the reader still shows the text without
        // it. Text the history holds only by its length can then be read back before this change
        // removes it.
        history = Platform::Recorded(std::move(history), edit.change, edit.source, edit.sameAction,
                                     ReaderOf(text));
        text = Applied(text, edit.change);
    }
    const std::string edited = text;

    std::vector<std::string> undone;
    for (;;) {
        // Undo needs the reader because the box may hold the only copy of a long insertion, which
        // has to be fetched before it is taken out, or Redo would have nothing to put back.
        Platform::Replay replay = Platform::Undone(std::move(history), ReaderOf(text));
        history = std::move(replay.history);
        // No changes means there is no step left; this is how both loops end.
        if (replay.changes.empty()) {
            break;
        }
        // The changes of a step are applied in the order given, each one's position counting in
        // the text the one before it left.
        for (const TextChange& change : replay.changes) {
            text = Applied(text, change);
        }
        undone.push_back(text);
        // A step holds at least one edit, so more steps than edits means the loop would run on
        // without end.
        ASSERT_LE(undone.size(), c.edits.size()) << "Undo never stops";
    }
    EXPECT_EQ(undone, c.undone);

    std::size_t redos = 0;
    for (;;) {
        // Redo takes no reader: whatever it inserts must already have been stored in the history
        // by Undo.
        Platform::Replay replay = Platform::Redone(std::move(history));
        history = std::move(replay.history);
        if (replay.changes.empty()) {
            break;
        }
        for (const TextChange& change : replay.changes) {
            text = Applied(text, change);
        }
        ++redos;
        ASSERT_LE(redos, c.undone.size()) << "Redo never stops";
    }
    // Redo has to take the same number of steps as Undo did and end at the edited text, so the
    // steps are neither merged nor split on the way back.
    EXPECT_EQ(redos, c.undone.size());
    EXPECT_EQ(text, edited);
}

INSTANTIATE_TEST_SUITE_P(Edits, EditSteps, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<HistoryCase>& info) {
                             return info.param.name;
                         });

// After "a" is undone, pasting "b" drops it from the redo steps. Redo then gives nothing, and the
// next Undo removes only "b".
TEST(EditHistory, ANewChangeForgetsWhatRedoWouldPutBack) {
    EditHistory history;
    history = Platform::Recorded(std::move(history), {0, "", "a"}, EditSource::Paste, false, Unread);
    Platform::Replay replay = Platform::Undone(std::move(history), Unread);
    history = Platform::Recorded(std::move(replay.history), {0, "", "b"}, EditSource::Paste,
                                 false, Unread);
    replay = Platform::Redone(std::move(history));
    EXPECT_TRUE(replay.changes.empty());
    replay = Platform::Undone(std::move(replay.history), Unread);
    EXPECT_EQ(replay.changes, (std::vector<TextChange>{{0, "b", ""}}));
}

TEST(EditHistory, TypingAfterARedoneStepStartsAStepOfItsOwn) {
    EditHistory history;
    for (const Edit& edit : Typed(0, "ab")) {
        history = Platform::Recorded(std::move(history), edit.change, edit.source, false, Unread);
    }
    // Undo followed by Redo leaves "ab" in place again, so "c" at 2 continues the word by its
    // position alone. Undo must still remove only "c", as the redone step is closed to further
    // typing.
    history = Platform::Redone(Platform::Undone(std::move(history), Unread).history).history;
    history = Platform::Recorded(std::move(history), {2, "", "c"}, EditSource::Typing, false, Unread);
    const Platform::Replay replay = Platform::Undone(std::move(history), Unread);
    EXPECT_EQ(replay.changes, (std::vector<TextChange>{{2, "c", ""}}));
}

TEST(EditHistory, KeepsTheLatestStepsUpToItsLimit) {
    EditHistory history;
    // Each paste is a step of its own, so this makes 20 more steps than the history keeps.
    const std::size_t made = EditHistory::MaxSteps + 20;
    for (std::size_t i = 0; i < made; ++i) {
        history = Platform::Recorded(std::move(history),
                                     {static_cast<long>(i), "", "x"}, EditSource::Paste, false, Unread);
    }
    std::size_t undone = 0;
    long lastAt = -1;
    for (;;) {
        Platform::Replay replay = Platform::Undone(std::move(history), Unread);
        history = std::move(replay.history);
        if (replay.changes.empty()) {
            break;
        }
        // Ends up as the position of the oldest step kept. Paste number i was made at position i,
        // so with steps 0 to 19 dropped it is 20.
        lastAt = replay.changes.front().at;
        ++undone;
    }
    EXPECT_EQ(undone, EditHistory::MaxSteps);
    EXPECT_EQ(lastAt, static_cast<long>(made - EditHistory::MaxSteps)) << "the oldest go first";
}

TEST(EditHistory, AProgramSettingItsTextOverAndOverKeepsOneTextBeforeAndOneAfter) {
    EditHistory history;
    std::string text = "start \xC3\xA9";
    // The "\xC3\xA9" is character 6 but takes two bytes, so the merging below also has to count in
    // characters when it puts this letter back into the text before.
    history = Platform::Recorded(std::move(history), {6, "\xC3\xA9", "x"}, EditSource::Program,
                                 false, Unread);
    text = "start x";
    for (int i = 0; i < 1000; ++i) {
        const std::string next = "<p>" + std::to_string(i) + "</p>";
        // Each round empties the box and fills it again without marking the two as the same
        // action; they join because program changes in a row make one step.
        history = Platform::Recorded(std::move(history), {0, text, ""}, EditSource::Program, false, Unread);
        history = Platform::Recorded(std::move(history), {0, "", next}, EditSource::Program, false, Unread);
        text = next;
    }
    // Checked with an assertion that ends the test, since back() on an empty list is undefined.
    ASSERT_EQ(history.undo.size(), 1u);
    // The 2001 changes collapse into one: the text before the first of them, with its original
    // last letter, and the text after the last. Nothing of the values between is kept, so memory
    // doesn't grow with the number of settings.
    EXPECT_EQ(history.undo.back().changes,
              (std::vector<TextChange>{{0, "start \xC3\xA9", "<p>999</p>"}}));
}

TEST(EditHistory, KeepsNoCopyOfALongTextTheBoxHolds) {
    const std::string pasted(100'000, 'x');
    // Recording the paste mustn't read the box either: the Unread reader fails the test if it is
    // called.
    EditHistory history = Platform::Recorded({}, {0, "", pasted}, EditSource::Paste, false, Unread);
    const TextChange& kept = history.undo.back().changes.back();
    // Only the length stays in the history. InsertedLength has to report it even though the string
    // is empty, so code that needs the length shouldn't measure the string.
    EXPECT_TRUE(kept.inserted.empty());
    EXPECT_EQ(kept.insertedLength, 100'000);
    EXPECT_EQ(Platform::InsertedLength(kept), 100'000);
}

// What the backend gives for a long insertion: its length alone, the text being in the box.
TEST(EditHistory, LongTextsGivenByTheirLengthAreReadBackFromTheBox) {
    const std::string start = "ab";
    const std::string first(100'000, 'x');
    const std::string second(80'000, 'y');
    std::string text = start;
    EditHistory history;
    // The program empties the box, then adds two long lines by their lengths alone.
    const std::vector<std::pair<TextChange, std::string>> changes{
        {{0, "ab", ""}, ""},
        {{0, "", "", 100'000}, first},
        {{100'000, "", "", 80'000}, second}};
    // The second of each pair is the text that really enters the box, while the change tells the
    // history only its length.
    for (const auto& [change, inserted] : changes) {
        history = Platform::Recorded(std::move(history), change, EditSource::Program, false,
                                     ReaderOf(text));
        // Applied can't be used here: it would insert the change's own empty string instead of the
        // long text.
        text.replace(ByteOffset(text, change.at), change.removed.size(), inserted);
    }
    ASSERT_EQ(history.undo.size(), 1u);
    // The second line begins at 100,000, just where the first ends, so the two lengths add up to
    // 180,000 in one change that also holds the removed "ab".
    EXPECT_EQ(history.undo.back().changes,
              (std::vector<TextChange>{{0, "ab", "", 180'000}}));
    Platform::Replay replay = Platform::Undone(std::move(history), ReaderOf(text));
    // Applied checks the removed text against the box, so this passes only if Undo has filled in
    // all 180,000 characters and not just their number.
    for (const TextChange& change : replay.changes) {
        text = Applied(text, change);
    }
    EXPECT_EQ(text, start);
    replay = Platform::Redone(std::move(replay.history));
    for (const TextChange& change : replay.changes) {
        text = Applied(text, change);
    }
    // Compared inside EXPECT_TRUE so that a failure doesn't print both long strings.
    EXPECT_TRUE(text == first + second) << "Redo puts the texts read back in";
    EXPECT_TRUE(replay.history.undo.back().changes.back().inserted.empty())
        << "and keeps no copy once they are in the box again";
}

// The last text is 2 + 3 + 4 bytes long and counts as 3. The emoji is one character, although it
// would take two units in UTF-16.
TEST(EditHistory, CharacterCountCountsCodePoints) {
    EXPECT_EQ(Platform::CharacterCount(""), 0);
    EXPECT_EQ(Platform::CharacterCount("ab"), 2);
    EXPECT_EQ(Platform::CharacterCount("\xC3\xA9\xE5\x85\xB3\xF0\x9F\x98\x80"), 3);
}

} // namespace
