// The boundary between the toolkit's C frames and the component library's exceptions: every
// callback the layer hands the toolkit (a GTK widget's handler, a window procedure) runs its
// body through Guarded, which catches whatever the body raises and keeps it as the
// application's pending exception. The message loop raises it again once control is back in
// C++ (TApplication::HandleMessage).
#pragma once

#include <exception>
#include <utility>

namespace Platform {

// Queues an exception for the message loop. Never throws.
void AddPendingException(std::exception_ptr exception) noexcept;
// The oldest pending exception, removed from the queue; null when there is none.
std::exception_ptr TakePendingException() noexcept;
bool HasPendingException() noexcept;

// Runs `body`; an exception it raises becomes pending and `fallback` is answered instead.
template <class R, class F>
R Guarded(R fallback, F&& body) noexcept {
    try {
        return std::forward<F>(body)();
    } catch (...) {
        AddPendingException(std::current_exception());
        return fallback;
    }
}

template <class F>
void Guarded(F&& body) noexcept {
    try {
        std::forward<F>(body)();
    } catch (...) {
        AddPendingException(std::current_exception());
    }
}

} // namespace Platform
