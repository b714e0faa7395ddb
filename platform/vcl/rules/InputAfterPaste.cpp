// Input held while a paste is on its way (see InputAfterPaste.h).
#include "vcl/rules/InputAfterPaste.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Platform {

// Counts the pastes in flight and queues input while that count is above zero. Each landing must
// match one PasteStarted; a surplus one throws before anything changes. With two pastes in flight,
// the first landing returns an empty list and the second everything held, for the caller to run.
std::vector<std::function<void()>> InputAfterPaste::PasteLanded() {
    if (pending_ <= 0) {
        throw std::logic_error("a paste landed that never started");
    }
    if (--pending_ > 0) {
        return {};
    }
    std::vector<std::function<void()>> ready;
    ready.reserve(held_.size());
    for (HeldInput& held : held_) {
        ready.push_back(std::move(held.input));
    }
    held_.clear();
    return ready;
}

bool InputAfterPaste::Held(const void* owner, std::function<void()> input) {
    // On false nothing is stored, so the caller must carry the input out itself.
    if (pending_ == 0) {
        return false;
    }
    held_.push_back(HeldInput{owner, std::move(input)});
    return true;
}

void InputAfterPaste::Forget(const void* owner) {
    std::erase_if(held_, [owner](const HeldInput& held) { return held.owner == owner; });
}

} // namespace Platform
