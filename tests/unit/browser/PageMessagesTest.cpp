// The rules for a page's console messages over plain values: the line each becomes on standard
// error, how many the web process passes on at what rate, and how long a text may be.
#include "browser/MessageRelay.h"
#include "browser/PageMessageLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Platform::MessageLevel;
using Platform::MessageRelay;
using Platform::MessageSource;
using Platform::PageMessage;
using Verdict = MessageRelay::Verdict;

const std::string Scheme = "htmlmemo-document";

// ---- the line ---------------------------------------------------------------------------

struct LineCase {
    const char* name;
    PageMessage message;
    std::string line;
};

void PrintTo(const LineCase& c, std::ostream* out) {
    *out << c.name;
}

PageMessage Message(MessageSource source, MessageLevel level, std::string text, unsigned line,
                    std::string address) {
    return PageMessage{source, level, std::move(text), line, std::move(address), 0, {}, {}};
}

std::vector<LineCase> Lines() {
    const auto api = MessageSource::ConsoleApi;
    const auto js = MessageSource::JavaScript;
    const std::string page = Scheme + ":///3";
    return {
        {"ConsoleLog", Message(api, MessageLevel::Log, "hello 1", 5, page),
         "htmlmemo: page:5: hello 1"},
        {"ConsoleInfo", Message(api, MessageLevel::Info, "i", 4, page),
         "htmlmemo: page:4: info: i"},
        {"ConsoleWarn", Message(api, MessageLevel::Warning, "w", 4, page),
         "htmlmemo: page:4: warning: w"},
        {"ConsoleError", Message(api, MessageLevel::Error, "e", 12, page),
         "htmlmemo: page:12: error: e"},
        {"ConsoleDebug", Message(api, MessageLevel::Debug, "d", 1, page),
         "htmlmemo: page:1: debug: d"},
        // An uncaught exception's text begins with the error's name.
        {"UncaughtException", Message(js, MessageLevel::Error, "Error: boom", 6, page),
         "htmlmemo: page:6: Error: boom"},
        {"SyntaxError",
         Message(js, MessageLevel::Error, "SyntaxError: Unexpected token ';'", 10, page),
         "htmlmemo: page:10: SyntaxError: Unexpected token ';'"},
        {"RefusedLoad",
         Message(MessageSource::Security, MessageLevel::Error,
                 "Not allowed to load local resource: file:///etc/passwd", 15, page),
         "htmlmemo: page:15: error: Not allowed to load local resource: file:///etc/passwd"},
        // Every load of the text box's page is the page, its own links' fragments included.
        {"AnEarlierLoadOfThePage", Message(api, MessageLevel::Log, "x", 2, Scheme + ":///1"),
         "htmlmemo: page:2: x"},
        {"ThePageAtAFragment", Message(api, MessageLevel::Log, "x", 2, page + "#top"),
         "htmlmemo: page:2: x"},
        {"NoLineKnown", Message(MessageSource::Network, MessageLevel::Error, "failed", 0, page),
         "htmlmemo: page: error: failed"},
        // Code a page made itself has no address; its line is not the page's.
        {"CodeWithoutAnAddress",
         Message(js, MessageLevel::Error, "ReferenceError: Can't find variable: x", 3,
                 "undefined"),
         "htmlmemo: page: ReferenceError: Can't find variable: x"},
        {"EmptyAddress", Message(api, MessageLevel::Log, "x", 3, ""), "htmlmemo: page: x"},
        {"AnotherDocument", Message(api, MessageLevel::Log, "inner", 1, "about:srcdoc"),
         "htmlmemo: about:srcdoc:1: inner"},
        {"AnotherSite", Message(api, MessageLevel::Warning, "w", 7, "https://example.org/a.js"),
         "htmlmemo: https://example.org/a.js:7: warning: w"},
        // A scheme that merely begins like the page's is another.
        {"AnotherSchemeOfTheSameBeginning",
         Message(api, MessageLevel::Log, "x", 1, Scheme + "s:///3"),
         "htmlmemo: " + Scheme + "s:///3:1: x"},
        // Every message stays one line, and none reaches the terminal as a command.
        {"LineBreaksAndTabs", Message(api, MessageLevel::Log, "one\ntwo\r\n\tthree", 1, page),
         "htmlmemo: page:1: one\\ntwo\\r\\n\\tthree"},
        {"TerminalCommands",
         Message(api, MessageLevel::Log, std::string("red\x1b[31m\x07\x7f"), 1, page),
         "htmlmemo: page:1: red\\x1b[31m\\x07\\x7f"},
        {"ZeroInTheText", Message(api, MessageLevel::Log, std::string("a\0b", 3), 1, page),
         "htmlmemo: page:1: a\\x00b"},
        {"C1Controls", Message(api, MessageLevel::Log, "csi\xc2\x9b" "2J nel\xc2\x85", 1, page),
         "htmlmemo: page:1: csi\\u009b2J nel\\u0085"},
        {"ControlsInTheAddress",
         Message(api, MessageLevel::Log, "x", 1, "about:a\nhtmlmemo: page:1: forged"),
         "htmlmemo: about:a\\nhtmlmemo: page:1: forged:1: x"},
        {"TextOfOtherScripts", Message(api, MessageLevel::Log, "關 ü ☃ 😀", 1, page),
         "htmlmemo: page:1: 關 ü ☃ 😀"},
        {"BytesThatAreNoUtf8",
         Message(api, MessageLevel::Log, "a\xff" "b\xc3" "c\xe2\x82" "d\xed\xa0\x80" "e\xc0\xaf",
                 1, page),
         "htmlmemo: page:1: a\\xffb\\xc3c\\xe2\\x82d\\xed\\xa0\\x80e\\xc0\\xaf"},
    };
}

