// The GTK backend's translation of the memo's text between its narrow form (ANSI code page,
// CR LF) and the text buffer's (UTF-8, LF), and of button captions' access keys. What the
// memo's text is, whatever the toolkit, is MemoTextTest's.
#include "kernel/CodePages.h"
#include "vcl/gtk/TextBuffer.h"

#include <gtest/gtest.h>

#include <clocale>

namespace {

struct ConversionCase {
    const char* name;
    const char* locale;
    std::string buffer; // UTF-8, as the toolkit holds it
    std::string narrow; // what the program reads
    std::string back;   // what the narrow text becomes in the buffer again
};

void PrintTo(const ConversionCase& c, std::ostream* out) {
    *out << c.name;
}

class TextBuffer : public testing::TestWithParam<ConversionCase> {
protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr); }
    void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

TEST_P(TextBuffer, ConvertsBothWays) {
    const ConversionCase& c = GetParam();
    EXPECT_EQ(Platform::BufferToNarrow(c.buffer), c.narrow);
    EXPECT_EQ(Platform::NarrowToBuffer(c.narrow), c.back);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextBuffer,
    testing::Values(ConversionCase{"LfBecomesCrLf", "C.UTF-8", "a\nb\n", "a\r\nb\r\n", "a\nb\n"},
                    ConversionCase{"CrLfStaysOne", "C.UTF-8", "a\r\nb", "a\r\nb", "a\nb"},
                    ConversionCase{"LoneCrIsABreak", "C.UTF-8", "a\rb", "a\r\nb", "a\nb"},
                    ConversionCase{"ParagraphSeparator", "C.UTF-8",
                                   "a\xE2\x80\xA9"
                                   "b",
                                   "a\r\nb", "a\nb"},
                    ConversionCase{"EmptyLines", "C.UTF-8", "\n\n", "\r\n\r\n", "\n\n"},
                    ConversionCase{"Gbk", "zh_CN.GBK", "\xE5\x85\xB3\n\xE5\xBC\x80",
                                   "\xB9\xD8\r\n\xBF\xAA", "\xE5\x85\xB3\n\xE5\xBC\x80"},
                    ConversionCase{"Windows1252", "en_US.ISO-8859-1", "\xE2\x82\xAC caf\xC3\xA9\n",
                                   "\x80 caf\xE9\r\n", "\xE2\x82\xAC caf\xC3\xA9\n"},
                    ConversionCase{"MissingFrom1252", "en_US.ISO-8859-1",
                                   "\xE5\x85\xB3\xE5\xBC\x80", "??", "??"}),
    [](const testing::TestParamInfo<ConversionCase>& info) { return info.param.name; });

struct CaptionCase {
    std::string caption;
    std::string label;
};

void PrintTo(const CaptionCase& c, std::ostream* out) {
    *out << testing::PrintToString(c.caption);
}

class Caption : public testing::TestWithParam<CaptionCase> {};

TEST_P(Caption, AmpersandsMarkAccessKeys) {
    EXPECT_EQ(Platform::CaptionToMnemonic(GetParam().caption), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Captions, Caption,
                         testing::Values(CaptionCase{"BitBtn1", "BitBtn1"},
                                         CaptionCase{"&Load", "_Load"},
                                         CaptionCase{"Save && Load", "Save & Load"},
                                         CaptionCase{"snake_case", "snake__case"},
                                         CaptionCase{"End&", "End"}));

} // namespace
