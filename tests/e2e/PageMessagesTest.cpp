// A page typed into the text box reports on the program's standard error, as a person who
// started the program from a terminal sees it: console.log, an uncaught exception and a syntax
// error, each a line with its line in the text box. A page that logs in a tight loop gets a
// burst of lines and one notice, and runs to its end.
#include "EndToEndTest.h"

#include <sstream>

namespace EndToEnd {
namespace {

class PageMessages : public EndToEndTest {
protected:
    // The text box's whole text becomes these lines, typed.
    void TypePage(WindowId window, const std::vector<std::string>& lines) {
        ClickMemo(window);
        driver_.Key("ctrl+a");
        driver_.Key("Delete");
        for (const std::string& line : lines) {
            driver_.Type(line);
            driver_.Key("Return");
        }
    }
    std::string Name() { return ProgramLaunch().program.filename().string(); }
    int CountLines(const std::string& prefix) {
        std::istringstream text(ProgramOutput());
        std::string line;
        int count = 0;
        while (std::getline(text, line)) {
            count += line.starts_with(prefix) ? 1 : 0;
        }
        return count;
    }
};

struct MessageRow {
    const char* name;
    const char* line; // after "<program>: "
};

// The lines the typed page below gives, each with its line in the text box.
const MessageRow MessageRows[] = {
    {"ConsoleLog", "page:3: typed 42"},
    {"UncaughtException", "page:7: Error: boom"},
    {"SyntaxError", "page:11: SyntaxError: Unexpected token ';'"},
};

TEST_F(PageMessages, ConsoleExceptionsAndSyntaxErrorsReachStandardErrorAndAFloodIsCut) {
    Start();
    const WindowId window = MainWindow();
    ASSERT_TRUE(UntilPageShows(window, [&] { ClickButton(window); }))
        << "the page never showed in the pane";

    TypePage(window, {"<body>", "<script>", "console.log(\"typed \" + (6 * 7));", "</script>",
                      "<script>", "function f() {", "  throw new Error(\"boom\");", "}", "f();",
                      "</script>", "<script>var x = ;</script>"});
    ClickButton(window);
    for (const MessageRow& row : MessageRows) {
        const std::string line = Name() + ": " + row.line;
        EXPECT_TRUE(Within(30s, [&] { return Logged(line); })) << row.name << ": '" << line
                                                                << "' is not on standard error";
    }

    // A flood: the burst goes, then the notice, once; the page runs on to its end, green.
    TypePage(window, {"<body><script>for (var i = 0; i < 50000; ++i) console.log(\"flood \" + i);",
                      "document.body.style.background = \"#00ff00\";</script>"});
    ClickButton(window);
    EXPECT_GT(PaneColourShare(window, 0x00ff00, 0.5, 30s), 0.5)
        << "the flooding page did not run to its end";
    const std::string notice = Name() + ": the page sends more than 100 messages a second; they "
                                        "are left out until it sends fewer for a while";
    EXPECT_TRUE(Within(30s, [&] { return Logged(notice); })) << "no notice that messages are left out";
    EXPECT_EQ(CountLines(notice), 1) << "the notice came other than once";
    EXPECT_TRUE(Logged(Name() + ": page:1: flood 0") && Logged(Name() + ": page:1: flood 499"))
        << "the flood's first lines are not on standard error";
    EXPECT_LT(CountLines(Name() + ": page:1: flood "), 5000) << "too many of the flood's lines came through";

    EXPECT_EQ(CloseAndWait(window), 0);
}

} // namespace
} // namespace EndToEnd
