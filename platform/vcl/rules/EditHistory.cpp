// The steps of a text box's undo (the rules are listed in EditHistory.h).
#include "vcl/rules/EditHistory.h"

#include <algorithm>
#include <utility>

namespace Platform {

namespace {

// Keeps only the length of the step's last change's inserted text, where it is long and comes
// from a paste or the program.
void Slim(EditStep& step) {
    TextChange& last = step.changes.back();
    if ((step.source == EditSource::Paste || step.source == EditSource::Program) &&
        last.insertedLength < 0 && last.inserted.size() > EditHistory::LongText) {
        last.insertedLength = CharacterCount(last.inserted);
        std::string().swap(last.inserted);
    }
}

// Gives the step's last change its text back before another change follows it in the step.
void Restore(EditStep& step, const TextReader& read) {
    TextChange& last = step.changes.back();
    if (last.insertedLength >= 0) {
        last.inserted = read(last.at, last.insertedLength);
        last.insertedLength = -1;
    }
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// A change that one key makes, which later keys may join.
bool IsOneKey(const TextChange& change, EditSource source) {
    if (source == EditSource::Typing) {
        return change.removed.empty() && CharacterCount(change.inserted) == 1;
    }
    if (source == EditSource::Deleting) {
        return change.inserted.empty() && CharacterCount(change.removed) == 1;
    }
    return false;
}

// Joins a typed character or a deleted one to the step's last change where it continues the
// same word; false where it starts a step of its own.
bool Joined(EditStep& step, const TextChange& change, EditSource source) {
    if (!step.open || step.source != source || step.changes.empty() ||
        !IsOneKey(change, source)) {
        return false;
    }
    TextChange& last = step.changes.back();
    if (source == EditSource::Typing) {
        if (!last.removed.empty() || last.inserted.empty() ||
            change.at != last.at + CharacterCount(last.inserted)) {
            return false;
        }
        // A word and the spaces after it are one step: a word character after a space begins
        // the next.
        if (IsSpace(last.inserted.back()) && !IsSpace(change.inserted.front())) {
            return false;
        }
        last.inserted += change.inserted;
        return true;
    }
    if (!last.inserted.empty() || last.removed.empty()) {
        return false;
    }
    if (change.at + 1 == last.at) {
        // Backspace: the deleted text grows to the left; the spaces before a word go with it.
        if (IsSpace(change.removed.front()) && !IsSpace(last.removed.front())) {
            return false;
        }
        last.at = change.at;
        last.removed.insert(0, change.removed);
        return true;
    }
    if (change.at == last.at) {
        // Delete: the deleted text grows to the right, as typing does.
        if (IsSpace(last.removed.back()) && !IsSpace(change.removed.front())) {
            return false;
        }
        last.removed += change.removed;
        return true;
    }
    return false;
}

// The byte offset of character `at` in UTF-8 text.
std::size_t ByteOffset(const std::string& utf8, long at) {
    std::size_t offset = 0;
    for (long n = 0; n < at && offset < utf8.size(); ++n) {
        ++offset;
        while (offset < utf8.size() && (static_cast<unsigned char>(utf8[offset]) & 0xC0) == 0x80) {
            ++offset;
        }
    }
    return offset;
}

// Folds the program's next change into its step as one change where it can, so that a
// program setting its text over and over, with nothing of the user's in between, keeps one
// text before and one after rather than every text it ever set.
void JoinProgramChange(EditStep& step, TextChange change, const TextReader& read) {
    if (step.changes.size() == 1) {
        TextChange& last = step.changes.back();
        const long insertedEnd = last.at + InsertedLength(last);
        if (change.removed.empty() && change.at == insertedEnd) {
            if (last.insertedLength >= 0 || change.insertedLength >= 0) {
                // The two texts stand side by side in the box.
                last.insertedLength = InsertedLength(last) + InsertedLength(change);
                std::string().swap(last.inserted);
            } else {
                last.inserted += change.inserted;
            }
            return;
        }
        if (change.at <= last.at && change.at + CharacterCount(change.removed) >= insertedEnd) {
            // It takes out all the step put in, and maybe more on either side.
            const std::size_t before = ByteOffset(change.removed, last.at - change.at);
            const std::size_t after =
                before + ByteOffset(change.removed.substr(before), InsertedLength(last));
            last.removed = change.removed.substr(0, before) + last.removed +
                           change.removed.substr(after);
            last.at = change.at;
            last.inserted = std::move(change.inserted);
            last.insertedLength = change.insertedLength;
            return;
        }
    }
    Restore(step, read);
    step.changes.push_back(std::move(change));
}

} // namespace

long InsertedLength(const TextChange& change) {
    return change.insertedLength >= 0 ? change.insertedLength : CharacterCount(change.inserted);
}

long CharacterCount(const std::string& utf8) {
    // Every byte but a continuation byte (10xxxxxx) begins a character.
    return static_cast<long>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

EditHistory Recorded(EditHistory history, TextChange change, EditSource source, bool sameAction,
                     const TextReader& read) {
    history.redo.clear();
    const bool oneKey = IsOneKey(change, source);
    if (source == EditSource::Program && !history.undo.empty() &&
        history.undo.back().source == EditSource::Program) {
        JoinProgramChange(history.undo.back(), std::move(change), read);
        Slim(history.undo.back());
        return history;
    }
    if (sameAction && !history.undo.empty()) {
        EditStep& step = history.undo.back();
        Restore(step, read);
        step.changes.push_back(std::move(change));
        step.source = source;
        step.open = oneKey;
        Slim(step);
        return history;
    }
    if (!history.undo.empty() && Joined(history.undo.back(), change, source)) {
        return history;
    }
    history.undo.push_back(EditStep{{std::move(change)}, source, oneKey});
    Slim(history.undo.back());
    if (history.undo.size() > EditHistory::MaxSteps) {
        history.undo.erase(history.undo.begin());
    }
    return history;
}

Replay Undone(EditHistory history, const TextReader& read) {
    if (history.undo.empty()) {
        return Replay{std::move(history), {}};
    }
    EditStep step = std::move(history.undo.back());
    history.undo.pop_back();
    // The box holds what the step's last change put in; Redo needs it once Undo has taken it.
    Restore(step, read);
    std::vector<TextChange> changes;
    changes.reserve(step.changes.size());
    for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
        changes.push_back(TextChange{change->at, change->inserted, change->removed});
    }
    step.open = false;
    history.redo.push_back(std::move(step));
    return Replay{std::move(history), std::move(changes)};
}

Replay Redone(EditHistory history) {
    if (history.redo.empty()) {
        return Replay{std::move(history), {}};
    }
    EditStep step = std::move(history.redo.back());
    history.redo.pop_back();
    std::vector<TextChange> changes = step.changes;
    history.undo.push_back(std::move(step));
    Slim(history.undo.back());
    return Replay{std::move(history), std::move(changes)};
}

} // namespace Platform
