// The Windows program's loading path, with the stand-in for the browser control registered
// under its class: each click navigates to about:blank and, without waiting for the
// navigation, which the control ends later from its messages, hands the memo's text, in the
// process's ANSI code page (HTMLMEMO_E2E_CODE_PAGE, which the run's locale gave Wine), to
// IPersistStreamInit::Load of the document the control holds at that moment, which the
// stand-in writes to a file. So the first click finds no document and loads nothing, and each
// later one loads into the document of the navigation before. A Load that fails shows the
// message loop's error box, and the next click works. The program listens to the control's
// events from its set-up until before it closes the control.
#include "ControlLayout.h"
#include "EndToEndTest.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>

namespace EndToEnd {
namespace {

// E_FAIL
constexpr std::uint32_t Failed = 0x80004005;

class StandInLoading : public EndToEndTest {
protected:
    void SetUp() override {
        EndToEndTest::SetUp();
        const char* codePage = std::getenv("HTMLMEMO_E2E_CODE_PAGE");
        ASSERT_NE(codePage, nullptr) << "HTMLMEMO_E2E_CODE_PAGE must give the run's code page";
        codePage_ = static_cast<unsigned>(std::atoi(codePage));
        // The clock page's bytes in the code page: two characters are one byte in 1252 and
        // two in 936.
        ASSERT_TRUE(codePage_ == 1252 || codePage_ == 936) << codePage;
        memoBytes_ = codePage_ == 1252 ? 734 : 736;
        ASSERT_EQ(driver_.AnsiCodePage(), codePage_) << "the run has another ANSI code page";
        RegisterStandIn();
    }

    void ClickButton(WindowId window) {
        ClickControl(driver_, window, driver_.ControlOf(window, "Button"));
    }

    // The memo holds the clock page in the code page, and the loaded bytes are its text
    // followed by the zero byte that ends the block the stream was made on.
    void ExpectLoadedAsMemo(WindowId window) {
        std::string memo = driver_.TextOf(driver_.ControlOf(window, "Edit").id);
        EXPECT_EQ(memo.size(), memoBytes_) << "the memo's bytes";
        memo.push_back('\0');
        std::ifstream file(StandInOutput(), std::ios::binary);
        std::ostringstream loaded;
        loaded << file.rdbuf();
        EXPECT_TRUE(loaded.str() == memo) << "the loaded bytes differ from the memo's text: "
                                          << loaded.str().size() << " bytes loaded";
    }