// A message of several lines: a table's rows, a stack, a console group's indentation.
PageMessage WithLines(PageMessage message, unsigned depth, std::vector<std::string> more,
                  std::vector<Platform::StackFrame> stack) {
    message.depth = depth;
    message.more = std::move(more);
    message.stack = std::move(stack);
    return message;
}

std::vector<LineCase> MessagesOfSeveralLines() {
    const auto api = MessageSource::ConsoleApi;
    const std::string page = Scheme + ":///3";
    const PageMessage log = Message(api, MessageLevel::Log, "x", 4, page);
    const PageMessage warn = Message(api, MessageLevel::Warning, "w", 4, page);
    return {
        {"InAGroup", WithLines(log, 1, {}, {}), "htmlmemo: page:4:   x"},
        // The indentation stands before the level's word.
        {"WarningInTwoGroups", WithLines(warn, 2, {}, {}), "htmlmemo: page:4:     warning: w"},
        // Further lines name the place, without the level's word.
        {"FurtherLines", WithLines(warn, 0, {"a | b", "1 | 2"}, {}),
         "htmlmemo: page:4: warning: w\nhtmlmemo: page:4: a | b\nhtmlmemo: page:4: 1 | 2"},
        {"FurtherLinesInAGroup", WithLines(log, 1, {"row"}, {}),
         "htmlmemo: page:4:   x\nhtmlmemo: page:4:   row"},
        // A frame names its own place as a message does: the page, another document, none.
        {"Stack",
         WithLines(log, 0, {},
               {{"draw", page, 12, 5}, {"", page, 20, 1}, {"f", "about:srcdoc", 2, 3},
                {"g", "", 0, 0}}),
         "htmlmemo: page:4: x\nhtmlmemo: page:4:   at draw (page:12:5)\n"
         "htmlmemo: page:4:   at page:20:1\nhtmlmemo: page:4:   at f (about:srcdoc:2:3)\n"
         "htmlmemo: page:4:   at g (page)"},
        {"StackAfterRowsInAGroup", WithLines(log, 1, {"r"}, {{"h", page, 1, 2}}),
         "htmlmemo: page:4:   x\nhtmlmemo: page:4:   r\nhtmlmemo: page:4:     at h (page:1:2)"},
        // Every line the page gave stays one line, its function's name too.
        {"ControlsInFurtherLinesAndFrames",
         WithLines(log, 0, {"a\nb"}, {{"f\nhtmlmemo: forged", page, 1, 1}}),
         "htmlmemo: page:4: x\nhtmlmemo: page:4: a\\nb\n"
         "htmlmemo: page:4:   at f\\nhtmlmemo: forged (page:1:1)"},
    };
}

class MessageOfSeveralLines : public testing::TestWithParam<LineCase> {};

