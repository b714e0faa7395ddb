// The exit procedures, run latest first.
#include "rtl/ExitProcs.h"

#include <utility>
#include <vector>

namespace Platform {

namespace {

std::vector<std::function<void()>>& ExitProcs() {
    static std::vector<std::function<void()>> procedures;
    return procedures;
}

} // namespace

void AddExitProc(std::function<void()> procedure) {
    ExitProcs().push_back(std::move(procedure));
}

void RunExitProcs() {
    while (!ExitProcs().empty()) {
        std::function<void()> procedure = std::move(ExitProcs().back());
        ExitProcs().pop_back();
        procedure();
    }
}

} // namespace Platform
