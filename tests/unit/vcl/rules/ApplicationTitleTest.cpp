// The application's default title from the executable's file name.
#include "vcl/rules/ApplicationTitle.h"
#include "kernel/CodePages.h"

#include "TestText.h"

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

// The title goes through the OEM code page on its way to the ANSI one. Where the two are the
// same code page, as on Linux and in a Chinese locale, a name keeps every character the
// ANSI code page has; where the OEM code page is another one, as 437 or 850 beside 1252, a
// character only the ANSI one has ("\u20AC") is lost, and one both have ("\u00E9") stays.
TEST(ApplicationTitleCodePages, TheNameGoesThroughTheOemCodePage) {
    ANSI_CODE_PAGE_OR_SKIP(scope, 1252);
    const std::string euro = "Memo\xE2\x82\xAC";
    const std::string accent = "Caf\xC3\xA9";
    EXPECT_EQ(Platform::ApplicationTitleInAnsi(accent), "Caf\xE9");
    EXPECT_EQ(Platform::ApplicationTitleInAnsi("htmlmemo"), "htmlmemo");
    const bool oemIsAnsi = Platform::Utf8ToCodePage(euro, CP_OEMCP) == "Memo\x80";
    EXPECT_EQ(Platform::ApplicationTitleInAnsi(euro), oemIsAnsi ? "Memo\x80" : "Memo?");
}

} // namespace