TEST_P(MessageOfSeveralLines, GivesALineForEachOfItsLinesAndFrames) {
    EXPECT_EQ(Platform::PageMessageLine("htmlmemo", Scheme, GetParam().message), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(All, MessageOfSeveralLines, testing::ValuesIn(MessagesOfSeveralLines()),
                         [](const testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

class MessageLine : public testing::TestWithParam<LineCase> {};

TEST_P(MessageLine, IsOneLineInTheFormCompilersUse) {
    EXPECT_EQ(Platform::PageMessageLine("htmlmemo", Scheme, GetParam().message), GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(All, MessageLine, testing::ValuesIn(Lines()),
                         [](const testing::TestParamInfo<LineCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(MessageLine, BeginsWithTheProgramsName) {
    const PageMessage message =
        Message(MessageSource::ConsoleApi, MessageLevel::Log, "x", 2, Scheme + ":///1");
    EXPECT_EQ(Platform::PageMessageLine("memo", Scheme, message), "memo: page:2: x");
    EXPECT_EQ(Platform::DroppedMessagesLine("memo").rfind("memo: ", 0), 0u);
}

TEST(MessageLine, TheDroppedNoticeNamesTheRate) {
    EXPECT_EQ(Platform::DroppedMessagesLine("htmlmemo"),
              "htmlmemo: the page sends more than 100 messages a second; they are left out "
              "until it sends fewer for a while");
}

TEST(MessageLine, ALongTextIsCut) {
    const std::string text(MessageRelay::TextLimit + 1, 'x');
    const std::string line = Platform::PageMessageLine(
        "htmlmemo", Scheme,
        Message(MessageSource::ConsoleApi, MessageLevel::Log, text, 1, Scheme + ":///1"));
    EXPECT_EQ(line, "htmlmemo: page:1: " + std::string(MessageRelay::TextLimit, 'x') +
                        std::string(MessageRelay::CutMark));
}

// ---- the text the web process passes on -------------------------------------------------

struct TextCase {
    const char* name;
    std::string text;
    std::string passed;
};

void PrintTo(const TextCase& c, std::ostream* out) {
    *out << c.name;
}

std::vector<TextCase> Texts() {
    const std::size_t limit = MessageRelay::TextLimit;
    const std::string mark(MessageRelay::CutMark);
    const std::string full(limit, 'a');
    return {
        {"Empty", "", ""},
        {"Short", "hello", "hello"},
        {"AtTheLimit", full, full},
        {"OneByteOver", full + "b", full + mark},
        {"FarOver", std::string(limit * 10, 'c'), std::string(limit, 'c') + mark},
        // A character of two, three or four bytes that the limit would split is left out
        // whole.
        {"TwoByteCharacterAcrossTheLimit", std::string(limit - 1, 'a') + "\xc3\xbc" "z",
         std::string(limit - 1, 'a') + mark},
        {"ThreeByteCharacterAcrossTheLimit", std::string(limit - 2, 'a') + "\xe2\x98\x83" "z",
         std::string(limit - 2, 'a') + mark},
        {"FourByteCharacterAcrossTheLimit", std::string(limit - 1, 'a') + "\xf0\x9f\x98\x80",
         std::string(limit - 1, 'a') + mark},
        {"CharacterEndingAtTheLimit", std::string(limit - 2, 'a') + "\xc3\xbc" "z",
         std::string(limit - 2, 'a') + "\xc3\xbc" + mark},
    };
}

class RelayedText : public testing::TestWithParam<TextCase> {};

TEST_P(RelayedText, IsCutAtTheLimitBetweenCharacters) {
    EXPECT_EQ(MessageRelay::Text(GetParam().text), GetParam().passed);
}

INSTANTIATE_TEST_SUITE_P(All, RelayedText, testing::ValuesIn(Texts()),
                         [](const testing::TestParamInfo<TextCase>& info) {
                             return std::string(info.param.name);
                         });

// ---- the rate ---------------------------------------------------------------------------

// Sends `count` messages at `now`, and answers the verdicts.
std::vector<Verdict> Send(MessageRelay::State& state, unsigned count,
                          std::chrono::microseconds now) {
    std::vector<Verdict> verdicts;
    for (unsigned i = 0; i < count; ++i) {
        const MessageRelay::Step step = MessageRelay::Next(state, now);
        state = step.state;
        verdicts.push_back(step.verdict);
    }
    return verdicts;
}

std::vector<Verdict> Passing(unsigned count) {
    return std::vector<Verdict>(count, Verdict::Pass);
}

// The first `passed` pass, the next says that messages are left out, the rest are left out.
std::vector<Verdict> PassingThenDropped(unsigned passed, unsigned total) {
    std::vector<Verdict> verdicts(total, Verdict::Drop);
    std::fill_n(verdicts.begin(), passed, Verdict::Pass);
    verdicts[passed] = Verdict::DropAndSaySo;
    return verdicts;
}

TEST(MessageRate, AWholeBurstGoesAtOnceAndTheNextIsLeftOutWithANotice) {
    MessageRelay::State state;
    EXPECT_EQ(Send(state, MessageRelay::Burst + 3, 1000s),
              PassingThenDropped(MessageRelay::Burst, MessageRelay::Burst + 3));
    EXPECT_TRUE(state.dropping);
}

TEST(MessageRate, BelowTheRateEveryMessageGoes) {
    MessageRelay::State state;
    const auto gap = std::chrono::microseconds(1s) / MessageRelay::PerSecond;
    std::vector<Verdict> verdicts;
    for (unsigned i = 0; i < 10 * MessageRelay::Burst; ++i) {
        const std::vector<Verdict> one = Send(state, 1, 5s + i * gap);
        verdicts.insert(verdicts.end(), one.begin(), one.end());
    }
    EXPECT_EQ(verdicts, Passing(10 * MessageRelay::Burst));
}

TEST(MessageRate, AFloodSaysSoOnceHoweverLongItLasts) {
    MessageRelay::State state;
    Send(state, MessageRelay::Burst, 0s);
    // A second of ten times the rate, many times over: the budget never grows back.
    std::vector<Verdict> verdicts;
    for (int second = 0; second < 30; ++second) {
        const std::vector<Verdict> some =
            Send(state, 10 * MessageRelay::PerSecond, std::chrono::seconds(second));
        verdicts.insert(verdicts.end(), some.begin(), some.end());
    }
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), Verdict::DropAndSaySo), 1);
    EXPECT_EQ(std::count(verdicts.begin(), verdicts.end(), Verdict::Pass), 0);
}

TEST(MessageRate, MessagesGoAgainOnceTheBudgetHasGrownBackWhole) {
    MessageRelay::State state;
    Send(state, MessageRelay::Burst + 1, 0s);
    const auto whole = std::chrono::microseconds(1s) * MessageRelay::Burst / MessageRelay::PerSecond;
    // Short of the whole budget by a little, a message is still left out (and spends).
    EXPECT_EQ(Send(state, 1, whole - 20ms), std::vector<Verdict>{Verdict::Drop});
    EXPECT_EQ(Send(state, 1, 2 * whole), std::vector<Verdict>{Verdict::Pass});
    // A new flood says so again.
    EXPECT_EQ(Send(state, MessageRelay::Burst + 1, 2 * whole),
              PassingThenDropped(MessageRelay::Burst - 1, MessageRelay::Burst + 1));
}

TEST(MessageRate, TheBudgetGrowsAtTheRateUpToTheBurst) {
    MessageRelay::State state;
    Send(state, MessageRelay::Burst, 0s);
    EXPECT_EQ(state.budget, 0);
    // Half a second: half the rate's messages go, and the next is left out.
    const unsigned half = MessageRelay::PerSecond / 2;
    EXPECT_EQ(Send(state, half + 1, 500ms), PassingThenDropped(half, half + 1));
    // A long pause earns no more than the burst.
    MessageRelay::State rested;
    Send(rested, 1, 0s);
    EXPECT_EQ(Send(rested, MessageRelay::Burst + 1, 3600s),
              PassingThenDropped(MessageRelay::Burst, MessageRelay::Burst + 1));
}

TEST(MessageRate, AClockThatGoesBackEarnsNothing) {
    MessageRelay::State state;
    Send(state, MessageRelay::Burst, 100s);
    EXPECT_EQ(Send(state, 1, 50s), std::vector<Verdict>{Verdict::DropAndSaySo});
}

} // namespace
