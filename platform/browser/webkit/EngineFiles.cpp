// Finding and removing the files that the engine's sandbox leaves in the user's runtime folder.
#include "browser/webkit/EngineFiles.h"
#include "glibptr/GLibPtr.h"

#include <glib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

constexpr const char* InstanceFolder = ".flatpak";
constexpr const char* InstancePrefix = "webkit-";
constexpr const char* InstanceFile = "bwrapinfo.json";
// This run's data folder in the runtime folder: the prefix, then the process id.
constexpr const char* DataPrefix = ".webkit-data-";
// The inspector's folder in the user's data and in the user's cache folder, named after the
// engine's interface version, which is the one this program is built against.
constexpr const char* InspectorFolder = "webkitgtk-4.1/WebInspector";
// With a session bus, the sandbox's bus proxies put their sockets here. They remove them as
// they end, which is after this process has ended, so the folder stays when this run made it.
// FIXME: an empty folder is left in the runtime folder on a session whose first engine this
// was; removing it would mean ending the engine's proxies before their time.
constexpr const char* ProxyFolder = "webkitgtk";

// The folders this run may make: the two the engine makes in the runtime folder, and the
// runtime folder and those above it, where they are missing before the engine starts; and the
// same above the inspector's folders. Only these are removed, and only when empty.
std::vector<std::string>& FoldersOfThisRun() {
    static std::vector<std::string> folders;
    return folders;
}

// The folders this run makes and fills: its data folder, and the inspector's folders where
// they are missing before the engine starts. They go with all they hold.
std::vector<std::string>& TreesOfThisRun() {
    static std::vector<std::string> trees;
    return trees;
}

std::optional<std::string>& DataFolder() {
    static std::optional<std::string> folder;
    return folder;
}

bool Exists(const std::string& path) {
    struct stat status {};
    return lstat(path.c_str(), &status) == 0;
}

std::string RuntimeFolder() {
    // The folder the engine writes into: the user's runtime folder, or the cache folder where
    // the session names none, which GLib makes on the first question.
    return g_get_user_runtime_dir();
}

// The runtime folder as it will be, asked without making it.
std::string RuntimeFolderUnmade() {
    const gchar* named = g_getenv("XDG_RUNTIME_DIR");
    return named != nullptr && named[0] != '\0' ? named : g_get_user_cache_dir();
}

// The process in a name that is `prefix` and a process id; 0 for any other name.
pid_t NumberedOwnerOf(const char* name, const char* prefix) {
    const std::size_t length = std::strlen(prefix);
    if (std::strncmp(name, prefix, length) != 0) {
        return 0;
    }
    const char* digits = name + length;
    if (*digits == '\0' || std::strspn(digits, "0123456789") != std::strlen(digits)) {
        return 0;
    }
    errno = 0;
    const unsigned long pid = std::strtoul(digits, nullptr, 10);
    return errno != 0 || pid == 0 || pid > INT_MAX ? 0 : static_cast<pid_t>(pid);
}

// The process in an instance folder's name, "webkit-<pid>-<n>"; 0 for any other name.
pid_t OwnerOf(const char* name) {
    const std::size_t prefix = std::strlen(InstancePrefix);
    if (std::strncmp(name, InstancePrefix, prefix) != 0) {
        return 0;
    }
    const char* digits = name + prefix;
    char* end = nullptr;
    errno = 0;
    const unsigned long pid = std::strtoul(digits, &end, 10);
    if (end == digits || *end != '-' || errno != 0 || pid == 0 || pid > INT_MAX) {
        return 0;
    }
    const char* count = end + 1;
    if (*count == '\0' || std::strspn(count, "0123456789") != std::strlen(count)) {
        return 0;
    }
    return static_cast<pid_t>(pid);
}

bool IsRunning(pid_t pid) {
    return kill(pid, 0) == 0 || errno != ESRCH;
}

// Opens a folder for reading its entries, relative to `parent` (or AT_FDCWD), without
// following a link in its place; null when that is not a folder.
DIR* OpenFolder(int parent, const char* path) {
    const int folder = openat(parent, path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        return nullptr;
    }
    DIR* entries = fdopendir(folder);
    if (entries == nullptr) {
        close(folder);
    }
    return entries;
}

