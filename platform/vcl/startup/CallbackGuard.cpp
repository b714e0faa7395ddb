// The queue of exceptions caught in the toolkit's callbacks, waiting for the message loop.
#include "vcl/startup/CallbackGuard.h"

#include <cstdio>
#include <deque>

namespace Platform {

namespace {

std::deque<std::exception_ptr>& Pending() {
    static std::deque<std::exception_ptr> queue;
    return queue;
}

} // namespace

void AddPendingException(std::exception_ptr exception) noexcept {
    try {
        Pending().push_back(std::move(exception));
    } catch (...) {
        // Out of memory while keeping an exception: it can only be dropped, but not silently.
        std::fputs("an exception in a toolkit callback was lost\n", stderr);
    }
}

std::exception_ptr TakePendingException() noexcept {
    if (Pending().empty()) {
        return nullptr;
    }
    std::exception_ptr first = std::move(Pending().front());
    Pending().pop_front();
    return first;
}

bool HasPendingException() noexcept {
    return !Pending().empty();
}

} // namespace Platform
