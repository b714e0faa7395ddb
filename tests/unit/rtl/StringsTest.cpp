// Narrow and wide text: byte lengths, 1-based indexing, and conversion through CP_ACP.
#include "TestText.h"
#include "rtl/AnsiString.h"
#include "rtl/WideString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestText::Wide;

TEST(AnsiString, CountsBytesAndIndexesFromOne) {
    AnsiString text("ab\xB9\xD8");
    EXPECT_EQ(text.Length(), 4);
    EXPECT_EQ(text[1], 'a');
    EXPECT_EQ(static_cast<unsigned char>(text[4]), 0xD8);
    AnsiString empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_STREQ(empty.c_str(), "");
    empty.SetLength(3);
    EXPECT_EQ(std::string(empty.c_str(), 3), std::string(3, '\0'));
}

TEST(WideString, ConvertsThroughTheAnsiCodePageIn936) {
    ANSI_CODE_PAGE_OR_SKIP(gbk, 936);
    const WideString wide(AnsiString("x\xB9\xD8"));
    EXPECT_EQ(wide.View(), Wide(u"x\u5173"));
    EXPECT_EQ(static_cast<AnsiString>(wide).str(), "x\xB9\xD8");
}

TEST(WideString, ConvertsThroughTheAnsiCodePageIn1252) {
    ANSI_CODE_PAGE_OR_SKIP(latin, 1252);
    EXPECT_EQ(static_cast<AnsiString>(WideString(Wide(u"x\u5173"))).str(), "x?");
}

TEST(WideString, AsciiLengthAndNullForEmpty) {
    const WideString blank("about:blank");
    EXPECT_EQ(blank.Length(), 11);
    EXPECT_EQ(WideString(AnsiString()).c_bstr(), nullptr);
}

TEST(WideString, CopiesOwnTheirString) {
    WideString a(Wide(u"abc"));
    WideString b = a;
    EXPECT_NE(a.c_bstr(), b.c_bstr());
    a = WideString(Wide(u"x"));
    EXPECT_EQ(b.View(), Wide(u"abc"));
}

} // namespace
