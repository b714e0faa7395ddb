// Code-page conversions: the two clock labels in every supported page, default characters,
// the size protocol of the calls, and CP_ACP following the locale.
#include "kernel/CodePages.h"
#include "kernel/LastError.h"

#include <gtest/gtest.h>

#include <ostream>

#include <clocale>
#include <string>

namespace {

const std::u16string Labels = u"\u5173\u5F00"; // the clock page's off and on labels

std::string ToNarrow(UINT codePage, const std::u16string& wide, BOOL* usedDefault = nullptr) {
    const int size = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                         nullptr, 0, nullptr, usedDefault);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    EXPECT_EQ(size, WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()),
                                        narrow.data(), size, nullptr, usedDefault));
    return narrow;
}

std::u16string ToWide(UINT codePage, const std::string& narrow) {
    const int size = MultiByteToWideChar(codePage, 0, narrow.data(),
                                         static_cast<int>(narrow.size()), nullptr, 0);
    std::u16string wide(static_cast<std::size_t>(size), u'\0');
    EXPECT_EQ(size, MultiByteToWideChar(codePage, 0, narrow.data(), static_cast<int>(narrow.size()),
                                        wide.data(), size));
    return wide;
}

struct LabelCase {
    UINT codePage;
    std::string bytes;
    bool lossy;
    friend std::ostream& operator<<(std::ostream& out, const LabelCase& c) {
        return out << "cp" << c.codePage;
    }
};

class LabelConversion : public testing::TestWithParam<LabelCase> {};

TEST_P(LabelConversion, LabelsBecomeTheCodePagesBytes) {
    const LabelCase& c = GetParam();
    EXPECT_EQ(ToNarrow(c.codePage, Labels), c.bytes);
    const std::u16string back = ToWide(c.codePage, c.bytes);
    EXPECT_EQ(back, c.lossy ? u"??" : Labels);
}

INSTANTIATE_TEST_SUITE_P(SupportedPages, LabelConversion,
                         testing::Values(LabelCase{936, "\xB9\xD8\xBF\xAA", false},
                                         LabelCase{1252, "??", true},
                                         LabelCase{65001, "\xE5\x85\xB3\xE5\xBC\x80", false}));

TEST(CodePages, DefaultCharacterIsReportedAndReplaceable) {
    BOOL usedDefault = FALSE;
    EXPECT_EQ(ToNarrow(1252, u"a\u5173b", &usedDefault), "a?b");
    EXPECT_TRUE(usedDefault);
    EXPECT_EQ(ToNarrow(1252, u"\u00E9\u20AC", &usedDefault), "\xE9\x80");
    EXPECT_FALSE(usedDefault);

    char out[8] = {};
    const std::u16string text = u"x\u5173";
    EXPECT_EQ(2, WideCharToMultiByte(1252, 0, text.data(), 2, out, 8, "#", &usedDefault));
    EXPECT_EQ(std::string(out, 2), "x#");
}

TEST(CodePages, SurrogatesAreOneCharacter) {
    const std::u16string emoji = u"\U0001F600";
    EXPECT_EQ(ToNarrow(1252, emoji), "?");
    EXPECT_EQ(ToNarrow(936, emoji), "?");
    EXPECT_EQ(ToNarrow(65001, emoji), "\xF0\x9F\x98\x80");
    const std::u16string lone = {u'a', char16_t(0xD800), u'b'};
    EXPECT_EQ(ToNarrow(65001, lone), "a\xEF\xBF\xBD"
                                     "b");
    EXPECT_EQ(ToNarrow(936, lone), "a?b");
}

TEST(CodePages, UndecodableBytes) {
    // 1252's five undefined bytes keep their value; the euro sign sits at 0x80 in 1252 and 936.
    EXPECT_EQ(ToWide(1252, "\x80\x81\x9D"), u"\u20AC\u0081\u009D");
    EXPECT_EQ(ToNarrow(1252, u"\u0081\u008D\u008F\u0090\u009D"), "\x81\x8D\x8F\x90\x9D")
        << "every byte of 1252 survives the way there and back";
    EXPECT_EQ(ToWide(936, "\x80"), u"\u20AC");
    EXPECT_EQ(ToWide(936, "a\xFF"), u"a?");
    EXPECT_EQ(ToWide(936, "\x81\xFF"
                          "b"),
              u"??b");
    EXPECT_EQ(Platform::CodePageToUtf8("\xFF", 936), "?");
    EXPECT_EQ(ToWide(65001, "a\xC3"), u"a\uFFFD");
    EXPECT_EQ(ToWide(65001, "\xED\xA0\x80z").back(), u'z');
}