// Removes an instance folder that holds the sandbox's file and nothing else. Everything is
// done relative to folders opened without following links, so a link put in place of a
// folder leads nowhere.
void RemoveInstance(int parent, const char* name) {
    DIR* entries = OpenFolder(parent, name);
    if (entries == nullptr) {
        return;
    }
    bool onlyTheSandboxFile = true;
    while (const dirent* entry = readdir(entries)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0 &&
            std::strcmp(entry->d_name, InstanceFile) != 0) {
            onlyTheSandboxFile = false;
        }
    }
    if (onlyTheSandboxFile) {
        unlinkat(dirfd(entries), InstanceFile, 0);
        unlinkat(parent, name, AT_REMOVEDIR);
    }
    closedir(entries);
}

// Removes the entry `name` of the folder `parent` with all it holds, without following a
// link anywhere: a link is removed as a link, and a folder is entered through a descriptor
// opened without following one.
void RemoveTree(int parent, const char* name) {
    if (unlinkat(parent, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) {
        return;
    }
    if (DIR* entries = OpenFolder(parent, name)) {
        std::vector<std::string> inside;
        while (const dirent* entry = readdir(entries)) {
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
                inside.emplace_back(entry->d_name);
            }
        }
        for (const std::string& entry : inside) {
            RemoveTree(dirfd(entries), entry.c_str());
        }
        closedir(entries);
    }
    unlinkat(parent, name, AT_REMOVEDIR);
}

