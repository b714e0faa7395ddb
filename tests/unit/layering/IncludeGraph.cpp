// Reading the includes line by line, the units' strongly connected parts (Tarjan's), and the
// rules as lists of the folders they bind.
#include "IncludeGraph.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>

namespace Layering {

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp";
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::string Relative(const fs::path& root, const fs::path& file) {
    return file.lexically_normal().lexically_relative(root.lexically_normal()).generic_string();
}

// Where a quoted include leads: a piece's header when its first folder is a platform piece,
// otherwise the file beside the includer when there is one.
std::string Resolve(const fs::path& root, const fs::path& includer, const std::string& name) {
    const std::string::size_type slash = name.find('/');
    if (slash != std::string::npos && fs::is_directory(root / "platform" / name.substr(0, slash))) {
        return "platform/" + name;
    }
    const fs::path beside = includer.parent_path() / name;
    if (fs::exists(beside)) {
        return Relative(root, beside);
    }
    return name;
}

// The piece a platform file belongs to, as "platform/piece/"; empty outside the platform.
std::string PieceOf(const std::string& file) {
    if (!StartsWith(file, "platform/")) {
        return "";
    }
    const std::string::size_type slash = file.find('/', std::string("platform/").size());
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

std::string UnitOf(const std::string& file) {
    return fs::path(file).replace_extension().generic_string();
}

} // namespace

Graph ReadIncludes(const fs::path& root, const std::string& folder) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    Graph graph;
    if (!fs::is_directory(root / folder)) {
        return graph;
    }
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root / folder)) {
        if (entry.is_regular_file() && IsSource(entry.path())) {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::ifstream in(file);
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            std::smatch match;
            if (!std::regex_search(text, match, includeLine)) {
                continue;
            }
            Include include;
            include.from = Relative(root, file);
            include.angle = match[1] == "<";
            include.to = include.angle ? match[2].str() : Resolve(root, file, match[2].str());
            include.line = line;
            graph.includes.push_back(include);
        }
    }
    return graph;
}

std::vector<std::string> UnitCycles(const fs::path& root, const std::string& folder) {
    std::map<std::string, std::set<std::string>> edges;
    for (const Include& include : ReadIncludes(root, folder).includes) {
        const std::string from = UnitOf(include.from);
        edges[from];
        if (!include.angle && fs::exists(root / include.to)) {
            const std::string to = UnitOf(include.to);
            if (to != from) {
                edges[from].insert(to);
                edges[to];
            }
        }
    }
    // Tarjan's strongly connected components: a component of more than one unit is a cycle.
    std::map<std::string, int> index;
    std::map<std::string, int> low;
    std::vector<std::string> stack;
    std::set<std::string> onStack;
    std::vector<std::string> cycles;
    int next = 0;
    std::function<void(const std::string&)> visit = [&](const std::string& unit) {
        index[unit] = low[unit] = next++;
        stack.push_back(unit);
        onStack.insert(unit);
        for (const std::string& to : edges[unit]) {
            if (!index.count(to)) {
                visit(to);
                low[unit] = std::min(low[unit], low[to]);
            } else if (onStack.count(to)) {
                low[unit] = std::min(low[unit], index[to]);
            }
        }
        if (low[unit] != index[unit]) {
            return;
        }
        std::vector<std::string> members;
        std::string member;
        do {
            member = stack.back();
            stack.pop_back();
            onStack.erase(member);
            members.push_back(member);
        } while (member != unit);
        if (members.size() > 1) {
            std::sort(members.begin(), members.end());
            std::string text;
            for (const std::string& m : members) {
                text += (text.empty() ? "" : " <-> ") + m;
            }
            cycles.push_back(text);
        }
    };
    for (const auto& [unit, targets] : edges) {
        if (!index.count(unit)) {
            visit(unit);
        }
    }
    std::sort(cycles.begin(), cycles.end());
    return cycles;
}

std::vector<Violation> RuleViolations(const fs::path& root) {
    // Toolkit and engine headers by their first folder or name: GTK, GDK, GLib, GIO, WebKit,
    // its JavaScript engine, Pango, Cairo, X11, the C++ bindings, libsoup.
    static const std::regex toolkitHeader(
        R"(^(gtk|gdk|glib|gio|gobject|webkit|jsc|pango|cairo|X11|sigc\+\+|libsoup)[^/]*(/|\.h))");
    const std::vector<std::string> backends = {"platform/vcl/gtk/", "platform/vcl/win32/",
                                               "platform/browser/webkit/", "platform/glibptr/",
                                               "platform/gtkhandle/"};
    const std::vector<std::string> toolkitFree = {"src/",
                                                  "platform/kernel/",
                                                  "platform/com/",
                                                  "platform/rtl/",
                                                  "platform/include/",
                                                  "platform/vcl/components/",
                                                  "platform/vcl/layout/",
                                                  "platform/vcl/rules/",
                                                  "platform/vcl/startup/"};
    const std::vector<std::string> browserIds = {"platform/browser/WebBrowserIds.h",
                                                 "platform/browser/win32/WebBrowserIds.h"};
    const std::string processEntry = "platform/vcl/startup/Main.cpp";

    auto under = [](const std::string& file, const std::vector<std::string>& folders) {
        return std::any_of(folders.begin(), folders.end(),
                           [&](const std::string& f) { return StartsWith(file, f); });
    };
    std::vector<Violation> found;
    for (const std::string folder : {"src", "platform"}) {
        for (const Include& include : ReadIncludes(root, folder).includes) {
            const std::string where = include.from + ":" + std::to_string(include.line);
            const std::string what = include.angle ? "<" + include.to + ">" : include.to;
            const bool namesToolkit = include.angle ? std::regex_search(include.to, toolkitHeader)
                                                    : under(include.to, backends);
            if (under(include.from, toolkitFree) && namesToolkit) {
                found.push_back({"toolkit-free", where, what});
            }
            if (!include.angle && include.to.find("/testing/") != std::string::npos &&
                !(!PieceOf(include.to).empty() && StartsWith(include.from, PieceOf(include.to)) &&
                  fs::path(include.from).extension() == ".cpp")) {
                found.push_back({"testing-seams", where, what});
            }
            if (StartsWith(include.from, "platform/vcl/") && include.from != processEntry &&
                !include.angle && StartsWith(include.to, "platform/browser/") &&
                std::find(browserIds.begin(), browserIds.end(), include.to) == browserIds.end()) {
                found.push_back({"components-above-browser", where, what});
            }
        }
    }
    return found;
}

} // namespace Layering
