// The probe notes the monotonic time and the thread's CPU time at each boundary it watches
// while a click is being probed. The global memory calls come through the kernel's observer;
// WebKit's calls, which have C names, through the linker's --wrap.
#include "ClickProbe.h"
#include "Clock.h"

#include "kernel/CodePages.h"
#include "kernel/GlobalMemoryTesting.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string_view>

namespace {

struct Probe {
    bool active = false;
    std::int64_t beginWall = 0;
    std::int64_t beginCpu = 0;
    std::int64_t navigatedCpu = 0;
    std::int64_t navigatedWall = 0;
    std::int64_t allocEnterCpu = 0;
    std::int64_t allocEnterWall = 0;
    std::int64_t allocExitCpu = 0;
    std::int64_t streamEnterCpu = 0;
    unsigned allocCalls = 0;
    unsigned allocCallsSinceBegin = 0;
    unsigned readers = 0;
    unsigned readersOverBlock = 0;
    SIZE_T askedBytes = 0;
    HGLOBAL block = nullptr; // the click's block, until it is freed
    std::size_t blockBytes = 0;
    bool blockLive = false;
    bool streamOverBlock = false;
};

Probe probe;

// The click's block is the first one it allocates. The layer's stream creation asks for the
// size of the block it is given before anything else, and nothing between the allocation and
// there does, so that question marks the end of the copy and the start of the hand-over.
class BlockWatch final : public KernelTesting::GlobalMemoryObserver {
public:
    void AllocEntered(UINT, SIZE_T bytes) override {
        ++probe.allocCallsSinceBegin;
        if (probe.active && probe.allocCalls++ == 0) {
            probe.askedBytes = bytes;
            probe.allocEnterCpu = Bench::ThreadCpuNs();
            probe.allocEnterWall = Bench::MonotonicNs();
        }
    }
    void AllocReturning(HGLOBAL block) override {
        if (probe.active && probe.allocCalls == 1 && probe.allocExitCpu == 0) {
            probe.allocExitCpu = Bench::ThreadCpuNs();
            probe.block = block;
            probe.blockBytes = probe.askedBytes;
            probe.blockLive = block != nullptr;
        }
    }
    void SizeAsked(HGLOBAL block) override {
        if (probe.active && probe.streamEnterCpu == 0 && block != nullptr && block == probe.block) {
            probe.streamEnterCpu = Bench::ThreadCpuNs();
            probe.streamOverBlock = true;
        }
    }
    void Freed(HGLOBAL block) override {
        if (block == probe.block) {
            probe.blockLive = false;
        }
    }
};

BlockWatch blockWatch;

} // namespace

extern "C" {

void __real_webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri);
WebKitURISchemeResponse* __real_webkit_uri_scheme_response_new(GInputStream* input, gint64 length);

void __wrap_webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
    __real_webkit_web_view_load_uri(view, uri);
    if (probe.active && probe.navigatedCpu == 0) {
        probe.navigatedCpu = Bench::ThreadCpuNs();
        probe.navigatedWall = Bench::MonotonicNs();
    }
}

// Each document the engine serves is read through the input stream of one response. The input
// stream can't be asked what it reads, so a reader counts as reading the click's block when it
// is made while that block lives and announces the block's whole length.
WebKitURISchemeResponse* __wrap_webkit_uri_scheme_response_new(GInputStream* input, gint64 length) {
    ++probe.readers;
    if (probe.blockLive && length == static_cast<gint64>(probe.blockBytes)) {
        ++probe.readersOverBlock;
    }
    return __real_webkit_uri_scheme_response_new(input, length);
}

} // extern "C"

namespace Bench {

void ClickProbe::Begin() {
    probe = Probe{};
    probe.active = true;
    KernelTesting::ObserveGlobalMemory(&blockWatch);
    probe.beginWall = MonotonicNs();
    probe.beginCpu = ThreadCpuNs();
}

ClickSplit ClickProbe::End() {
    const std::int64_t endCpu = ThreadCpuNs();
    const std::int64_t endWall = MonotonicNs();
    probe.active = false;
    ClickSplit split;
    split.wallMs = Ms(endWall - probe.beginWall);
    split.cpuMs = Ms(endCpu - probe.beginCpu);
    split.navigateMs = Ms(probe.navigatedCpu - probe.beginCpu);
    split.allocCalls = probe.allocCalls;
    split.blockBytes = probe.blockBytes;
    split.block = probe.block;
    split.streamOverBlock = probe.streamOverBlock;
    split.readBeginNs = probe.navigatedWall;
    if (probe.allocCalls > 0) {
        split.readMs = Ms(probe.allocEnterCpu - probe.navigatedCpu);
        split.allocMs = Ms(probe.allocExitCpu - probe.allocEnterCpu);
        split.readEndNs = probe.allocEnterWall;
    }
    if (probe.streamEnterCpu != 0) {
        split.copyMs = Ms(probe.streamEnterCpu - probe.allocExitCpu);
        split.handOverMs = Ms(endCpu - probe.streamEnterCpu);
    }
    // The read's code-page step has no seam to watch it by, so it is timed here on the same
    // bytes, right after the click: in a UTF-8 code page the step checks the text and keeps it
    // as it is, so the block holds what the step was given. In other code pages the block holds
    // the step's result instead, and nothing is measured.
    split.codePageMs = -1;
    if (probe.blockLive && probe.blockBytes > 0 && GetACP() == CP_UTF8) {
        const std::string_view text(static_cast<const char*>(probe.block), probe.blockBytes - 1);
        const std::int64_t start = ThreadCpuNs();
        if (!Platform::IsWellFormedUtf8(text)) {
            static_cast<void>(Platform::Utf8ToCodePage(text, CP_ACP));
        }
        split.codePageMs = Ms(ThreadCpuNs() - start);
    }
    return split;
}

unsigned ClickProbe::AllocCallsSinceBegin() {
    return probe.allocCallsSinceBegin;
}

unsigned ClickProbe::ReadersSinceBegin() {
    return probe.readers;
}

unsigned ClickProbe::ReadersOverBlock() {
    return probe.readersOverBlock;
}

} // namespace Bench
