// The application's default title from the executable's file name.
#include "vcl/ApplicationTitle.h"

#include <gtest/gtest.h>

namespace {

struct TitleCase {
    std::string fileName;
    std::string title;
};

void PrintTo(const TitleCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.fileName);
}

class ApplicationTitle : public testing::TestWithParam<TitleCase> {};

TEST_P(ApplicationTitle, CutAtTheFirstDotAndLowerAfterTheFirstCharacter) {
    EXPECT_EQ(Platform::ApplicationTitleFromFileName(GetParam().fileName), GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    FileNames, ApplicationTitle,
    testing::Values(TitleCase{"htmlmemo", "htmlmemo"}, TitleCase{"MyApp.Tool", "Myapp"},
                    TitleCase{"PROJECT1.EXE", "Project1"}, TitleCase{"project1.exe", "project1"},
                    TitleCase{"a.b.c", "a"}, TitleCase{"X", "X"}, TitleCase{".hidden", ""},
                    TitleCase{"", ""}, TitleCase{"Memo_Viewer-2", "Memo_viewer-2"},
                    // Letters beyond ASCII are lowered too; the first stays as it is.
                    TitleCase{"\xC3\x89T\xC3\x89", "\xC3\x89t\xC3\xA9"},
                    // A name that is not UTF-8 keeps its other bytes.
                    TitleCase{"AB\xFF"
                              "CD",
                              "Ab\xFF"
                              "cd"}));

} // namespace
