// The probe notes the monotonic time and the thread's CPU time at each boundary it watches
// while a click is being probed. The global memory calls come through the kernel's observer;
// WebKit's calls, which have C names, through the linker's --wrap.
#include "ClickProbe.h"
#include "Clock.h"

#include "kernel/CodePages.h"
#include "kernel/testing/GlobalMemoryTesting.h"

#include <gio/gio.h>
#include <webkit2/webkit2.h>

#include <cstdint>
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
    SIZE_T askedBytes = 0;
    HGLOBAL block = nullptr; // the click's block, until it is freed
    std::size_t blockBytes = 0;
    bool blockLive = false;
    bool traced = false;
    std::uint64_t bytesRead = 0; // what the traced readers answered WebKit
};

Probe probe;

// The read buffer WebKit has handed a traced reader, while the reader fills it, and the bytes
// copied into it straight out of the click's block. Only this thread reads and fills it.
struct TracedRead {
    const void* buffer = nullptr;
    std::size_t capacity = 0;
    std::uint64_t bytesFromBlock = 0;
};

thread_local TracedRead tracedRead;

bool Within(const void* start, std::size_t length, const void* area, std::size_t areaLength) {
    const auto begin = reinterpret_cast<std::uintptr_t>(start);
    const auto areaBegin = reinterpret_cast<std::uintptr_t>(area);
    return begin >= areaBegin && begin + length <= areaBegin + areaLength;
}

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
        }
    }
    void Freed(HGLOBAL block) override {
        if (block == probe.block) {
            probe.blockLive = false;
        }
    }
};

BlockWatch blockWatch;

// A reader in front of the engine's own, for a traced click: each read goes on to the engine's
// reader with WebKit's own buffer, on this thread, and the probe notes what was answered. The
// engine's reader fills the buffer within the call that hands it over, as it reads on the
// calling thread.
struct TracedInputStream {
    GInputStream parent;
    GInputStream* inner;
};

struct TracedInputStreamClass {
    GInputStreamClass parent;
};

GType traced_input_stream_get_type();

G_DEFINE_TYPE(TracedInputStream, traced_input_stream, G_TYPE_INPUT_STREAM)

GInputStream* InnerOf(GInputStream* stream) {
    return G_TYPE_CHECK_INSTANCE_CAST(stream, traced_input_stream_get_type(), TracedInputStream)
        ->inner;
}

void TracedBy(void* buffer, gsize count) {
    tracedRead.buffer = buffer;
    tracedRead.capacity = count;
}

void Answered(gssize got) {
    if (got > 0) {
        probe.bytesRead += static_cast<std::uint64_t>(got);
    }
}

gssize TracedReadFn(GInputStream* stream, void* buffer, gsize count, GCancellable* cancellable,
                    GError** error) {
    TracedBy(buffer, count);
    const gssize got = g_input_stream_read(InnerOf(stream), buffer, count, cancellable, error);
    TracedBy(nullptr, 0);
    Answered(got);
    return got;
}

void TracedReadAsync(GInputStream* stream, void* buffer, gsize count, int priority,
                     GCancellable* cancellable, GAsyncReadyCallback callback, gpointer data) {
    GTask* task = g_task_new(stream, cancellable, callback, data);
    TracedBy(buffer, count);
    g_input_stream_read_async(
        InnerOf(stream), buffer, count, priority, cancellable,
        [](GObject* inner, GAsyncResult* result, gpointer owned) {
            GTask* task = static_cast<GTask*>(owned);
            GError* error = nullptr;
            const gssize got = g_input_stream_read_finish(G_INPUT_STREAM(inner), result, &error);
            if (got < 0) {
                g_task_return_error(task, error);
            } else {
                Answered(got);
                g_task_return_int(task, got);
            }
            g_object_unref(task);
        },
        task);
    TracedBy(nullptr, 0);
}

gssize TracedReadFinish(GInputStream*, GAsyncResult* result, GError** error) {
    return g_task_propagate_int(G_TASK(result), error);
}

