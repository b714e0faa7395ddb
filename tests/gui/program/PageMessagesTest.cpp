// What a page typed into the text box sends to the engine's console reaches standard error, a
// line each with the text box's line number, with the real engine; and a page that logs in a
// tight loop leaves its messages out after a burst, saying so once. Standard error is read
// where it is written: file descriptor 2 goes to a file while a test runs.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "StandardErrorCapture.h"
#include "browser/MessageRelay.h"

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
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
        // The line is the throw's, inside the function, not the call's; the stack follows.
        MessagesCase{"ThrownError",
                     {"<html><body>", "<script>", "function f() {", "  var x = 2;",
                      "  throw new Error('boom');", "}", "f();", "</script>",
                      "<script>console.log('end');</script>"},
                     {"page:5: Error: boom", "page:5:   at f (page:5:18)",
                      "page:5:   at page:7:2"}},
        // A script that does not parse runs not at all; the next one does.
        MessagesCase{"SyntaxError",
                     {"<p>x</p>", "<script>", "function f() {", "  var x = ;", "}",
                      "</script>", "<script>console.log('end');</script>"},
                     {"page:4: SyntaxError: Unexpected token ';'"}},
        MessagesCase{"UncaughtInAHandler",
                     {"<button id=b onclick='noSuchFunction()'>b</button>", "<script>",
                      "document.getElementById('b').click();", "console.log('end');",
                      "</script>"},
                     {"page:1: ReferenceError: Can't find variable: noSuchFunction",
                      "page:1:   at onclick (page:1:15)", "page:1:   at page:3:35"}},
        // Messages of other documents name them; code with no address names the page alone.
        MessagesCase{"OtherDocuments",
                     {"<iframe srcdoc=\"<script>console.log('inner')</script>\"></iframe>",
                      "<script>", "onload = function () {",
                      "  setTimeout(function () { console.log('end'); });",
                      "  eval('\\n\\nnowhere');", "};", "</script>"},
                     {"about:srcdoc:1: inner",
                      "page: ReferenceError: Can't find variable: nowhere",
                      "page:   at onload (page:5:7)"}},
        MessagesCase{"ControlCharacters",
                     {"<script>", "console.log('one\\ntwo\\u001b[31m');",
                      "console.log('end');", "</script>"},
                     {"page:2: one\\ntwo\\x1b[31m"}},
        MessagesCase{"RefusedLoadOfALocalFile",
                     {"<img src='file:///etc/passwd'>",
                      "<script>onload = function () { console.log('end'); };</script>"},
                     {"page:1: error: Not allowed to load local resource: file:///etc/passwd"}}),
    [](const testing::TestParamInfo<MessagesCase>& info) { return std::string(info.param.name); });

// What the console's calls write, each the page's whole call: every argument, objects in
// their one-line form, format specifiers filled in, the console's counters, timers, groups,
// tables and stacks. Each page is a script from its second line on.
MessagesCase Console(const char* name, std::vector<std::string> calls,
                     std::vector<std::string> expected) {
    std::vector<std::string> page = {"<script>"};
    page.insert(page.end(), calls.begin(), calls.end());
    page.push_back("console.log('end');");
    page.push_back("</script>");
    return MessagesCase{name, std::move(page), std::move(expected)};
}

