// A thousand clicks in one run, the clock page taking turns with generated pages: nothing of
// the program's piles up, and the last page still renders.
#include "ProgramFixture.h"

#include "PageScript.h"
#include "com/ComObject.h"

#include <fstream>

namespace ProgramTests {
namespace {

using namespace std::chrono_literals;

// Resident memory of this process, in kB.
long ResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// A page of a few to a few hundred kilobytes, different for every click.
std::string GeneratedPage(int click) {
    std::string page = "<html><body><h1 id=click>" + std::to_string(click) + "</h1><script>";
    page += "var n = " + std::to_string(click) + "; setInterval(function () { n++; }, 10);";
    page += "</script>\r\n";
    const int paragraphs = 20 + (click * 37) % 2000;
    for (int i = 0; i < paragraphs; ++i) {
        page += "<p class=c" + std::to_string(i % 7) + ">paragraph " + std::to_string(i) +
                " of page " + std::to_string(click) + "</p>\r\n";
    }
    page += "</body></html>";
    return page;
}

class Soak : public WithRealBrowser {
protected:
    // Clicks and waits until the engine has finished loading the page the click handed over.
    void ClickAndWaitForTheLoad() {
        const std::string before = Uri();
        ClickButton();
        ASSERT_TRUE(GuiTests::RunUntil(
            [&] {
                Pump(1ms);
                return Uri() != before && Uri().rfind(Platform::DocumentScheme() + ":", 0) == 0 &&
                       !webkit_web_view_is_loading(View());
            },
            60s));
    }

    static std::string Uri() {
        const char* uri = webkit_web_view_get_uri(View());
        return uri != nullptr ? uri : "";
    }
};

TEST_F(Soak, ThousandClicksLeaveNothingBehindAndTheLastPageRenders) {
    const AnsiString clockPage = Form1->Memo1->GetText();
    ClickUntilThereIsADocument();
    ClickAndWaitForTheLoad();
    // The control, its document and the stream of the page on show.
    const std::size_t liveWithAPage = Platform::LiveComObjects();

    constexpr int Clicks = 1000;
    long residentAtHalfway = 0;
    for (int click = 1; click <= Clicks; ++click) {
        SCOPED_TRACE(click);
        if (click % 2 == 0) {
            Form1->Memo1->SetText(clockPage);
        } else {
            SetMemo(GeneratedPage(click));
        }
        ClickAndWaitForTheLoad();
        if (click == Clicks / 2) {
            residentAtHalfway = ResidentKilobytes();
        }
    }
    // The last page was the clock page; it renders and works.
    EXPECT_TRUE(GuiTests::WaitForScript(
        View(), "document.clock && document.clock.rad.length == 2 ? 'clock' : ''", "clock"));
    EXPECT_EQ(Platform::LiveComObjects(), liveWithAPage);
    const long residentAtEnd = ResidentKilobytes();
    RecordProperty("resident_kb_halfway", std::to_string(residentAtHalfway));
    RecordProperty("resident_kb_end", std::to_string(residentAtEnd));
    // Levelled off: the second five hundred clicks added at most a twentieth.
    EXPECT_LE(residentAtEnd, residentAtHalfway + residentAtHalfway / 20)
        << "resident kB at click 500: " << residentAtHalfway << ", at 1000: " << residentAtEnd;
}

} // namespace
} // namespace ProgramTests
