// The layers as the includes draw them, read from the source tree: no unit of the platform
// layer reaches, through its header or its source, back to itself; the program and the kernel
// name no toolkit; the component library's folders name nothing of the browser control but
// its identifiers, and no toolkit; the testing seams stay out of the product's headers. Each check
// is first seen to catch its fault in a small tree planted for it.
#include "IncludeGraph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Layering::Violation;

// A tree of a few files, written for one test and removed after it.
class PlantedTree {
public:
    PlantedTree() {
        root_ = fs::temp_directory_path() /
                ("layering-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                 "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~PlantedTree() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    // Each file, by its path under the root, with its text.
    void Write(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [path, text] : files) {
            const fs::path file = root_ / path;
            fs::create_directories(file.parent_path());
            std::ofstream(file) << text;
        }
    }
    const fs::path& Root() const { return root_; }

private:
    fs::path root_;
};

std::string Describe(const std::vector<Violation>& found) {
    std::string text;
    for (const Violation& v : found) {
        text += v.rule + ": " + v.where + " -> " + v.what + "\n";
    }
    return text;
}

TEST(IncludeGraph, ThePlatformLayerHasNoUnitCycle) {
    const std::vector<std::string> cycles = Layering::UnitCycles(HTMLMEMO_SOURCE_DIR, "platform");
    std::string text;
    for (const std::string& cycle : cycles) {
        text += cycle + "\n";
    }
    EXPECT_TRUE(cycles.empty()) << text;
}

TEST(IncludeGraph, TheTreeKeepsItsLayers) {
    const std::vector<Violation> found = Layering::RuleViolations(HTMLMEMO_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << Describe(found);
}

// The checks read the real tree: one that found no file at all would pass anything.
TEST(IncludeGraph, ReadsTheWholeTree) {
    const Layering::Graph graph = Layering::ReadIncludes(HTMLMEMO_SOURCE_DIR, "platform");
    EXPECT_GT(graph.includes.size(), 500u);
    bool sawStartup = false;
    for (const Layering::Include& include : graph.includes) {
        sawStartup = sawStartup || (include.from == "platform/vcl/startup/Startup.cpp" &&
                                    include.to == "platform/vcl/components/Application.h");
    }
    EXPECT_TRUE(sawStartup) << "start-up's include of the application was not read";
}

TEST(IncludeGraph, FindsACycleThroughAUnitsSource) {
    PlantedTree tree;
    tree.Write({
        {"platform/vcl/components/Application.h", "#pragma once\n"},
        {"platform/vcl/components/Application.cpp",
         "#include \"vcl/components/Application.h\"\n#include \"vcl/startup/Startup.h\"\n"},
        {"platform/vcl/startup/Startup.h", "#pragma once\n"},
        {"platform/vcl/startup/Startup.cpp", "#include \"vcl/startup/Startup.h\"\n"
                                             "#include \"vcl/components/Application.h\"\n"},
        {"platform/vcl/startup/Main.cpp", "#include \"vcl/startup/Startup.h\"\n"},
    });
    const std::vector<std::string> cycles = Layering::UnitCycles(tree.Root(), "platform");
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0], "platform/vcl/components/Application <-> platform/vcl/startup/Startup");
}

TEST(IncludeGraph, FindsALongerCycleAndNoneInAChain) {
    PlantedTree tree;
    tree.Write({
        {"platform/kernel/A.h", "#include \"kernel/B.h\"\n"},
        {"platform/kernel/B.h", "#include \"kernel/C.h\"\n"},
        {"platform/kernel/C.cpp", "#include \"kernel/A.h\"\n"},
        {"platform/kernel/C.h", "#pragma once\n"},
        {"platform/kernel/D.h", "#include \"kernel/A.h\"\n#include <vector>\n"},
    });
    const std::vector<std::string> cycles = Layering::UnitCycles(tree.Root(), "platform");
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0], "platform/kernel/A <-> platform/kernel/B <-> platform/kernel/C");
    tree.Write({{"platform/kernel/C.cpp", "#include \"kernel/C.h\"\n"}});
    EXPECT_TRUE(Layering::UnitCycles(tree.Root(), "platform").empty());
}

struct PlantedInclude {
    const char* name;
    const char* file;
    const char* include;
    const char* rule; // empty: no rule is broken
};

void PrintTo(const PlantedInclude& c, std::ostream* out) {
    *out << c.name;
}

class PlantedIncludes : public testing::TestWithParam<PlantedInclude> {};

