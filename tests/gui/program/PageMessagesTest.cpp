// What a page typed into the text box sends to the engine's console reaches standard error, a
// line each with the text box's line number, with the real engine; and a page that logs in a
// tight loop leaves its messages out after a burst, saying so once. Standard error is read
// where it is written: file descriptor 2 goes to a file while a test runs.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "StandardErrorCapture.h"
#include "browser/MessageRelay.h"


#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

class PageMessages : public WithRealBrowser {
protected:
    // The text box holds these lines, each followed by CR LF, as a user types them.
    static void SetMemoLines(const std::vector<std::string>& lines) {
        Form1->Memo1->Lines->Clear();
        for (const std::string& line : lines) {
            Form1->Memo1->Lines->Add(line.c_str());
        }
    }

    // Shows the lines as a page.
    static void ShowPage(const std::vector<std::string>& lines) {
        ClickUntilThereIsADocument();
        SetMemoLines(lines);
        ClickButton();
    }
};

// A page's last message, after all those a test looks at: messages come in order.
const std::string End = "end";

bool EndsWithTheLastMessage(const std::vector<std::string>& lines) {
    return !lines.empty() && lines.back().size() > End.size() + 2 &&
           lines.back().compare(lines.back().size() - End.size() - 2, std::string::npos,
                                ": " + End) == 0;
}

struct MessagesCase {
    const char* name;
    std::vector<std::string> page; // logs End last
    std::vector<std::string> expected; // the lines on standard error before End's, after the
                                       // program's name
    friend std::ostream& operator<<(std::ostream& out, const MessagesCase& c) {
        return out << c.name;
    }
};

class MessagesOfThePage : public PageMessages, public testing::WithParamInterface<MessagesCase> {
};

TEST_P(MessagesOfThePage, ReachStandardErrorWithTheirLines) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage(GetParam().page);
    ASSERT_TRUE(PumpUntil([&] { return EndsWithTheLastMessage(capture.ProgramLines()); }, 20s))
        << capture.Everything();
    std::vector<std::string> lines = capture.ProgramLines();
    lines.pop_back();
    EXPECT_EQ(lines, GetParam().expected) << capture.Everything();
}

INSTANTIATE_TEST_SUITE_P(
    Pages, MessagesOfThePage,
    testing::Values(
        MessagesCase{"ConsoleLog",
                     {"<html>", "<body>", "<script>", "var a = 1;", "console.log('hello ' + a);",
                      "console.log('end');", "</script>"},
                     {"page:5: hello 1"}},
        MessagesCase{"ConsoleLevels",
                     {"<script>", "console.info('i'); console.warn('w');",
                      "console.error('e');", "", "console.debug('d');", "console.log('end');",
                      "</script>"},
                     {"page:2: info: i", "page:2: warning: w", "page:3: error: e",
                      "page:5: debug: d"}},
        // The line is the throw's, inside the function, not the call's.
        MessagesCase{"ThrownError",
                     {"<html><body>", "<script>", "function f() {", "  var x = 2;",
                      "  throw new Error('boom');", "}", "f();", "</script>",
                      "<script>console.log('end');</script>"},
                     {"page:5: Error: boom"}},
        // A script that does not parse runs not at all; the next one does.
        MessagesCase{"SyntaxError",
                     {"<p>x</p>", "<script>", "function f() {", "  var x = ;", "}",
                      "</script>", "<script>console.log('end');</script>"},
                     {"page:4: SyntaxError: Unexpected token ';'"}},
        MessagesCase{"UncaughtInAHandler",
                     {"<button id=b onclick='noSuchFunction()'>b</button>", "<script>",
                      "document.getElementById('b').click();", "console.log('end');",
                      "</script>"},
                     {"page:1: ReferenceError: Can't find variable: noSuchFunction"}},
        // Messages of other documents name them; code with no address names the page alone.
        MessagesCase{"OtherDocuments",
                     {"<iframe srcdoc=\"<script>console.log('inner')</script>\"></iframe>",
                      "<script>", "onload = function () {",
                      "  setTimeout(function () { console.log('end'); });",
                      "  eval('\\n\\nnowhere');", "};", "</script>"},
                     {"about:srcdoc:1: inner",
                      "page: ReferenceError: Can't find variable: nowhere"}},
        MessagesCase{"ControlCharacters",
                     {"<script>", "console.log('one\\ntwo\\u001b[31m');",
                      "console.log('end');", "</script>"},
                     {"page:2: one\\ntwo\\x1b[31m"}},
        MessagesCase{"RefusedLoadOfALocalFile",
                     {"<img src='file:///etc/passwd'>",
                      "<script>onload = function () { console.log('end'); };</script>"},
                     {"page:1: error: Not allowed to load local resource: file:///etc/passwd"}}),
    [](const testing::TestParamInfo<MessagesCase>& info) { return std::string(info.param.name); });

TEST_F(PageMessages, AFloodIsLeftOutAfterABurstAndSaidSoOnce) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    const unsigned flood = 100 * Platform::MessageRelay::Burst;
    const auto start = std::chrono::steady_clock::now();
    ShowPage({"<script>", "for (var i = 0; i < " + std::to_string(flood) + "; ++i)",
              "  console.log('flood ' + i);", "</script>"});
    // The notice is the last line: the page goes on flooding until its end, and what it
    // sends after the notice is left out.
    const std::string notice = Platform::DroppedMessagesLine("").substr(2);
    ASSERT_TRUE(PumpUntil(
        [&] {
            const std::vector<std::string> lines = capture.ProgramLines();
            return !lines.empty() && lines.back() == notice;
        },
        20s))
        << capture.Everything().substr(0, 2000);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const std::vector<std::string> lines = capture.ProgramLines();
    ASSERT_GE(lines.size(), Platform::MessageRelay::Burst + 1);
    // The whole burst went, in order, and then the notice, once.
    for (unsigned i = 0; i < Platform::MessageRelay::Burst; ++i) {
        ASSERT_EQ(lines[i], "page:3: flood " + std::to_string(i));
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), notice), 1);
    // Before it no more than the budget grew back by while the page ran.
    EXPECT_LE(lines.size(),
              Platform::MessageRelay::Burst + 1 + Platform::MessageRelay::PerSecond * seconds);
}

} // namespace
} // namespace ProgramTests
