// The downloads' transition function. Its transitions, all of them:
//
//   no dialog open        Started            the dialog asks where, offering the safe name
//   a dialog open         Started            refused: cancelled, with a line
//   asking                Chosen             the dialog closes; saved to the chosen path
//   asking                Declined           the dialog closes; cancelled, with a line
//   saving                Finished           a line: saved to the path
//   asking or saving      Failed             (the dialog closes;) a line with the reason
//   asking or saving      OwnerClosed        (the dialog closes;) cancelled, what was written
//                                            removed, with a line
//
// Every download that ends is forgotten, so the engine's later word about it (the failure
// that follows a cancel, the end that follows a failure) changes nothing; the end of one the
// state never held (it failed before it asked where) forgets it too.
#include "browser/DownloadFlow.h"

#include "browser/DownloadName.h"
#include "browser/LineText.h"

namespace Platform::Downloads {

namespace {

class Transition {
public:
    Transition(State& state, std::vector<Effect>& effects) : state_(state), effects_(effects) {}

    void operator()(const Started& started) {
        const std::string name = SafeDownloadName(started.suggested);
        if (state_.asking != 0) {
            effects_.emplace_back(Cancel{started.id});
            Line(name, "refused: the dialog for another download is open");
            effects_.emplace_back(Forget{started.id});
            return;
        }
        state_.asking = started.id;
        state_.downloads[started.id] = Download{started.owner, name, ""};
        effects_.emplace_back(AskWhere{started.id, started.owner, name});
    }

    void operator()(const Chosen& chosen) {
        Download* download = Asking(chosen.id);
        if (download == nullptr) {
            return;
        }
        state_.asking = 0;
        download->path = chosen.path;
        effects_.emplace_back(CloseDialog{});
        effects_.emplace_back(SaveTo{chosen.id, chosen.path});
    }

    void operator()(const Declined& declined) {
        Download* download = Asking(declined.id);
        if (download == nullptr) {
            return;
        }
        const std::string name = download->name;
        state_.asking = 0;
        effects_.emplace_back(CloseDialog{});
        effects_.emplace_back(Cancel{declined.id});
        Line(name, "cancelled");
        End(declined.id);
    }

    void operator()(const Finished& finished) {
        const auto found = state_.downloads.find(finished.id);
        if (found == state_.downloads.end()) {
            // One that ended before it asked where, or that ended already: the engine's last
            // word about it.
            effects_.emplace_back(Forget{finished.id});
            return;
        }
        if (found->second.path.empty()) {
            return;
        }
        Line(found->second.name, "saved to " + EscapedForLine(found->second.path));
        End(finished.id);
    }

    void operator()(const Failed& failed) {
        const auto found = state_.downloads.find(failed.id);
        if (found == state_.downloads.end()) {
            return;
        }
        const Download download = found->second;
        if (state_.asking == failed.id) {
            state_.asking = 0;
            effects_.emplace_back(CloseDialog{});
        }
        const std::string where =
            download.path.empty() ? "" : "to " + EscapedForLine(download.path) + " ";
        Line(download.name, where + "failed: " + EscapedForLine(failed.reason));
        End(failed.id);
    }

    void operator()(const OwnerClosed& closed) {
        std::vector<Id> ended;
        for (const auto& [id, download] : state_.downloads) {
            if (download.owner != closed.owner) {
                continue;
            }
            if (state_.asking == id) {
                state_.asking = 0;
                effects_.emplace_back(CloseDialog{});
            }
            effects_.emplace_back(Cancel{id});
            if (!download.path.empty()) {
                effects_.emplace_back(RemoveFile{download.path});
            }
            Line(download.name, "cancelled: its window closed");
            ended.push_back(id);
        }
        for (const Id id : ended) {
            End(id);
        }
    }

private:
    // The download with the open dialog, if it is `id`.
    Download* Asking(Id id) {
        if (state_.asking != id) {
            return nullptr;
        }
        const auto found = state_.downloads.find(id);
        return found == state_.downloads.end() ? nullptr : &found->second;
    }

    void End(Id id) {
        state_.downloads.erase(id);
        effects_.emplace_back(Forget{id});
    }

    // "htmlmemo: download "name" what".
    void Line(const std::string& name, const std::string& what) {
        effects_.emplace_back(
            WriteLine{state_.program + ": download \"" + EscapedForLine(name) + "\" " + what});
    }

    State& state_;
    std::vector<Effect>& effects_;
};

} // namespace

Step Next(State state, const Event& event) {
    Step step{std::move(state), {}};
    std::visit(Transition(step.state, step.effects), event);
    return step;
}

} // namespace Platform::Downloads
