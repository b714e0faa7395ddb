// The GObject subclass behind NewStreamInputStream.
#include "browser/StreamInputStream.h"

#include <algorithm>
#include <climits>

namespace {

struct ComInputStream {
    GInputStream parent;
    IStream* source;
};

struct ComInputStreamClass {
    GInputStreamClass parent;
};

GType com_input_stream_get_type();

G_DEFINE_TYPE(ComInputStream, com_input_stream, G_TYPE_INPUT_STREAM)

ComInputStream* Self(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, com_input_stream_get_type(), ComInputStream);
}

void ReleaseSource(ComInputStream* stream) {
    if (IStream* source = std::exchange(stream->source, nullptr)) {
        source->Release();
    }
}

gssize ReadSource(GInputStream* input, void* buffer, gsize count, GCancellable*, GError** error) {
    ComInputStream* stream = Self(input);
    if (stream->source == nullptr) {
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_CLOSED, "Stream is already closed");
        return -1;
    }
    ULONG got = 0;
    const auto wanted = static_cast<ULONG>(std::min<gsize>(count, ULONG_MAX));
    const HRESULT result = stream->source->Read(buffer, wanted, &got);
    if (FAILED(result)) {
        g_set_error(error, G_IO_ERROR, G_IO_ERROR_FAILED, "Reading the document failed (%08X)",
                    static_cast<unsigned>(result));
        return -1;
    }
    return static_cast<gssize>(got);
}

gboolean CloseSource(GInputStream* input, GCancellable*, GError**) {
    ReleaseSource(Self(input));
    return TRUE;
}

// Reads at once, on this thread, and completes through a task, instead of the default of
// running the synchronous read on a worker thread.
void ReadSourceAsync(GInputStream* input, void* buffer, gsize count, int, GCancellable* cancellable,
                     GAsyncReadyCallback callback, gpointer userData) {
    GTask* task = g_task_new(input, cancellable, callback, userData);
    GError* error = nullptr;
    const gssize got = ReadSource(input, buffer, count, cancellable, &error);
    if (got < 0) {
        g_task_return_error(task, error);
    } else {
        g_task_return_int(task, got);
    }
    g_object_unref(task);
}

gssize ReadSourceFinish(GInputStream*, GAsyncResult* result, GError** error) {
    return g_task_propagate_int(G_TASK(result), error);
}

void CloseSourceAsync(GInputStream* input, int, GCancellable* cancellable,
                      GAsyncReadyCallback callback, gpointer userData) {
    GTask* task = g_task_new(input, cancellable, callback, userData);
    ReleaseSource(Self(input));
    g_task_return_boolean(task, TRUE);
    g_object_unref(task);
}

gboolean CloseSourceFinish(GInputStream*, GAsyncResult* result, GError** error) {
    return g_task_propagate_boolean(G_TASK(result), error);
}

void com_input_stream_finalize(GObject* object) {
    ReleaseSource(Self(object));
    G_OBJECT_CLASS(com_input_stream_parent_class)->finalize(object);
}

void com_input_stream_class_init(ComInputStreamClass* klass) {
    G_OBJECT_CLASS(klass)->finalize = com_input_stream_finalize;
    GInputStreamClass* input = G_INPUT_STREAM_CLASS(klass);
    input->read_fn = ReadSource;
    input->close_fn = CloseSource;
    input->read_async = ReadSourceAsync;
    input->read_finish = ReadSourceFinish;
    input->close_async = CloseSourceAsync;
    input->close_finish = CloseSourceFinish;
}

void com_input_stream_init(ComInputStream* stream) {
    stream->source = nullptr;
}

} // namespace

namespace Platform {

GInputStream* NewStreamInputStream(IStream* source) {
    auto* stream = Self(g_object_new(com_input_stream_get_type(), nullptr));
    stream->source = source;
    source->AddRef();
    return G_INPUT_STREAM(stream);
}

} // namespace Platform