    // The log's lines that match.
    std::vector<std::string> Matching(const std::string& pattern) const {
        const std::regex wanted(pattern);
        std::vector<std::string> lines;
        for (const std::string& line : StandInLog()) {
            if (std::regex_search(line, wanted)) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    // The number of the log's first line that matches, from 1; 0 when none does.
    std::size_t LineNumber(const std::string& pattern) const {
        const std::regex wanted(pattern);
        const std::vector<std::string> lines = StandInLog();
        for (std::size_t at = 0; at < lines.size(); ++at) {
            if (std::regex_search(lines[at], wanted)) {
                return at + 1;
            }
        }
        return 0;
    }

    unsigned codePage_ = 0;
    std::size_t memoBytes_ = 0;
};

TEST_F(StandInLoading, EachClickLoadsIntoTheDocumentOfTheNavigationBefore) {
    Start(StandInSet());
    const WindowId window = MainWindow();
    // Three clicks, each after the navigation of the one before has ended: the first finds
    // no document; the others load into the one the navigation before made, each replacing
    // what the one before wrote.
    for (std::size_t click = 1; click <= 3; ++click) {
        std::filesystem::remove(StandInOutput());
        ClickButton(window);
        WaitLog("^NavigateComplete ", click, "the click's navigation did not end");
        if (click == 1) {
            EXPECT_FALSE(std::filesystem::exists(StandInOutput())) << "the first click loaded something";
        } else {
            WaitLog("^Load [0-9]", click - 1, "the document did not read the click's stream");
            ExpectLoadedAsMemo(window);
        }
    }
    EXPECT_EQ(CloseAndWait(window), 0) << "after closing the window";

    // The clicks' calls and the navigations' ends, in order, up to the program's end: each
    // click navigates and at once reads the document the control holds then, and loads into
    // it when there is one; the navigation ends after the click, and nothing reads or loads
    // after that. The document keeps the stream and reads it from the message loop once the
    // navigation's end has been handled; the read's number is the memo's bytes and the
    // block's closing zero byte.
    std::vector<std::string> expected = {"Navigate about:blank", "Document none",
                                         "NavigateComplete about:blank"};
    for (int click = 2; click <= 3; ++click) {
        for (const std::string call : {"Navigate about:blank", "Document", "InitNew", "Load",
                                       "NavigateComplete about:blank"}) {
            expected.push_back(call);
        }
        expected.push_back("Load " + std::to_string(memoBytes_ + 1));
    }
    EXPECT_EQ(Matching("^(Navigate|NavigateComplete|Document|InitNew|Load)( |$)"), expected)
        << "the clicks' calls were not in the order of a click that does not wait";

    // The control gets its site first, then its stored state, 156 bytes of the form the
    // layout stores, in a stream over a movable block, from which it takes its extent. The
    // program listens to the control's events once from its set-up, with its site and its
    // stored data, until it has taken the control out of its place, and stops before it
    // closes it; then the control is closed, let go of its site, and released for good,
    // while OLE is still there to unload it.
    const std::vector<std::string> advises = Matching("^Advise ");
    const std::vector<std::string> unadvises = Matching("^Unadvise ");
    const std::size_t advised = LineNumber("^Advise ");
    const std::size_t unadvised = LineNumber("^Unadvise ");
    const std::size_t siteSet = LineNumber("^SetClientSite$");
    const std::size_t dataLoaded = LineNumber("^ControlData ");
    const std::size_t navigated = LineNumber("^Navigate ");
    const std::size_t deactivated = LineNumber("^InPlaceDeactivate$");
    const std::size_t closed = LineNumber("^Close ");
    std::string teardown;
    for (const std::string& line : Matching("^(Close|SetClientSite null|Destroyed)")) {
        teardown += line.substr(0, line.find(' ', line.find(' ') + 1)) + ",";
    }
    EXPECT_EQ(Matching("^ControlData "), std::vector<std::string>{"ControlData Load 156 extent 7938 9128"})
        << "the control got the stored state, as the layout stores it, and its extent";
    EXPECT_EQ(Matching(" before the (site|state)$"), std::vector<std::string>{})
        << "nothing was asked of the control before its site and its state";
    ASSERT_EQ(advises.size(), 1u) << "the events were advised once";
    EXPECT_TRUE(std::regex_match(advises[0], std::regex("Advise [1-9][0-9]*"))) << "with a cookie";
    EXPECT_EQ(unadvises, std::vector<std::string>{"Unadvise " + advises[0].substr(7)})
        << "and unadvised once, with that cookie";
    EXPECT_TRUE(siteSet > 0 && siteSet < advised) << "the advice came after the site was set";
    EXPECT_TRUE(dataLoaded > 0 && dataLoaded < advised) << "and after the stored data was loaded";
    EXPECT_LT(advised, navigated) << "and before the first navigation";
    EXPECT_TRUE(deactivated > 0 && deactivated < unadvised)
        << "the unadvice came after the in-place deactivation";
    EXPECT_TRUE(unadvised > 0 && unadvised < closed) << "and before Close";
    EXPECT_EQ(teardown, "Close 1,SetClientSite null,Destroyed,")
        << "at the end Close, the site let go and the last release, in that order";
}

TEST_F(StandInLoading, AFailedLoadShowsTheErrorBoxAndTheNextClickWorks) {
    // The first Load fails: the message loop's box says so, and the program goes on. The
    // first click only navigates; the second loads.
    std::vector<std::string> set = StandInSet();
    set.push_back("HTMLMEMO_STANDIN_FAIL_LOADS=1");
    Start(set);
    const WindowId window = MainWindow();
    ClickButton(window);
    WaitLog("^NavigateComplete ", 1, "the first click's navigation did not end");
    ClickButton(window);
    const std::optional<WindowId> box = driver_.WaitForWindow("htmlmemo");
    ASSERT_TRUE(box) << "no error box";
    // The system's text for E_FAIL ("Unspecified error." on Windows), or the program's own
    // words where Wine has none.
    const std::optional<std::string> text = driver_.SystemText(Failed);
    // The box's text is the first of its static controls that has one (the other is its icon).
    std::string said;
    for (const Control& control : driver_.ControlsOf(*box)) {
        if (control.className == "Static" && said.empty()) {
            said = driver_.TextOf(control.id);
        }
    }
    EXPECT_EQ(said, text ? *text + "." : "OLE error 80004005.");
    ClickControl(driver_, *box, driver_.ControlOf(*box, "Button"));
    ASSERT_TRUE(Within(10s, [&] { return !driver_.Exists(*box); })) << "the box stayed";
    EXPECT_FALSE(std::filesystem::exists(StandInOutput())) << "the failed load wrote something";
    WaitLog("^NavigateComplete ", 2, "the failing click's navigation did not end");
    ClickButton(window);
    WaitLog("^Load ", 2, "no load after the click");
    ExpectLoadedAsMemo(window);
    EXPECT_EQ(CloseAndWait(window), 0) << "after closing the window";
}

} // namespace
} // namespace EndToEnd
