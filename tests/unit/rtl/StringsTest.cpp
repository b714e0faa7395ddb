// Narrow and wide text: byte lengths, 1-based indexing, and conversion through CP_ACP.
#include "rtl/AnsiString.h"
#include "rtl/WideString.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

class InLocale {
public:
    explicit InLocale(const char* name) : saved_(std::setlocale(LC_CTYPE, nullptr)) {
        if (std::setlocale(LC_CTYPE, name) == nullptr) {
            ADD_FAILURE() << "locale " << name << " is not installed";
        }
    }
    ~InLocale() { std::setlocale(LC_CTYPE, saved_.c_str()); }

private:
    std::string saved_;
};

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

TEST(WideString, ConvertsThroughTheAnsiCodePage) {
    {
        InLocale gbk("zh_CN.GBK");
        const WideString wide(AnsiString("x\xB9\xD8"));
        EXPECT_EQ(wide.View(), u"x\u5173");
        EXPECT_EQ(static_cast<AnsiString>(wide).str(), "x\xB9\xD8");
    }
    {
        InLocale latin("en_US.ISO-8859-1");
        EXPECT_EQ(static_cast<AnsiString>(WideString(u"x\u5173")).str(), "x?");
    }
    const WideString blank("about:blank");
    EXPECT_EQ(blank.Length(), 11);
    EXPECT_EQ(WideString(AnsiString()).c_bstr(), nullptr);
}

TEST(WideString, CopiesOwnTheirString) {
    WideString a(u"abc");
    WideString b = a;
    EXPECT_NE(a.c_bstr(), b.c_bstr());
    a = WideString(u"x");
    EXPECT_EQ(b.View(), u"abc");
}

} // namespace