INSTANTIATE_TEST_SUITE_P(
    Console, MessagesOfThePage,
    testing::Values(
        Console("EveryArgument", {"console.log('object', {a: 1}, 2, true, null, undefined);"},
                {"page:2: object {a: 1} 2 true null undefined"}),
        Console("Primitives",
                {"console.log(Symbol('s'), 10n, -0, 1.5, NaN, 'x', ['x']);"},
                {"page:2: Symbol(s) 10n -0 1.5 NaN x [\"x\"]"}),
        Console("Objects",
                {"console.log({a: 1, b: [1, 2], 'c d': {e: 'f'}, [Symbol('k')]: 2});"},
                {"page:2: {a: 1, b: [1, 2], \"c d\": {e: \"f\"}, [Symbol(k)]: 2}"}),
        Console("MapsAndSets",
                {"console.log(new Map([['k', 1]]), new Set([1, 2]), new Map());"},
                {"page:2: Map(1) {\"k\" => 1} Set(2) {1, 2} Map(0) {}"}),
        Console("TypedArraysAndBuffers",
                {"console.log(new Uint8Array([1, 2]), new Float64Array(0), new ArrayBuffer(8));"},
                {"page:2: Uint8Array(2) [1, 2] Float64Array(0) [] ArrayBuffer(8)"}),
        Console("Functions",
                {"function draw(a) {}", "class Point { constructor() { this.x = 1; } }",
                 "console.log(draw, Point, new Point(), () => 1);"},
                {"page:4: \u0192 draw() class Point Point {x: 1} \u0192 ()"}),
        Console("DomNodes",
                {"var d = document.createElement('div'); d.id = 'x'; d.className = 'y z';",
                 "console.log(d, document.createTextNode('hi'), document);"},
                {"page:3: <div id=\"x\" class=\"y z\"> #text \"hi\" #document"}),
        Console("DepthAndCycles",
                {"var o = {a: {b: {c: {d: 1}}, l: [[[1]]]}}; o.self = o;", "console.log(o);"},
                {"page:3: {a: {b: {c: {\u2026}}, l: [Array(1)]}, self: [Circular]}"}),
        Console("LongOnesAreCut",
                {"var a = []; for (var i = 0; i < 103; ++i) a.push(i % 10);",
                 "console.log(a);"},
                {"page:3: [" + [] {
                     std::string items;
                     for (int i = 0; i < 100; ++i) {
                         items += std::to_string(i % 10) + ", ";
                     }
                     return items;
                 }() + "... 3 more]"}),
        Console("Accessors", {"console.log({get a() { throw 1; }, set b(v) {}});"},
                {"page:2: {a: [Getter], b: [Setter]}"}),
        Console("FormatSpecifiers",
                {"console.log('%s is %d years, %i, %f, %o, %O%c!', 'Al', 42.9, '7', '1.5', "
                 "'s', {a: 1}, 'color: red', 'extra');",
                 "console.log('100%% %d %x', 1);"},
                {"page:2: Al is 42 years, 7, 1.5, \"s\", {a: 1}! extra", "page:3: 100% 1 %x"}),
        Console("Table",
                {"console.table([{a: 1, b: 'x'}, {a: 22}, 3]);"},
                {"page:2: (index) | a  | b   | Value", "page:2: --------+----+-----+------",
                 "page:2: 0       | 1  | \"x\" |", "page:2: 1       | 22 |     |",
                 "page:2: 2       |    |     | 3"}),
        Console("TableOfChosenColumns",
                {"console.table({r: {a: 1, b: 2}}, ['b']);"},
                {"page:2: (index) | b", "page:2: --------+--", "page:2: r       | 2"}),
        Console("Count",
                {"console.count(); console.count();", "console.count('x');",
                 "console.countReset(); console.count();", "console.countReset('y');"},
                {"page:2: default: 1", "page:2: default: 2", "page:3: x: 1",
                 "page:4: default: 1", "page:5: warning: Count for 'y' does not exist"}),
        Console("Assert",
                {"console.assert(true, 'no');", "console.assert(1 > 2, 'n = %d', 5);",
                 "console.assert(false);"},
                {"page:3: error: Assertion failed: n = 5", "page:4: error: Assertion failed"}),
        Console("Groups",
                {"console.group('outer');", "console.warn('in');", "console.group();",
                 "console.log('deeper');", "console.groupEnd(); console.groupEnd();",
                 "console.groupEnd();", "console.log('out');"},
                {"page:2: outer", "page:3:   warning: in", "page:5:     deeper",
                 "page:8: out"}),
        Console("Dir", {"console.dir({a: [1]}); console.dir('s');"},
                {"page:2: {a: [1]}", "page:2: \"s\""}),
        Console("Trace",
                {"function draw() {", "  console.trace('at', 1);", "}",
                 "function paint() { draw(); }", "paint();"},
                {"page:3: Trace: at 1", "page:3:   at draw (page:3:16)",
                 "page:3:   at paint (page:5:24)", "page:3:   at page:6:6"}),
        Console("TimerMistakes",
                {"console.timeEnd('t');", "console.time('u'); console.time('u');"},
                {"page:2: warning: Timer 't' does not exist",
                 "page:3: warning: Timer 'u' already exists"})),
    [](const testing::TestParamInfo<MessagesCase>& info) { return std::string(info.param.name); });

class Flood : public PageMessages {
protected:
    // A page that sends 100 bursts' worth of messages in a loop, `call` with `i` counting;
    // `line(i)` is the line of message `i` on standard error.
    static void Check(const std::string& call, const std::function<std::string(unsigned)>& line) {
        StandardErrorCapture capture;
        ASSERT_TRUE(capture.Valid());
        const unsigned flood = 100 * Platform::MessageRelay::Burst;
        const auto start = std::chrono::steady_clock::now();
        ShowPage({"<script>", "for (var i = 0; i < " + std::to_string(flood) + "; ++i)",
                  "  " + call, "</script>"});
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
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const std::vector<std::string> lines = capture.ProgramLines();
        ASSERT_GE(lines.size(), Platform::MessageRelay::Burst + 1);
        // The whole burst went, in order, and then the notice, once.
        for (unsigned i = 0; i < Platform::MessageRelay::Burst; ++i) {
            ASSERT_EQ(lines[i], line(i));
        }
        EXPECT_EQ(std::count(lines.begin(), lines.end(), notice), 1);
        // Before it no more than the budget grew back by while the page ran.
        EXPECT_LE(lines.size(),
                  Platform::MessageRelay::Burst + 1 + Platform::MessageRelay::PerSecond * seconds);
    }
};

