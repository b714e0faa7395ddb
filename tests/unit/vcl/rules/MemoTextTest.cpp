// The memo's text as a program gives it: every line break one CR LF, no zero characters, and
// the lines the line list counts.
#include "vcl/rules/MemoText.h"

#include "MemoTextCases.h"

#include <gtest/gtest.h>

#include <ostream>

namespace MemoTextTable {

void PrintTo(const MemoTextCase& c, std::ostream* out) {
    *out << c.name;
}

namespace {

class MemoText : public testing::TestWithParam<MemoTextCase> {};

TEST_P(MemoText, TheGivenTextReadsBackWithCrLfBreaksAndSplitsIntoItsLines) {
    const MemoTextCase& c = GetParam();
    const std::string text = Platform::MemoTextOf(c.given);
    EXPECT_EQ(text, c.text);
    std::vector<std::string> lines;
    for (const AnsiString& line : Platform::MemoLinesOf(text)) {
        lines.push_back(line.str());
    }
    EXPECT_EQ(lines, c.lines);
    EXPECT_EQ(Platform::MemoTextOf(text), text) << "the memo's own text goes in unchanged";
}

INSTANTIATE_TEST_SUITE_P(Texts, MemoText, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<MemoTextCase>& info) {
                             return info.param.name;
                         });

} // namespace
} // namespace MemoTextTable
