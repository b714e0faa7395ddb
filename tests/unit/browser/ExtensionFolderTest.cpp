// Where the program finds the engine's extension: beside it in its build folder, or where
// installing put it, seen from the program's folder; never anywhere else.
#include "browser/ExtensionFolder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Platform::ExtensionFolderFor;
using Platform::ExtensionPlaces;

const ExtensionPlaces Places{"/src/htmlmemo/build/debug",
                             "/src/htmlmemo/build/debug/platform/browser/web-extensions",
                             "../lib/x86_64-linux-gnu/htmlmemo/web-extensions"};

struct FolderCase {
    const char* name;
    std::string program;
    std::string folder;
};

void PrintTo(const FolderCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<FolderCase> Cases() {
    const std::string built = Places.builtExtensions;
    return {
        {"InstalledProgram", "/usr/bin/htmlmemo",
         "/usr/bin/../lib/x86_64-linux-gnu/htmlmemo/web-extensions"},
        {"InstalledElsewhere", "/opt/memo/bin/htmlmemo",
         "/opt/memo/bin/../lib/x86_64-linux-gnu/htmlmemo/web-extensions"},
        {"ProgramInTheBuildFolder", "/src/htmlmemo/build/debug/src/htmlmemo", built},
        {"TestProgramInTheBuildFolder",
         "/src/htmlmemo/build/debug/tests/gui/program/program_page_tools_tests", built},
        // A folder whose name only begins like the build folder's is another folder.
        {"ProgramBesideTheBuildFolder", "/src/htmlmemo/build/debug2/src/htmlmemo",
         "/src/htmlmemo/build/debug2/src/../lib/x86_64-linux-gnu/htmlmemo/web-extensions"},
        {"ProgramAboveTheBuildFolder", "/src/htmlmemo/build/htmlmemo",
         "/src/htmlmemo/build/../lib/x86_64-linux-gnu/htmlmemo/web-extensions"},
        {"ProgramInTheRoot", "/htmlmemo", "/../lib/x86_64-linux-gnu/htmlmemo/web-extensions"},
    };
}

class ExtensionFolder : public testing::TestWithParam<FolderCase> {};

TEST_P(ExtensionFolder, FollowsFromWhereTheProgramLies) {
    EXPECT_EQ(ExtensionFolderFor(GetParam().program, Places), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(All, ExtensionFolder, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FolderCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ExtensionFolder, ABuildFolderGivenWithATrailingSlashHoldsTheSamePrograms) {
    ExtensionPlaces places = Places;
    places.buildFolder += "/";
    EXPECT_EQ(ExtensionFolderFor("/src/htmlmemo/build/debug/src/htmlmemo", places),
              places.builtExtensions);
    EXPECT_NE(ExtensionFolderFor("/src/htmlmemo/build/debug2/src/htmlmemo", places),
              places.builtExtensions);
}

} // namespace