TEST_P(PlantedIncludes, BreakTheirRuleOrNone) {
    const PlantedInclude& c = GetParam();
    PlantedTree tree;
    tree.Write({
        {"platform/browser/WebBrowserIds.h", "#pragma once\n"},
        {"platform/browser/WebBrowserClass.h", "#pragma once\n"},
        {"platform/vcl/gtk/GtkControl.h", "#pragma once\n"},
        {"platform/vcl/components/Forms.h", "#pragma once\n"},
        {"platform/kernel/testing/GlobalMemoryTesting.h", "#pragma once\n"},
        {c.file, std::string("#include ") + c.include + "\n"},
    });
    const std::vector<Violation> found = Layering::RuleViolations(tree.Root());
    if (std::string(c.rule).empty()) {
        EXPECT_TRUE(found.empty()) << Describe(found);
        return;
    }
    ASSERT_EQ(found.size(), 1u) << Describe(found);
    EXPECT_EQ(found[0].rule, c.rule);
    EXPECT_EQ(found[0].where, std::string(c.file) + ":1");
}

INSTANTIATE_TEST_SUITE_P(
    Rules, PlantedIncludes,
    testing::Values(
        PlantedInclude{"ProgramNamesGtk", "src/Unit1.cpp", "<gtk/gtk.h>", "toolkit-free"},
        PlantedInclude{"ProgramNamesGtkmm", "src/Unit1.h", "<gtkmm/window.h>", "toolkit-free"},
        PlantedInclude{"ProgramNamesABackend", "src/Unit1.cpp", "\"vcl/gtk/GtkControl.h\"",
                       "toolkit-free"},
        PlantedInclude{"ProgramNamesItsPlatform", "src/Unit1.cpp", "<Forms.hpp>", ""},
        PlantedInclude{"KernelNamesGLib", "platform/kernel/CodePages.cpp", "<glib.h>",
                       "toolkit-free"},
        PlantedInclude{"KernelNamesTheSystem", "platform/kernel/win32/LastError.cpp", "<windows.h>",
                       ""},
        PlantedInclude{"ComponentNamesTheBrowsersClass", "platform/vcl/components/Forms.cpp",
                       "\"browser/WebBrowserClass.h\"", "components-above-browser"},
        PlantedInclude{"RuleNamesTheBrowsersClass", "platform/vcl/rules/Himetric.cpp",
                       "\"browser/WebBrowserClass.h\"", "components-above-browser"},
        PlantedInclude{"BackendNamesTheBrowsersClass", "platform/vcl/gtk/OleSiteWindow.cpp",
                       "\"browser/WebBrowserClass.h\"", "components-above-browser"},
        PlantedInclude{"ComponentNamesTheIds", "platform/vcl/components/SHDocVw.h",
                       "\"browser/WebBrowserIds.h\"", ""},
        PlantedInclude{"TheProcessEntryRegistersTheClass", "platform/vcl/startup/Main.cpp",
                       "\"browser/WebBrowserClass.h\"", ""},
        PlantedInclude{"ComponentHeaderNamesGtk", "platform/vcl/components/Memo.h",
                       "<gtk/gtk.h>", "toolkit-free"},
        PlantedInclude{"ComponentHeaderNamesABackend", "platform/vcl/components/Memo.h",
                       "\"vcl/gtk/GtkControl.h\"", "toolkit-free"},
        PlantedInclude{"UnitHeaderNamesWebKit", "platform/include/Forms.hpp", "<webkit2/webkit2.h>",
                       "toolkit-free"},
        PlantedInclude{"BackendNamesGtk", "platform/vcl/gtk/FormWindow.cpp", "<gtk/gtk.h>", ""},
        PlantedInclude{"PieceImplementsItsSeam", "platform/kernel/GlobalMemory.cpp",
                       "\"kernel/testing/GlobalMemoryTesting.h\"", ""},
        PlantedInclude{"ProductHeaderNamesASeam", "platform/kernel/GlobalMemory.h",
                       "\"kernel/testing/GlobalMemoryTesting.h\"", "testing-seams"},
        PlantedInclude{"OtherPieceNamesASeam", "platform/com/HGlobalStream.cpp",
                       "\"kernel/testing/GlobalMemoryTesting.h\"", "testing-seams"},
        PlantedInclude{"ProgramNamesASeam", "src/Unit1.cpp",
                       "\"kernel/testing/GlobalMemoryTesting.h\"", "testing-seams"},
        PlantedInclude{"ComponentSourceNamesItsHeader", "platform/vcl/components/Forms.cpp",
                       "\"vcl/components/Forms.h\"", ""}),
    [](const testing::TestParamInfo<PlantedInclude>& info) { return info.param.name; });

} // namespace