gboolean TracedClose(GInputStream* stream, GCancellable* cancellable, GError** error) {
    return g_input_stream_close(InnerOf(stream), cancellable, error);
}

// The engine's reader closes on this thread too, not on a worker as GIO's default would.
void TracedCloseAsync(GInputStream* stream, int priority, GCancellable* cancellable,
                      GAsyncReadyCallback callback, gpointer data) {
    GTask* task = g_task_new(stream, cancellable, callback, data);
    g_input_stream_close_async(
        InnerOf(stream), priority, cancellable,
        [](GObject* inner, GAsyncResult* result, gpointer owned) {
            GTask* task = static_cast<GTask*>(owned);
            GError* error = nullptr;
            if (g_input_stream_close_finish(G_INPUT_STREAM(inner), result, &error)) {
                g_task_return_boolean(task, TRUE);
            } else {
                g_task_return_error(task, error);
            }
            g_object_unref(task);
        },
        task);
}

gboolean TracedCloseFinish(GInputStream*, GAsyncResult* result, GError** error) {
    return g_task_propagate_boolean(G_TASK(result), error);
}

void traced_input_stream_finalize(GObject* object) {
    g_object_unref(
        G_TYPE_CHECK_INSTANCE_CAST(object, traced_input_stream_get_type(), TracedInputStream)
            ->inner);
    G_OBJECT_CLASS(traced_input_stream_parent_class)->finalize(object);
}

void traced_input_stream_class_init(TracedInputStreamClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = traced_input_stream_finalize;
    GInputStreamClass* input = G_INPUT_STREAM_CLASS(klass);
    input->read_fn = TracedReadFn;
    input->read_async = TracedReadAsync;
    input->read_finish = TracedReadFinish;
    input->close_fn = TracedClose;
    input->close_async = TracedCloseAsync;
    input->close_finish = TracedCloseFinish;
}

void traced_input_stream_init(TracedInputStream* stream) {
    stream->inner = nullptr;
}

// A traced reader in front of `inner`; it holds its own reference to it.
GInputStream* NewTracedInputStream(GInputStream* inner) {
    auto* stream = G_TYPE_CHECK_INSTANCE_CAST(g_object_new(traced_input_stream_get_type(), nullptr),
                                              traced_input_stream_get_type(), TracedInputStream);
    stream->inner = G_INPUT_STREAM(g_object_ref(inner));
    return G_INPUT_STREAM(stream);
}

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

// Each document the engine serves is read through the input stream of one response. During a
// traced click, WebKit gets a traced reader in front of the engine's.
WebKitURISchemeResponse* __wrap_webkit_uri_scheme_response_new(GInputStream* input, gint64 length) {
    ++probe.readers;
    if (!probe.traced) {
        return __real_webkit_uri_scheme_response_new(input, length);
    }
    GInputStream* traced = NewTracedInputStream(input);
    WebKitURISchemeResponse* response = __real_webkit_uri_scheme_response_new(traced, length);
    g_object_unref(traced);
    return response;
}

void* __real_memcpy(void* to, const void* from, size_t bytes);

// Counts what is copied into the buffer of a traced read straight out of the click's block.
void* __wrap_memcpy(void* to, const void* from, size_t bytes) {
    if (tracedRead.buffer != nullptr && probe.blockLive && bytes > 0 &&
        Within(from, bytes, probe.block, probe.blockBytes) &&
        Within(to, bytes, tracedRead.buffer, tracedRead.capacity)) {
        tracedRead.bytesFromBlock += bytes;
    }
    return __real_memcpy(to, from, bytes);
}

} // extern "C"

namespace Bench {

void ClickProbe::Begin(bool traced) {
    probe = Probe{};
    probe.active = true;
    probe.traced = traced;
    tracedRead = TracedRead{};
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

std::uint64_t ClickProbe::BytesRead() {
    return probe.bytesRead;
}

std::uint64_t ClickProbe::BytesReadStraightFromBlock() {
    return tracedRead.bytesFromBlock;
}

} // namespace Bench
