// The loop wakes at least every few milliseconds, so a deadline is never overslept.
#include "EventLoop.h"

#include <glib.h>

namespace EventLoop {

bool RunUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const guint wakeup = g_timeout_add(
        5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
    bool reached = done();
    while (!reached && std::chrono::steady_clock::now() < deadline) {
        g_main_context_iteration(nullptr, TRUE);
        reached = done();
    }
    g_source_remove(wakeup);
    return reached;
}

void RunFor(std::chrono::milliseconds duration) {
    RunUntil([] { return false; }, duration);
}

double RunUntilQuiet(std::chrono::milliseconds timeout) {
    // An idle callback of the lowest priority runs only when nothing else is ready; when it
    // runs right away several times in a row, the loop has nothing left to do.
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + timeout;
    int quietInARow = 0;
    while (quietInARow < 5 && Clock::now() < deadline) {
        bool ran = false;
        const Clock::time_point asked = Clock::now();
        g_idle_add_full(
            G_PRIORITY_LOW,
            [](gpointer flag) -> gboolean {
                *static_cast<bool*>(flag) = true;
                return G_SOURCE_REMOVE;
            },
            &ran, nullptr);
        while (!ran) {
            g_main_context_iteration(nullptr, TRUE);
        }
        quietInARow = Clock::now() - asked < 2ms ? quietInARow + 1 : 0;
    }
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace EventLoop