TEST_F(Flood, IsLeftOutAfterABurstAndSaidSoOnce) {
    Check("console.log('flood ' + i);",
          [](unsigned i) { return "page:3: flood " + std::to_string(i); });
}

// Objects too, each written whole, and the same rule holds.
TEST_F(Flood, OfObjectsIsLeftOutAfterABurstToo) {
    Check("console.log('n', {i: i, list: [i, [i]]});", [](unsigned i) {
        const std::string n = std::to_string(i);
        return "page:3: n {i: " + n + ", list: [" + n + ", [" + n + "]]}";
    });
}

// A timer's lines give the milliseconds since console.time, with three decimals, and
// timeLog the further arguments after them; a timer ended is gone.
TEST_F(PageMessages, TimersGiveTheirMilliseconds) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage({"<script>", "console.time(); console.time('t');",
              "var until = performance.now() + 20; while (performance.now() < until) {}",
              "console.timeLog('t', 'so far', {a: 1});", "console.timeEnd('t');",
              "console.timeEnd();", "console.timeLog('t');", "console.log('end');",
              "</script>"});
    ASSERT_TRUE(PumpUntil([&] { return EndsWithTheLastMessage(capture.ProgramLines()); }, 20s))
        << capture.Everything();
    std::vector<std::string> lines = capture.ProgramLines();
    lines.pop_back();
    ASSERT_EQ(lines.size(), 4u) << capture.Everything();
    const auto milliseconds = [](const std::string& text, std::size_t at) {
        return std::stod(text.substr(at));
    };
    EXPECT_THAT(lines[0], testing::MatchesRegex("page:4: t: [0-9]+\\.[0-9][0-9][0-9]ms so far \\{a: 1\\}"));
    EXPECT_THAT(lines[1], testing::MatchesRegex("page:5: t: [0-9]+\\.[0-9][0-9][0-9]ms"));
    EXPECT_THAT(lines[2], testing::MatchesRegex("page:6: default: [0-9]+\\.[0-9][0-9][0-9]ms"));
    EXPECT_EQ(lines[3], "page:7: warning: Timer 't' does not exist");
    // The page waited 20 milliseconds between time and timeLog.
    EXPECT_GE(milliseconds(lines[0], 11), 20.0);
    EXPECT_GE(milliseconds(lines[1], 11), milliseconds(lines[0], 11));
}

// The page's console is its own as before: a method read twice is the same, it keeps its
// name, kind and place among the console's properties, and its text says it is built in.
TEST_F(PageMessages, ThePagesOwnChecksOfItsConsoleFindItUnchanged) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage({"<script>",
              "var c = console, log = console.log, d = Object.getOwnPropertyDescriptor(c, 'log');",
              "c.info([log === console.log, c.warn === c.warn, log.name, typeof log,",
              "  d.writable, d.enumerable, d.configurable, Object.keys(c).indexOf('log') >= 0,",
              "  /native code/.test(String(log)), log.call(c, 'called') === undefined,",
              "  Object.getPrototypeOf(log) === Function.prototype].join(' '));",
              "console.log('end');", "</script>"});
    ASSERT_TRUE(PumpUntil([&] { return EndsWithTheLastMessage(capture.ProgramLines()); }, 20s))
        << capture.Everything();
    std::vector<std::string> lines = capture.ProgramLines();
    lines.pop_back();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "page:5: called",
                         "page:3: info: true true log function true true true true true true true"}))
        << capture.Everything();
}

// A page that puts a console of its own in place of the engine's, or a method of its own in
// place of one, gets what it asked for: its own function runs, and what that passes on to
// the engine's console is written.
TEST_F(PageMessages, APageThatReplacesItsConsoleGetsItsOwn) {
    StandardErrorCapture capture;
    ASSERT_TRUE(capture.Valid());
    ShowPage({"<script>", "var real = console, seen = [];",
              "window.console = {log: function (x) { seen.push(x); real.log('mine: ' + x); }};",
              "console.log('a', 'b');", "real.warn = function () { seen.push('w'); };",
              "real.warn('not written');", "real.log(seen.join());", "real.log('end');",
              "</script>"});
    ASSERT_TRUE(PumpUntil([&] { return EndsWithTheLastMessage(capture.ProgramLines()); }, 20s))
        << capture.Everything();
    std::vector<std::string> lines = capture.ProgramLines();
    lines.pop_back();
    EXPECT_EQ(lines, (std::vector<std::string>{"page:3: mine: a", "page:7: a,w"}))
        << capture.Everything();
}

} // namespace
} // namespace ProgramTests
