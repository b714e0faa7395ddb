// The interposers: each notes the monotonic time and the thread's CPU time at the boundary it
// marks while a click is being probed, then calls the real function.
#include "ClickProbe.h"
#include "Clock.h"

#include "com/HGlobalStream.h"
#include "kernel/GlobalMemory.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <string>
#include <string_view>
#include <utility>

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
    std::int64_t codePageCpu = 0;
    unsigned allocCalls = 0;
    unsigned allocCallsSinceBegin = 0;
    unsigned readers = 0;
    unsigned readersOverBlock = 0;
    HGLOBAL block = nullptr;
    std::size_t blockBytes = 0;
    IStream* stream = nullptr;
};

Probe probe;

} // namespace

extern "C" {

HGLOBAL __real__Z11GlobalAllocjm(UINT flags, SIZE_T bytes);
HRESULT __real__Z21CreateStreamOnHGlobalPviPP7IStream(HGLOBAL block, BOOL deleteOnRelease,
                                                      LPSTREAM* stream);
void __real_webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri);
std::string __real__ZN8Platform14Utf8ToCodePageB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEEj(
    std::string_view utf8, UINT codePage);
bool __real__ZN8Platform16IsWellFormedUtf8ESt17basic_string_viewIcSt11char_traitsIcEE(
    std::string_view text);
GInputStream* __real__ZN8Platform20NewStreamInputStreamEP7IStream(IStream* source);

HGLOBAL __wrap__Z11GlobalAllocjm(UINT flags, SIZE_T bytes) {
    const bool first = probe.active && probe.allocCalls++ == 0;
    ++probe.allocCallsSinceBegin;
    if (first) {
        probe.allocEnterCpu = Bench::ThreadCpuNs();
        probe.allocEnterWall = Bench::MonotonicNs();
    }
    HGLOBAL block = __real__Z11GlobalAllocjm(flags, bytes);
    if (first) {
        probe.allocExitCpu = Bench::ThreadCpuNs();
        probe.block = block;
        probe.blockBytes = bytes;
    }
    return block;
}

HRESULT __wrap__Z21CreateStreamOnHGlobalPviPP7IStream(HGLOBAL block, BOOL deleteOnRelease,
                                                      LPSTREAM* stream) {
    const bool noted = probe.active && probe.streamEnterCpu == 0;
    if (noted) {
        probe.streamEnterCpu = Bench::ThreadCpuNs();
    }
    const HRESULT result =
        __real__Z21CreateStreamOnHGlobalPviPP7IStream(block, deleteOnRelease, stream);
    if (noted && SUCCEEDED(result)) {
        probe.stream = *stream;
    }
    return result;
}

void __wrap_webkit_web_view_load_uri(WebKitWebView* view, const gchar* uri) {
    __real_webkit_web_view_load_uri(view, uri);
    if (probe.active && probe.navigatedCpu == 0) {
        probe.navigatedCpu = Bench::ThreadCpuNs();
        probe.navigatedWall = Bench::MonotonicNs();
    }
}

std::string __wrap__ZN8Platform14Utf8ToCodePageB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEEj(
    std::string_view utf8, UINT codePage) {
    const std::int64_t start = probe.active ? Bench::ThreadCpuNs() : 0;
    std::string narrow =
        __real__ZN8Platform14Utf8ToCodePageB5cxx11ESt17basic_string_viewIcSt11char_traitsIcEEj(
            utf8, codePage);
    if (probe.active) {
        probe.codePageCpu += Bench::ThreadCpuNs() - start;
    }
    return narrow;
}

// In a UTF-8 locale the code-page step is this check alone: well-formed text is kept as it is.
bool __wrap__ZN8Platform16IsWellFormedUtf8ESt17basic_string_viewIcSt11char_traitsIcEE(
    std::string_view text) {
    const std::int64_t start = probe.active ? Bench::ThreadCpuNs() : 0;
    const bool wellFormed =
        __real__ZN8Platform16IsWellFormedUtf8ESt17basic_string_viewIcSt11char_traitsIcEE(text);
    if (probe.active) {
        probe.codePageCpu += Bench::ThreadCpuNs() - start;
    }
    return wellFormed;
}

GInputStream* __wrap__ZN8Platform20NewStreamInputStreamEP7IStream(IStream* source) {
    ++probe.readers;
    HGLOBAL under = nullptr;
    if (probe.block != nullptr && SUCCEEDED(GetHGlobalFromStream(source, &under)) &&
        under == probe.block) {
        ++probe.readersOverBlock;
    }
    return __real__ZN8Platform20NewStreamInputStreamEP7IStream(source);
}

} // extern "C"

namespace Bench {

void ClickProbe::Begin() {
    probe = Probe{};
    probe.active = true;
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
    split.codePageMs = Ms(probe.codePageCpu);
    split.allocCalls = probe.allocCalls;
    split.blockBytes = probe.blockBytes;
    split.block = probe.block;
    split.stream = probe.stream;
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
