// A page of 50 MB loads; it takes the engine most of a minute and gigabytes, so it runs alone.
#include "BrowserHost.h"

#include <gtest/gtest.h>

namespace {

using BrowserTests::BrowserHost;
using namespace std::chrono_literals;

TEST(BrowserControl, FiftyMegabytePageLoads) {
    BrowserHost host;
    _di_IDispatch document = host.WaitForDocument();
    std::string page = "<html><body>";
    const std::string line = "<p>0123456789 abcdefghijklmnopqrstuvwxyz 0123456789 abcdefghij</p>\n";
    while (page.size() < 50u * 1024 * 1024) {
        page += line;
    }
    page += "<p id=end>end</p></body></html>";
    ASSERT_EQ(host.LoadHtml(document, page), S_OK);
    page.clear();
    page.shrink_to_fit();
    EXPECT_TRUE(
        host.WaitForScript("document.getElementById('end') ? 'loaded' : ''", "loaded", 300s));
}

} // namespace
