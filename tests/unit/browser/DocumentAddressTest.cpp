// The address scheme of stream documents comes from the program's name, made fit for a scheme;
// a document address names its load by number, and everything else names none.
#include "browser/DocumentAddress.h"
#include "rtl/ProgramName.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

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

TEST(DocumentAddress, IsTheSchemeThenTheLoadsNumberAsThePath) {
    EXPECT_EQ(Platform::DocumentAddress("htmlmemo-document", 1), "htmlmemo-document:///1");
    EXPECT_EQ(Platform::DocumentAddress("a-document", 4294967295u), "a-document:///4294967295");
}

struct AddressCase {
    const char* address;
    std::optional<unsigned> load; // nothing: not a document address; 0: names no load
};

void PrintTo(const AddressCase& c, std::ostream* out) {
    *out << '"' << c.address << '"';
}

class DocumentLoadOf : public testing::TestWithParam<AddressCase> {};

TEST_P(DocumentLoadOf, IsTheNumberAfterTheSchemesPathStart) {
    EXPECT_EQ(Platform::DocumentLoadOf(GetParam().address, "htmlmemo-document"), GetParam().load);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, DocumentLoadOf,
    testing::Values(
        AddressCase{"htmlmemo-document:///1", 1u}, AddressCase{"htmlmemo-document:///42", 42u},
        AddressCase{"htmlmemo-document:///007", 7u},
        AddressCase{"htmlmemo-document:///4294967295", 4294967295u},
        // A page's links within its own document.
        AddressCase{"htmlmemo-document:///3#top", 3u},
        AddressCase{"htmlmemo-document:///3?x=1", 3u},
        // Of the form, but naming no load.
        AddressCase{"htmlmemo-document:///", 0u}, AddressCase{"htmlmemo-document:///0", 0u},
        AddressCase{"htmlmemo-document:///picture.png", 0u},
        AddressCase{"htmlmemo-document:///3abc", 0u},
        AddressCase{"htmlmemo-document:///3/picture.png", 0u},
        AddressCase{"htmlmemo-document:///-1", 0u}, AddressCase{"htmlmemo-document:/// 3", 0u},
        AddressCase{"htmlmemo-document:///4294967296", 0u},
        AddressCase{"htmlmemo-document:///4294967297", 0u},
        AddressCase{"htmlmemo-document:///99999999999999999999999", 0u},
        // Not a document address of this scheme.
        AddressCase{"", std::nullopt}, AddressCase{"about:blank", std::nullopt},
        AddressCase{"htmlmemo-document", std::nullopt},
        AddressCase{"htmlmemo-document:", std::nullopt},
        AddressCase{"htmlmemo-document://host/3", std::nullopt},
        AddressCase{"htmlmemo-document:3", std::nullopt},
        AddressCase{"htmlmemo-documents:///3", std::nullopt},
        AddressCase{"xhtmlmemo-document:///3", std::nullopt},
        AddressCase{"file:///htmlmemo-document:///3", std::nullopt}),
    [](const testing::TestParamInfo<AddressCase>& info) {
        return "Case" + std::to_string(info.index);
    });

TEST(DocumentLoadOf, ReadsBackTheAddressItWasMadeFrom) {
    for (const unsigned load : {1u, 9u, 10u, 123456u, 4294967295u}) {
        EXPECT_EQ(
            Platform::DocumentLoadOf(Platform::DocumentAddress("s-document", load), "s-document"),
            load);
    }
}

} // namespace
