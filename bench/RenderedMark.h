// When a loaded page has been drawn. A script injected at the start of every document waits
// for the page's load event, then for two animation frames: the first frame after load lays
// out and paints the whole document, and the second begins only once that one is done. It
// then posts a message to this process, where its arrival is timed. The page's own bytes stay
// untouched, and the bare engine is marked in exactly the same way.
#pragma once

#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace Bench {

class RenderedMark {
public:
    // Only documents whose address starts with `addressPrefix` count.
    RenderedMark(WebKitWebView* view, std::string addressPrefix);
    ~RenderedMark();
    RenderedMark(const RenderedMark&) = delete;
    RenderedMark& operator=(const RenderedMark&) = delete;

    // Before each load: documents loaded from now on answer with a new number, so a message
    // from an earlier page can't be taken for this one.
    void Arm();
    // Waits for the armed load's page to be drawn; answers the arrival time (monotonic ns), or
    // 0 when the time runs out.
    std::int64_t Wait(std::chrono::milliseconds timeout);
    // The number of elements of the page drawn last, counted after its mark was sent.
    long WaitForElements(std::chrono::milliseconds timeout);

private:
    static void OnMessage(WebKitUserContentManager* manager, WebKitJavascriptResult* result,
                          gpointer self);

    WebKitWebView* view_;
    WebKitUserContentManager* manager_;
    std::string prefix_;
    unsigned nonce_ = 0;
    std::int64_t renderedAt_ = 0;
    long elements_ = -1;
};

} // namespace Bench
