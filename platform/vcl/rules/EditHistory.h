// What Undo takes back in a text box and what Redo puts back: the changes the user and the
// program made, gathered into steps. A backend reports each change of its text as it happens
// and carries out the changes that Undo and Redo answer; which changes make one step is decided
// here. (The Windows edit control keeps an undo of its own, which its backend leaves alone.)
//
// The steps:
// - Typing is grouped into words: a word and the spaces and line breaks after it are one step,
//   and the next word typed starts the next. A character typed anywhere but right after the
//   last one starts a step of its own.
// - Deleting character by character with Backspace or Delete is grouped the same way, read in
//   the direction of the deleting: the word and the spaces before it for Backspace.
// - A paste, a drop, a cut and the deletion of a selection are one step each, and nothing
//   joins them, not even where a single letter is pasted or dropped right after the last one
//   typed.
// - A drop that moves text within the box, the text put in at the drop's place and taken out
//   at its old one in one user action, is one step like any other drop.
// - What the program does to the text between two changes of the user's (emptying it, then
//   adding its lines one by one) is one step.
// - The changes of one user action (a typed character replacing the selection: the selection's
//   deletion, then the insertion) are always one step.
// - The text a box starts with is no step: the history starts empty once it is there, so Undo
//   stops at it.
// - A new change forgets what Redo would have put back.
//
// A long text that a paste or the program put in is not kept twice: while its change is the
// last of its step, the text box holds it, so the history keeps its length and reads it back
// from the box when Undo takes it out.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Platform {

// One change of a text: the characters `removed` taken out at `at`, then `inserted` put in at
// the same place. Texts are UTF-8; `at` counts characters (code points) from the text's start.
struct TextChange {
    long at = 0;
    std::string removed;
    std::string inserted;
    // The length of `inserted` in characters where the text itself is not kept (`inserted` is
    // empty then); -1 where `inserted` holds it.
    long insertedLength = -1;
    friend bool operator==(const TextChange&, const TextChange&) = default;
};

// `count` characters of the text box's text from character `at` on, as it holds them now.
using TextReader = std::function<std::string(long at, long count)>;

// Where a change comes from, as far as the grouping cares.
enum class EditSource {
    Typing,   // keys typed, input methods' text
    Deleting, // Backspace, Delete and the deletion of a selection by keys
    Paste,    // a paste or a drop, a move of text within the box among them
    Cut,      // a cut, or text dragged out of the box and moved elsewhere
    Program,  // the program's own setting of the text, or its appending
};

struct EditStep {
    std::vector<TextChange> changes; // in the order they were made
    EditSource source = EditSource::Typing;
    // Whether the next key may still join it: a step begun by one typed or deleted character.
    bool open = false;
    friend bool operator==(const EditStep&, const EditStep&) = default;
};

struct EditHistory {
    // The steps Undo takes back, the most recent last; at most MaxSteps.
    std::vector<EditStep> undo;
    // The steps Redo puts back, the next one last.
    std::vector<EditStep> redo;
    static constexpr std::size_t MaxSteps = 100;
    // Inserted texts longer than this many bytes are read back from the box rather than kept;
    // a backend may give such a change by its length alone, without copying its text.
    static constexpr std::size_t LongText = 64 * 1024;
};

// The history once `change` has been made. `sameAction` says that it belongs to the user
// action of the change before it. `read` reads the text as it is before the change.
EditHistory Recorded(EditHistory history, TextChange change, EditSource source, bool sameAction,
                     const TextReader& read);

// What Undo or Redo does: the history afterwards, and the changes to make to the text, in their
// order; none where there is nothing to take back or put back.
struct Replay {
    EditHistory history;
    std::vector<TextChange> changes;
};
// `read` reads the text as it is before Undo.
Replay Undone(EditHistory history, const TextReader& read);
Replay Redone(EditHistory history);

// The number of characters (code points) of UTF-8 text.
long CharacterCount(const std::string& utf8);
// The number of characters a change inserts, whether its text is kept or not.
long InsertedLength(const TextChange& change);

} // namespace Platform
