// The memo's starting text in each code page, byte for byte, against the page as its author
// wrote it down; and what the click hands the document for it.
#include "ProgramFixture.h"

#include <clocale>
#include <ostream>

namespace ProgramTests {
namespace {

// The clock page's 32 lines. Lines 22 and 28 end in the two labels, which each code page
// spells its own way.
std::vector<std::string> ClockPageLines(const std::string& offLabel, const std::string& onLabel) {
    return {
        "<html>",
        "<body  >",
        "<script language=\"JavaScript\"><!--",
        "var enabled = 0;    ",
        "function TOfunc() {       ",
        "\tTO = window.setTimeout( ",
        "\"TOfunc()\", 1000 );       ",
        "\tvar today = new Date();       ",
        "\tdocument.clock.disp.value = ",
        "today.toLocaleString();}",
        "--></script>",
        "<form name=\"clock\">",
        "<input type=\"text\" name=\"disp\" value=\"\" ",
        "size=20 onFocus=\"this.blur()\">",
        "<br>",
        "<input type=\"radio\" name=\"rad\" ",
        "value=\"OFF\" checked onClick=\"",
        "  if( enabled==1 ) ",
        "    {document.clock.disp.value='';",
        "     clearTimeout( TO ); ",
        "     enabled = 0;}",
        "   \"> " + offLabel,
        "<input type=\"radio\" name=\"rad\" ",
        "value=\"on\"  onClick=\"",
        "     if( enabled == 0 ) {",
        "        TO = setTimeout( 'TOfunc()', 1000 ",
        ");",
        "        enabled = 1;     }\" > " + onLabel,
        "</form>",
        "",
        "</body>",
        "</html>",
    };
}

struct CodePageCase {
    const char* name;
    const char* locale;
    const char* offLabel;
    const char* onLabel;
    int length;
    friend std::ostream& operator<<(std::ostream& out, const CodePageCase& c) {
        return out << c.name;
    }
};

class ClockPageText : public WithFakeBrowser, public testing::WithParamInterface<CodePageCase> {
protected:
    void SetUp() override {
        saved_ = std::setlocale(LC_ALL, nullptr);
        ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr);
        WithFakeBrowser::SetUp();
    }
    void TearDown() override {
        WithFakeBrowser::TearDown();
        std::setlocale(LC_ALL, saved_.c_str());
    }

private:
    std::string saved_;
};

TEST_P(ClockPageText, MemoStartsWithThePageInTheAnsiCodePage) {
    CreateForm1();
    const CodePageCase& c = GetParam();
    std::string expected;
    for (const std::string& line : ClockPageLines(c.offLabel, c.onLabel)) {
        expected += line + "\r\n";
    }
    ASSERT_EQ(static_cast<int>(expected.size()), c.length) << "the fixture itself is off";

    const int length = Form1->Memo1->GetTextLen();
    std::string text(static_cast<std::size_t>(length), '\0');
    Form1->Memo1->GetTextBuf(text.data(), length + 1);
    EXPECT_EQ(length, c.length);
    EXPECT_EQ(text, expected);
    EXPECT_NE(text.find("</form>\r\n\r\n</body>\r\n"), std::string::npos)
        << "two line breaks between lines 29 and 31";
    EXPECT_EQ(Form1->Memo1->Lines->GetCount(), 32);
}

TEST_P(ClockPageText, TheLoadBlockIsOneByteLongerThanTheText) {
    CreateForm1();
    Form1->BitBtn1Click(Form1->BitBtn1);
    EXPECT_EQ(document.blockSize, static_cast<SIZE_T>(GetParam().length) + 1);
    EXPECT_EQ(document.received.size(), document.blockSize);
    EXPECT_EQ(document.received.back(), '\0');
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, ClockPageText,
    testing::Values(CodePageCase{"cp1252", "en_US.ISO-8859-1", "?", "?", 734},
                    CodePageCase{"cp936", "zh_CN.GBK", "\xB9\xD8", "\xBF\xAA", 736},
                    CodePageCase{"cp65001", "en_US.UTF-8", "\xE5\x85\xB3", "\xE5\xBC\x80", 738}),
    [](const testing::TestParamInfo<CodePageCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace ProgramTests
