// The layout text: values of every kind, strings of each kind in each code page, errors that
// name their line and column, and any bytes at all ending in a layout or a parser error.
#include "vcl/layout/LayoutText.h"
#include "TestText.h"
#include "kernel/CodePages.h"
#include "vcl/components/Component.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

namespace {

using Platform::LayoutObject;
using Platform::LayoutValue;
using Platform::LayoutValueKind;

// The value of the one property of a one-object layout.
LayoutValue ValueOf(const std::string& value) {
    const LayoutObject root =
        Platform::ParseLayout("object A: TA\n  P = " + value + "\nend\n", "TEST");
    EXPECT_EQ(root.properties.size(), 1u);
    return root.properties.at(0).value;
}

TEST(LayoutText, ObjectsPropertiesAndPositions) {
    const LayoutObject root = Platform::ParseLayout("\xEF\xBB\xBF"
                                                    "object Form1: TForm1\r\n"
                                                    "  Font.Name = 'MS Sans Serif'\r\n"
                                                    "  object Memo1: TMemo\r\n"
                                                    "    Left = 312\r\n"
                                                    "  end\r\n"
                                                    "  OBJECT Button1 : TButton END\r\n"
                                                    "END\r\n",
                                                    "TEST");
    EXPECT_EQ(root.name, "Form1");
    EXPECT_EQ(root.className, "TForm1");
    ASSERT_EQ(root.properties.size(), 1u);
    EXPECT_EQ(root.properties[0].name, "Font.Name");
    EXPECT_EQ(root.properties[0].position.line, 2);
    EXPECT_EQ(root.properties[0].position.column, 3);
    EXPECT_EQ(root.properties[0].value.position.column, 15);
    ASSERT_EQ(root.children.size(), 2u);
    EXPECT_EQ(root.children[0].name, "Memo1");
    EXPECT_EQ(root.children[0].position.line, 3);
    EXPECT_EQ(root.children[0].position.column, 10);
    EXPECT_EQ(root.children[0].classPosition.column, 17);
    EXPECT_EQ(root.children[0].properties[0].value.integer, 312);
    EXPECT_EQ(root.children[1].className, "TButton");
}

TEST(LayoutText, Integers) {
    EXPECT_EQ(ValueOf("0").integer, 0);
    EXPECT_EQ(ValueOf("-11").integer, -11);
    EXPECT_EQ(ValueOf("$FF00").integer, 0xFF00);
    EXPECT_EQ(ValueOf("-$10").integer, -16);
    EXPECT_EQ(ValueOf("9223372036854775807").integer, INT64_MAX);
    EXPECT_EQ(ValueOf("-9223372036854775808").integer, INT64_MIN);
    EXPECT_EQ(ValueOf("12").kind, LayoutValueKind::Integer);
}

TEST(LayoutText, IdentifiersSetsBinaryAndLists) {
    EXPECT_EQ(ValueOf("clBtnFace").identifier, "clBtnFace");
    EXPECT_EQ(ValueOf("False").kind, LayoutValueKind::Identifier);
    EXPECT_TRUE(ValueOf("[]").set.empty());
    EXPECT_EQ(ValueOf("[fsBold, fsItalic]").set, (std::vector<std::string>{"fsBold", "fsItalic"}));
    EXPECT_EQ(ValueOf("{\n  4C00\n  00FF }").binary, (std::vector<BYTE>{0x4C, 0x00, 0x00, 0xFF}));
    EXPECT_TRUE(ValueOf("{}").binary.empty());
    const LayoutValue list = ValueOf("(\n  'a'\n  5\n  ident\n  utf8 'b')");
    ASSERT_EQ(list.list.size(), 4u);
    EXPECT_EQ(list.list[0].string.bytes, "a");
    EXPECT_EQ(list.list[1].integer, 5);
    EXPECT_EQ(list.list[2].identifier, "ident");
    EXPECT_EQ(list.list[3].string.kind, Platform::LayoutStringKind::Utf8);
    EXPECT_EQ(list.list[3].position.line, 6);
    EXPECT_TRUE(ValueOf("()").list.empty());
}

struct StringCase {
    const char* name;
    std::string written;
    std::string bytes; // 8-bit strings' bytes; the others' text in UTF-8
};

void PrintTo(const StringCase& c, std::ostream* out) {
    *out << c.name;
}

class LayoutStrings : public testing::TestWithParam<StringCase> {};

TEST_P(LayoutStrings, Decode) {
    const LayoutValue value = ValueOf(GetParam().written);
    ASSERT_EQ(value.kind, LayoutValueKind::String);
    if (value.string.kind == Platform::LayoutStringKind::Bytes) {
        EXPECT_EQ(value.string.bytes, GetParam().bytes);
    } else {
        const Platform::WideText& units = value.string.units;
        std::string utf8(units.size() * 3, '\0');
        utf8.resize(static_cast<std::size_t>(
            WideCharToMultiByte(CP_UTF8, 0, units.data(), static_cast<int>(units.size()),
                                utf8.data(), static_cast<int>(utf8.size()), nullptr, nullptr)));
        EXPECT_EQ(utf8, GetParam().bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Strings, LayoutStrings,
    testing::Values(StringCase{"Plain", "'Form1'", "Form1"}, StringCase{"Empty", "''", ""},
                    StringCase{"Quote", "'It''s'", "It's"},
                    StringCase{"CodesBetweenParts", "#9'TO = '#39'x'#39", "\tTO = 'x'"},
                    StringCase{"OnlyCodes", "#13#10", "\r\n"}, StringCase{"HexCode", "#$41", "A"},
                    StringCase{"Continued", "'one ' +\n    'two' + #33", "one two!"},
                    StringCase{"BytesStandAsTheyAre", "'caf\xC3\xA9 \xE9'", "caf\xC3\xA9 \xE9"},
                    StringCase{"HighByteCode", "#233", "\xE9"},
                    StringCase{"Utf8", "utf8 '   \"> '#20851", "   \"> \xE5\x85\xB3"},
                    StringCase{"Utf8Text", "utf8 'caf\xC3\xA9'", "caf\xC3\xA9"},
                    StringCase{"Utf8BeyondBmp", "utf8 #128512", "\xF0\x9F\x98\x80"},
                    StringCase{"Wide", "wide 'x'#24320", "x\xE5\xBC\x80"},
                    StringCase{"WideEmpty", "wide ''", ""}),
    [](const testing::TestParamInfo<StringCase>& info) { return info.param.name; });

struct AnsiCase {
    const char* name;
    UINT codePage;
    std::string written;
    std::string ansi;
};

void PrintTo(const AnsiCase& c, std::ostream* out) {
    *out << c.name;
}

class LayoutStringsInCodePage : public testing::TestWithParam<AnsiCase> {
protected:
    void SetUp() override {
        codePage_.emplace(GetParam().codePage);
        if (!codePage_->Active()) {
            GTEST_SKIP() << codePage_->Why();
        }
    }
    void TearDown() override { codePage_.reset(); }

private:
    std::optional<TestText::AnsiCodePageScope> codePage_;
};

TEST_P(LayoutStringsInCodePage, BecomeAnsiText) {
    EXPECT_EQ(ValueOf(GetParam().written).string.ToAnsi(), GetParam().ansi);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, LayoutStringsInCodePage,
    testing::Values(AnsiCase{"Utf8In936", 936, "utf8 #20851#24320", "\xB9\xD8\xBF\xAA"},
                    AnsiCase{"WideIn936", 936, "wide #20851'!'", "\xB9\xD8!"},
                    AnsiCase{"BytesIn936", 936, "#185#216", "\xB9\xD8"},
                    AnsiCase{"Utf8In1252", 1252, "utf8 'caf\xC3\xA9 \xE2\x82\xAC'", "caf\xE9 \x80"},
                    AnsiCase{"MissingIn1252", 1252, "utf8 #20851'x'#20851", "?x?"},
                    AnsiCase{"LoneSurrogateIn1252", 1252, "wide #55296", "?"},
                    AnsiCase{"Utf8In65001", CP_UTF8, "utf8 #20851", "\xE5\x85\xB3"},
                    AnsiCase{"BytesIn65001", CP_UTF8, "'\xE5\x85\xB3'", "\xE5\x85\xB3"}),
    [](const testing::TestParamInfo<AnsiCase>& info) { return info.param.name; });

struct ErrorCase {
    const char* name;
    std::string text;
    std::string message;
};

void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.name;
}

class LayoutErrors : public testing::TestWithParam<ErrorCase> {};

TEST_P(LayoutErrors, NameLineAndColumn) {
    try {
        Platform::ParseLayout(GetParam().text, "TFORM1");
        FAIL() << "parsed";
    } catch (const EParserError& e) {
        EXPECT_EQ(e.Message.str(), GetParam().message);
    }
}

const std::string Head = "object A: TA\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, LayoutErrors,
    testing::Values(
        ErrorCase{"Empty", "",
                  "TFORM1, line 1, column 1: expected 'object' but found the end of "
                  "the text"},
        ErrorCase{"NotAnObject", "thing A: TA\nend",
                  "TFORM1, line 1, column 1: expected 'object' but found 'thing'"},
        ErrorCase{"Inherited", "inherited A: TA\nend",
                  "TFORM1, line 1, column 1: inherited layouts are not supported"},
        ErrorCase{"NoColon", "object A TA\nend",
                  "TFORM1, line 1, column 10: expected ':' but found 'T'"},
        ErrorCase{"NoEnd", Head + "  Left = 1\n",
                  "TFORM1, line 3, column 1: expected 'end' but found the end of the text"},
        ErrorCase{"NoEquals", Head + "  Width 5\nend\n",
                  "TFORM1, line 2, column 9: expected '=' but found '5'"},
        ErrorCase{"NoValue", Head + "  Width = )\nend\n",
                  "TFORM1, line 2, column 11: expected a value but found ')'"},
        ErrorCase{"Unterminated", Head + "  Caption = 'Form1\nend\n",
                  "TFORM1, line 2, column 13: unterminated string"},
        ErrorCase{"CodeTooLarge", Head + "  Caption = 'a'#256\nend\n",
                  "TFORM1, line 2, column 16: the character code doesn't fit an 8-bit string; "
                  "mark the string utf8 or wide"},
        ErrorCase{"BeyondUnicode", Head + "  Caption = utf8 #1114112\nend\n",
                  "TFORM1, line 2, column 18: the character code is beyond Unicode"},
        ErrorCase{"BadUtf8", Head + "  Caption = utf8 'a\xC3('\nend\n",
                  "TFORM1, line 2, column 18: the string is not valid UTF-8"},
        ErrorCase{"EncodedSurrogate", Head + "  Caption = wide '\xED\xA0\x80'\nend\n",
                  "TFORM1, line 2, column 18: the string is not valid UTF-8"},
        ErrorCase{"PlusWithoutString", Head + "  Caption = 'a' + 5\nend\n",
                  "TFORM1, line 2, column 19: expected a string after '+' but found '5'"},
        ErrorCase{"HugeNumber", Head + "  Left = 99999999999999999999\nend\n",
                  "TFORM1, line 2, column 10: the number is too large"},
        ErrorCase{"Float", Head + "  Left = 1.5\nend\n",
                  "TFORM1, line 2, column 10: not a valid integer"},
        ErrorCase{"OddBinary", Head + "  Data = {ABC}\nend\n",
                  "TFORM1, line 2, column 14: expected the second hexadecimal digit of a byte "
                  "but found '}'"},
        ErrorCase{"BinaryNotHex", Head + "  Data = {AG}\nend\n",
                  "TFORM1, line 2, column 12: expected the second hexadecimal digit of a byte "
                  "but found 'G'"},
        ErrorCase{"SetOfNumbers", Head + "  Style = [1]\nend\n",
                  "TFORM1, line 2, column 12: expected a set element but found '1'"},
        ErrorCase{"ListInList", Head + "  L = (('a'))\nend\n",
                  "TFORM1, line 2, column 8: lists can't hold lists"},
        ErrorCase{"Collection", Head + "  Items = <>\nend\n",
                  "TFORM1, line 2, column 11: collections are not supported"},
        ErrorCase{"TrailingText", Head + "end\nend\n",
                  "TFORM1, line 3, column 1: unexpected text after the end of the layout"},
        ErrorCase{"ControlCharacter", Head + "  \x01 = 1\nend\n",
                  "TFORM1, line 2, column 3: expected a property name but found character #1"},
        ErrorCase{"DottedNameCut", Head + "  Font. = 1\nend\n",
                  "TFORM1, line 2, column 8: expected a property name after '.' but found ' '"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(LayoutText, NestingIsBounded) {
    std::string deep;
    for (int i = 0; i < Platform::MaxLayoutDepth; ++i) {
        deep += "object A" + std::to_string(i) + ": TA\n";
    }
    for (int i = 0; i < Platform::MaxLayoutDepth; ++i) {
        deep += "end\n";
    }
    EXPECT_NO_THROW(Platform::ParseLayout(deep, "TEST"));
    EXPECT_THROW(Platform::ParseLayout("object Z: TZ\n" + deep + "end\n", "TEST"), EParserError);
    // Far deeper than any stack could take if nesting were unbounded.
    std::string abyss;
    for (int i = 0; i < 200000; ++i) {
        abyss += "object A: TA ";
    }
    EXPECT_THROW(Platform::ParseLayout(abyss, "TEST"), EParserError);
}

// Any bytes give a layout or EParserError: the stored layout mutated at random, and bytes
// made up at random.
TEST(LayoutText, AnyBytesGiveALayoutOrAParserError) {
    const std::string sample = "object Form1: TForm1\n"
                               "  Left = 192\n"
                               "  Caption = 'Form1'#9'x' +\n 'y'\n"
                               "  Font.Style = [fsBold]\n"
                               "  object W: TWebBrowser\n"
                               "    ControlData = {4C000000 020F}\n"
                               "  end\n"
                               "  object M: TMemo\n"
                               "    Lines.Strings = (\n"
                               "      '<html>'\n"
                               "      utf8 '   \"> '#20851\n"
                               "      wide '')\n"
                               "  end\n"
                               "end\n";
    const std::string alphabet = "object end:=+'#$()[]{},.-0123456789aZ_ \n\t\r\x80\xC3\xFF";
    std::mt19937 random(20240615);
    int parsed = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = sample;
        const int edits = 1 + static_cast<int>(random() % 6);
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = random() % text.size();
            const char c = alphabet[random() % alphabet.size()];
            switch (random() % 4) {
            case 0:
                text[at] = c;
                break;
            case 1:
                text.insert(at, 1, c);
                break;
            case 2:
                text.erase(at, 1 + random() % 8);
                break;
            default:
                text.insert(at, text.substr(random() % text.size(), random() % 40));
                break;
            }
        }
        if (round % 4 == 3) {
            text.resize(random() % 64);
            for (char& c : text) {
                c = static_cast<char>(random());
            }
        }
        try {
            Platform::ParseLayout(text, "FUZZ");
            ++parsed;
        } catch (const EParserError& e) {
            EXPECT_NE(e.Message.str().find(", line "), std::string::npos) << e.Message.str();
        }
    }
    EXPECT_GT(parsed, 0) << "some mutations keep the layout well formed";
}

} // namespace
