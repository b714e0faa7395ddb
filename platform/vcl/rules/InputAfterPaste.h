// Input that must wait for a paste still on its way. A toolkit that fetches the clipboard's
// text asynchronously lands a paste some time after its key; a click on the button made in
// between would load the text as it was before the paste, where the user has pasted first and
// clicked second. So while a paste is being fetched, a click is held, and once every paste in
// flight has landed the held clicks are carried out in the order they came. With no paste in
// flight, a click goes through at once.
#pragma once

#include <functional>
#include <vector>

namespace Platform {

class InputAfterPaste {
public:
    void PasteStarted() { ++pending_; }
    // The held input to carry out now, in its order: all of it once the last paste in flight
    // has landed, none while another is still on its way.
    std::vector<std::function<void()>> PasteLanded();
    // Whether `input` has to wait; if so it is held for `owner` until the pastes have landed.
    bool Held(const void* owner, std::function<void()> input);
    // Drops the input held for `owner`, which is going.
    void Forget(const void* owner);
    bool PastePending() const { return pending_ > 0; }

private:
    struct HeldInput {
        const void* owner;
        std::function<void()> input;
    };
    int pending_ = 0;
    std::vector<HeldInput> held_;
};

} // namespace Platform
