// The loop wakes at least every few milliseconds, so a deadline is never overslept.
#include "MainLoop.h"

#include <glib.h>

namespace GuiTests {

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

} // namespace GuiTests
