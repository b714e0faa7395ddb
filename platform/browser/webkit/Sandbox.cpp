// A trial run of bubblewrap, the sandbox the engine starts its web processes in.
#include "browser/webkit/Sandbox.h"
#include "glibptr/GLibPtr.h"
#include "rtl/ProgramName.h"

#include <glib.h>

#include <cstdio>

namespace Platform {

namespace {

constexpr const char* Bubblewrap = "/usr/bin/bwrap"; // the path the engine itself uses

bool TrialRunSucceeds() {
    const char* arguments[] = {Bubblewrap,
                               "--ro-bind",
                               "/",
                               "/",
                               "--dev",
                               "/dev",
                               "--proc",
                               "/proc",
                               "--unshare-all",
                               "--die-with-parent",
                               "/bin/true",
                               nullptr};
    gint status = -1;
    GError* failure = nullptr;
    const gboolean spawned = g_spawn_sync(
        nullptr, const_cast<gchar**>(arguments), nullptr,
        static_cast<GSpawnFlags>(G_SPAWN_STDOUT_TO_DEV_NULL | G_SPAWN_STDERR_TO_DEV_NULL), nullptr,
        nullptr, nullptr, nullptr, &status, &failure);
    const GErrorPtr error(failure);
    if (!spawned) {
        return false;
    }
    return g_spawn_check_wait_status(status, nullptr);
}

} // namespace

bool SandboxWorks() {
    static const bool works = [] {
        if (!g_file_test(Bubblewrap, G_FILE_TEST_IS_EXECUTABLE)) {
            std::fprintf(stderr,
                         "%s: %s is not installed; web pages run without the "
                         "engine's sandbox\n",
                         ExecutableFileName().c_str(), Bubblewrap);
            return false;
        }
        if (!TrialRunSucceeds()) {
            std::fprintf(stderr,
                         "%s: %s does not work on this system; web pages run "
                         "without the engine's sandbox\n",
                         ExecutableFileName().c_str(), Bubblewrap);
            return false;
        }
        return true;
    }();
    return works;
}

} // namespace Platform