// Removes a folder given by its whole path, with all it holds.
void RemoveTree(const std::string& path) {
    const GCharPtr folder(g_path_get_dirname(path.c_str()));
    const GCharPtr name(g_path_get_basename(path.c_str()));
    const int parent = open(folder.get(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent < 0) {
        return;
    }
    RemoveTree(parent, name.get());
    close(parent);
}

// Removes the data folders of the runtime folder whose owning process `pick` chooses.
template <typename Pick>
void RemoveDataFolders(Pick pick) {
    DIR* entries = OpenFolder(AT_FDCWD, RuntimeFolder().c_str());
    if (entries == nullptr) {
        return;
    }
    std::vector<std::string> chosen;
    while (const dirent* entry = readdir(entries)) {
        const pid_t owner = NumberedOwnerOf(entry->d_name, DataPrefix);
        if (owner != 0 && pick(owner)) {
            chosen.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : chosen) {
        RemoveTree(dirfd(entries), name.c_str());
    }
    closedir(entries);
}

} // namespace

std::vector<std::string> MissingFolders(const std::string& path) {
    std::vector<std::string> missing;
    for (std::string folder = path; folder.size() > 1 && !Exists(folder);) {
        missing.push_back(folder);
        folder = GCharPtr(g_path_get_dirname(folder.c_str())).get();
    }
    return missing;
}

namespace {

// Removes the instance folders whose owning process `pick` chooses.
template <typename Pick>
void RemoveInstances(Pick pick) {
    const std::string path = RuntimeFolder() + "/" + InstanceFolder;
    DIR* entries = OpenFolder(AT_FDCWD, path.c_str());
    if (entries == nullptr) {
        return;
    }
    std::vector<std::string> chosen;
    while (const dirent* entry = readdir(entries)) {
        const pid_t owner = OwnerOf(entry->d_name);
        if (owner != 0 && pick(owner)) {
            chosen.emplace_back(entry->d_name);
        }
    }
    for (const std::string& name : chosen) {
        RemoveInstance(dirfd(entries), name.c_str());
    }
    closedir(entries);
}

// The processes whose parent is `parent`, as the process table shows them.
std::vector<pid_t> ChildrenOf(pid_t parent) {
    std::vector<pid_t> children;
    DIR* entries = OpenFolder(AT_FDCWD, "/proc");
    if (entries == nullptr) {
        return children;
    }
    while (const dirent* entry = readdir(entries)) {
        const pid_t pid = NumberedOwnerOf(entry->d_name, "");
        if (pid == 0) {
            continue;
        }
        // "pid (name) state ppid ...": the name may hold anything, so the fields are read
        // after its last parenthesis.
        const GCharPtr path(g_strdup_printf("/proc/%d/stat", static_cast<int>(pid)));
        gchar* text = nullptr;
        if (!g_file_get_contents(path.get(), &text, nullptr, nullptr)) {
            continue;
        }
        const GCharPtr stat(text);
        const char* afterName = std::strrchr(stat.get(), ')');
        char state = 0;
        int ppid = 0;
        if (afterName != nullptr && std::sscanf(afterName + 1, " %c %d", &state, &ppid) == 2 &&
            ppid == parent) {
            children.push_back(pid);
        }
    }
    closedir(entries);
    return children;
}

// Ends the engine's processes, the only ones this process starts, and waits a short while
// for them. They would end anyway once this process has, but the network process may still
// be writing into this run's data folder until then, and would leave it behind.
void EndEngineProcesses() {
    std::vector<pid_t> children = ChildrenOf(getpid());
    for (const pid_t child : children) {
        kill(child, SIGTERM);
    }
    const gint64 deadline = g_get_monotonic_time() + 2 * G_USEC_PER_SEC;
    while (!children.empty() && g_get_monotonic_time() < deadline) {
        // A child that the main loop's own watch has already reaped is gone as well.
        std::erase_if(children, [](pid_t child) {
            const pid_t answer = waitpid(child, nullptr, WNOHANG);
            return answer == child || (answer < 0 && errno == ECHILD);
        });
        if (!children.empty()) {
            g_usleep(10 * 1000);
        }
    }
}

// Ends the engine's processes; then removes this process's instance folders, the folders this
// run made and filled, and the empty folders this run made above them.
void RemoveEngineFiles() {
    EndEngineProcesses();
    const pid_t self = getpid();
    RemoveInstances([self](pid_t owner) { return owner == self; });
    for (const std::string& tree : TreesOfThisRun()) {
        RemoveTree(tree);
    }
    // Deepest first, so that a folder above two of them (the cache folder above the runtime
    // folder's stand-in and the inspector's) goes after both.
    std::vector<std::string> folders = FoldersOfThisRun();
    std::sort(folders.begin(), folders.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    for (const std::string& folder : folders) {
        rmdir(folder.c_str());
    }
}

// Makes this run's data folder in the runtime folder, where only the user may enter it.
void MakeDataFolder(const std::string& runtime) {
    const std::string folder = runtime + "/" + DataPrefix + std::to_string(getpid());
    // One left by an earlier process that had this process's id.
    RemoveTree(folder);
    if (g_mkdir_with_parents(runtime.c_str(), 0700) != 0 || mkdir(folder.c_str(), 0700) != 0) {
        return;
    }
    TreesOfThisRun().push_back(folder);
    DataFolder() = folder;
}

} // namespace

void PrepareEngineFiles() {
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    // The graphics library keeps compiled shaders in the user's cache folder, found through
    // the password database rather than HOME; neither this process nor the engine's processes,
    // which inherit the setting, may leave them there. A setting of the user's own stands.
    g_setenv("MESA_SHADER_CACHE_DISABLE", "true", FALSE);

    // The runtime folder and those above it that are missing, asked before the question that
    // may make it.
    const std::string expected = RuntimeFolderUnmade();
    const std::vector<std::string> missing = MissingFolders(expected);
    const std::string runtime = RuntimeFolder();
    std::vector<std::string>& folders = FoldersOfThisRun();
    for (const char* inside : {InstanceFolder, ProxyFolder}) {
        if (!Exists(runtime + "/" + inside)) {
            folders.push_back(runtime + "/" + inside);
        }
    }
    if (runtime == expected) {
        folders.insert(folders.end(), missing.begin(), missing.end());
    }

    // The inspector's folders, where this run will be the one that makes them.
    for (const char* base : {g_get_user_data_dir(), g_get_user_cache_dir()}) {
        std::vector<std::string> inspector =
            MissingFolders(std::string(base) + "/" + InspectorFolder);
        if (!inspector.empty()) {
            TreesOfThisRun().push_back(inspector.front());
            folders.insert(folders.end(), inspector.begin() + 1, inspector.end());
        }
    }

    // Folders of processes that are gone were left by runs that could not clean up; a
    // running process's folders are never touched.
    const pid_t self = getpid();
    RemoveInstances([self](pid_t owner) { return owner != self && !IsRunning(owner); });
    RemoveDataFolders([self](pid_t owner) { return owner != self && !IsRunning(owner); });
    MakeDataFolder(runtime);
    std::atexit(RemoveEngineFiles);
}

std::optional<std::string> EngineDataFolder() {
    PrepareEngineFiles();
    return DataFolder();
}

} // namespace Platform
