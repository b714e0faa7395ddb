// The downloads that pages start, from the dialog that asks the user where to save one to the
// line on standard error that says how it ended: one transition function over plain values.
// The backend turns the engine's download signals and the dialog's answers into events, and
// carries out the effects; it decides nothing.
//
// Nothing is written before the user has chosen where: a download waits for its dialog's
// answer. One dialog is open at a time, so a page that starts downloads again and again gets
// one dialog; the downloads it starts meanwhile are refused, each with a line.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace Platform::Downloads {

// A download, as the backend numbers them (from 1), and the pane it came from (0 for none).
using Id = std::uint64_t;
using Owner = std::uintptr_t;

struct Download {
    Owner owner = 0;
    std::string name; // the name offered, made safe (SafeDownloadName)
    std::string path; // where the user chose to save it; empty while its dialog is open
    bool operator==(const Download&) const = default;
};

struct State {
    // The name the program's lines on standard error begin with (ExecutableFileName()).
    std::string program;
    // The download whose dialog is open; 0 while none is.
    Id asking = 0;
    // The downloads not yet ended: the one asking, and those being saved.
    std::map<Id, Download> downloads;
    bool operator==(const State&) const = default;
};

// ---- events --------------------------------------------------------------------------------

// The engine has a download and asks where to save it; `suggested` is the name it suggests.
struct Started {
    Id id;
    Owner owner;
    std::string suggested;
    bool operator==(const Started&) const = default;
};
// The user chose a file in the download's dialog (and agreed to replace it, if it is there).
struct Chosen {
    Id id;
    std::string path;
    bool operator==(const Chosen&) const = default;
};
// The user cancelled the download's dialog, or closed it.
struct Declined {
    Id id;
    bool operator==(const Declined&) const = default;
};
// The engine has written the whole download.
struct Finished {
    Id id;
    bool operator==(const Finished&) const = default;
};
// The engine could not go on with the download.
struct Failed {
    Id id;
    std::string reason;
    bool operator==(const Failed&) const = default;
};
// The pane's view went, with its window or the program: its downloads go with it.
struct OwnerClosed {
    Owner owner;
    bool operator==(const OwnerClosed&) const = default;
};

using Event = std::variant<Started, Chosen, Declined, Finished, Failed, OwnerClosed>;

// ---- effects, in the order they are to be carried out --------------------------------------

// Open the save dialog for the download, offering `name` in the user's download folder.
struct AskWhere {
    Id id;
    Owner owner;
    std::string name;
    bool operator==(const AskWhere&) const = default;
};
// Close the open dialog.
struct CloseDialog {
    bool operator==(const CloseDialog&) const = default;
};
// Let the engine write the download to `path`, replacing what is there.
struct SaveTo {
    Id id;
    std::string path;
    bool operator==(const SaveTo&) const = default;
};
// Stop the download; the engine writes nothing more of it.
struct Cancel {
    Id id;
    bool operator==(const Cancel&) const = default;
};
// Remove what a download stopped halfway had written.
struct RemoveFile {
    std::string path;
    bool operator==(const RemoveFile&) const = default;
};
// The download is over: the backend lets go of it and of its signals.
struct Forget {
    Id id;
    bool operator==(const Forget&) const = default;
};
struct WriteLine {
    std::string line;
    bool operator==(const WriteLine&) const = default;
};

using Effect = std::variant<AskWhere, CloseDialog, SaveTo, Cancel, RemoveFile, Forget, WriteLine>;

struct Step {
    State state;
    std::vector<Effect> effects;
};

// The one transition function. An event about a download that is not (or no longer) in the
// state, such as the engine's report that a download the program cancelled has failed, changes
// nothing.
Step Next(State state, const Event& event);

} // namespace Platform::Downloads
