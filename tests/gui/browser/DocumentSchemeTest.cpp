// The address scheme of stream documents comes from the program's name, made fit for a scheme.
#include "browser/WebKitEngine.h"
#include "rtl/ProgramName.h"

#include <gtest/gtest.h>

namespace {

struct SchemeCase {
    const char* program;
    const char* scheme;
};

class DocumentScheme : public testing::TestWithParam<SchemeCase> {};

TEST_P(DocumentScheme, IsTheProgramsNameInTheCharactersASchemeAllows) {
    EXPECT_EQ(Platform::DocumentSchemeFor(GetParam().program), GetParam().scheme);
}

INSTANTIATE_TEST_SUITE_P(Names, DocumentScheme,
                         testing::Values(SchemeCase{"htmlmemo", "htmlmemo-document"},
                                         SchemeCase{"Linked.Name", "linked.name-document"},
                                         SchemeCase{"gui_browser_tests",
                                                    "guibrowsertests-document"},
                                         SchemeCase{"c++ tool", "c++tool-document"},
                                         SchemeCase{"7zip", "program7zip-document"},
                                         SchemeCase{"\xC3\xA9t\xC3\xA9", "t-document"},
                                         SchemeCase{"", "program-document"}));

TEST(DocumentSchemeOfThisProgram, FollowsItsName) {
    EXPECT_EQ(Platform::DocumentScheme(),
              Platform::DocumentSchemeFor(Platform::ExecutableFileName()));
}

} // namespace