TEST(CodePages, SizeProtocol) {
    WCHAR wide[8];
    EXPECT_EQ(4, MultiByteToWideChar(1252, 0, "abc", -1, nullptr, 0)) << "counts the terminator";
    EXPECT_EQ(4, MultiByteToWideChar(1252, 0, "abc", -1, wide, 8));
    EXPECT_EQ(0, wide[3]);

    SetLastError(0);
    EXPECT_EQ(0, MultiByteToWideChar(1252, 0, "abc", 3, wide, 2));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());

    char narrow[2];
    EXPECT_EQ(0, WideCharToMultiByte(936, 0, u"\u5173", 1, narrow, 1, nullptr, nullptr));
    EXPECT_EQ(ERROR_INSUFFICIENT_BUFFER, GetLastError());
}

TEST(CodePages, RejectedArguments) {
    WCHAR wide[4];
    char narrow[4];
    struct Case {
        const char* what;
        int result;
        DWORD error;
    };
    const Case cases[] = {
        {"flags", MultiByteToWideChar(1252, 1, "a", 1, wide, 4), ERROR_INVALID_FLAGS},
        {"unsupported page", MultiByteToWideChar(437, 0, "a", 1, wide, 4), ERROR_INVALID_PARAMETER},
        {"zero length", MultiByteToWideChar(1252, 0, "a", 0, wide, 4), ERROR_INVALID_PARAMETER},
        {"null input", MultiByteToWideChar(1252, 0, nullptr, 1, wide, 4), ERROR_INVALID_PARAMETER},
        {"UTF-8 default char", WideCharToMultiByte(65001, 0, u"a", 1, narrow, 4, "?", nullptr),
         ERROR_INVALID_PARAMETER},
        {"wide flags", WideCharToMultiByte(1252, 2, u"a", 1, narrow, 4, nullptr, nullptr),
         ERROR_INVALID_FLAGS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(0, c.result);
    }
    // Errors are read one by one, since each call overwrites the last error.
    SetLastError(0);
    MultiByteToWideChar(1252, 1, "a", 1, wide, 4);
    EXPECT_EQ(ERROR_INVALID_FLAGS, GetLastError());
    MultiByteToWideChar(437, 0, "a", 1, wide, 4);
    EXPECT_EQ(ERROR_INVALID_PARAMETER, GetLastError());
}

struct LocaleCase {
    const char* locale;
    UINT codePage;
    friend std::ostream& operator<<(std::ostream& out, const LocaleCase& c) {
        return out << c.locale;
    }
};

class AnsiCodePage : public testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_CTYPE, nullptr);
        if (std::setlocale(LC_CTYPE, GetParam().locale) == nullptr) {
            FAIL() << "locale " << GetParam().locale << " is not installed";
        }
    }
    void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

private:
    std::string saved_;
};

TEST_P(AnsiCodePage, FollowsTheLocaleCharset) {
    EXPECT_EQ(GetACP(), GetParam().codePage);
    EXPECT_EQ(ToNarrow(CP_ACP, Labels), ToNarrow(GetParam().codePage, Labels));
}

INSTANTIATE_TEST_SUITE_P(Locales, AnsiCodePage,
                         testing::Values(LocaleCase{"C", 65001}, LocaleCase{"en_US.UTF-8", 65001},
                                         LocaleCase{"zh_CN.GBK", 936},
                                         LocaleCase{"en_US.ISO-8859-1", 1252}));

TEST(CodePages, Utf8PathMatchesTheWidePath) {
    // U+0E01, a Thai letter, is in neither 936 nor 1252; U+00E9 is in both.
    const std::string utf8 = "x\xE5\x85\xB3\xE5\xBC\x80y\xC3\xA9\xE0\xB8\x81";
    EXPECT_EQ(Platform::Utf8ToCodePage(utf8, 936), "x\xB9\xD8\xBF\xAAy\xA8\xA6?");
    EXPECT_EQ(Platform::Utf8ToCodePage(utf8, 1252), "x??y\xE9?");
    EXPECT_EQ(Platform::Utf8ToCodePage(utf8, 65001), utf8);
    EXPECT_EQ(Platform::CodePageToUtf8("x\xB9\xD8\xBF\xAAy", 936), "x\xE5\x85\xB3\xE5\xBC\x80y");
    EXPECT_EQ(Platform::CodePageToUtf8("\xE9\x81", 1252), "\xC3\xA9\xC2\x81");
    EXPECT_EQ(Platform::Utf8ToCodePage("a\xFF", 65001), "a\xEF\xBF\xBD");
    // Malformed sequences count byte by byte, however plausible their lead byte looks.
    EXPECT_EQ(Platform::Utf8ToCodePage("\xC0\x80|\xED\xA0\x80|\xF4\x90\x80\x80", 1252),
              "??|???|????");
    EXPECT_EQ(Platform::Utf8ToCodePage("\xC2\x81", 1252), "\x81");
    // Past U+10FFFF is malformed in UTF-8 as well, not only in the other pages.
    EXPECT_EQ(Platform::CodePageToUtf8("\xF4\x90\x80\x80", 65001),
              "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
