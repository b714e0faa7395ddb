// The include graph of the source tree, read from its files, and the layering rules it must
// keep. Only quoted includes name the tree's own files: "piece/..." is a platform piece's
// header (platform/piece/...), anything else is beside the including file; angle includes are
// the system's and the toolkit's.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Layering {

struct Include {
    std::string from; // the including file, relative to the tree's root
    std::string to;   // the included file, relative to the root; for <...>, as written
    bool angle = false;
    int line = 0;
};

struct Graph {
    std::vector<Include> includes;
};

// Every include of the C++ files (.h, .hpp, .cpp) under root/folder.
Graph ReadIncludes(const std::filesystem::path& root, const std::string& folder);

// The include cycles between units (a header and its source, named by their path without
// the extension) under root/folder: each as its units, sorted, joined by " <-> ".
std::vector<std::string> UnitCycles(const std::filesystem::path& root, const std::string& folder);

struct Violation {
    std::string rule;
    std::string where; // file:line
    std::string what;  // the include
};

// The includes of src/ and platform/ that break a layering rule:
//  - "toolkit-free": the program, the plain C++ pieces (kernel, com, rtl), the unit headers
//    and the component library's folders name no toolkit or engine header, nor a backend's;
//  - "components-above-browser": the component library, backends included, names nothing of
//    the browser control but its identifiers (browser/WebBrowserIds.h); the process entry,
//    which the program's link alone brings in, registers the control's class;
//  - "testing-seams": a piece's testing headers (its testing/ folder), which tests and
//    benchmarks include, are included in the product only by that piece's own sources, which
//    implement them: no product header and no other piece names one.
std::vector<Violation> RuleViolations(const std::filesystem::path& root);

} // namespace Layering
