// Walks /proc: every process whose chain of parents reaches this one is a descendant.
#include "Processes.h"

#include <dirent.h>
#include <unistd.h>

#include <fstream>
#include <map>
#include <sstream>

namespace GuiTests {

namespace {

std::string ReadFirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

} // namespace

pid_t ParentOf(pid_t pid) {
    const std::string stat = ReadFirstLine("/proc/" + std::to_string(pid) + "/stat");
    // The name in parentheses may hold spaces; the fields after its closing parenthesis don't.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) {
        return 0;
    }
    std::istringstream fields(stat.substr(close + 2));
    char state = 0;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

std::string CommandLineOf(pid_t pid) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (char& c : line) {
        if (c == '\0') {
            c = ' ';
        }
    }
    return line;
}

std::vector<pid_t> DescendantsNamed(const std::string& name) {
    std::map<pid_t, pid_t> parents;
    std::map<pid_t, std::string> names;
    if (DIR* proc = opendir("/proc")) {
        while (dirent* entry = readdir(proc)) {
            const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
            if (pid > 0) {
                parents[pid] = ParentOf(pid);
                names[pid] = ReadFirstLine("/proc/" + std::to_string(pid) + "/comm");
            }
        }
        closedir(proc);
    }
    const pid_t self = getpid();
    std::vector<pid_t> found;
    for (const auto& [pid, processName] : names) {
        if (processName.rfind(name, 0) != 0) {
            continue;
        }
        for (pid_t ancestor = parents[pid]; ancestor > 1; ancestor = parents[ancestor]) {
            if (ancestor == self) {
                found.push_back(pid);
                break;
            }
            if (parents.find(ancestor) == parents.end()) {
                break;
            }
        }
    }
    return found;
}

} // namespace GuiTests
