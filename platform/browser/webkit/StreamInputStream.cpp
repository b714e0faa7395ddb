// The GObject subclass behind NewStreamInputStream.
#include "browser/webkit/StreamInputStream.h"
#include "glibptr/GLibPtr.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

namespace {

struct ComInputStream {
    GInputStream parent;
    IStream* source;
    // A run of zero bytes read from the source and not passed on yet. While `text` is empty,
    // nothing but zeros has come after it so far, so it may still be the block's padding.
    guint64 heldZeros;
    // Bytes read after the held run, the first of them not zero: they prove the run is part of
    // the document. At most one read's worth, passed on after the run.
    GByteArray* text;
    guint textAt;
    // The zeros that ended the read which filled `text`; held in their turn once it is through.
    guint64 zerosAfterText;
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

// One past the last byte that is not zero; 0 when all of them are zero.
gsize EndOfText(const guint8* bytes, gsize count) {
    while (count > 0 && bytes[count - 1] == 0) {
        --count;
    }
    return count;
}

// Passes on what was held back behind a run that text has since followed: the run first.
gssize PassOnHeld(ComInputStream* stream, guint8* buffer, gsize count) {
    if (stream->heldZeros > 0) {
        const gsize zeros = std::min<guint64>(stream->heldZeros, count);
        std::memset(buffer, 0, zeros);
        stream->heldZeros -= zeros;
        return static_cast<gssize>(zeros);
    }
    const gsize bytes = std::min<gsize>(stream->text->len - stream->textAt, count);
    std::memcpy(buffer, stream->text->data + stream->textAt, bytes);
    stream->textAt += static_cast<guint>(bytes);
    if (stream->textAt == stream->text->len) {
        g_byte_array_set_size(stream->text, 0);
        stream->textAt = 0;
        stream->heldZeros = std::exchange(stream->zerosAfterText, 0);
    }
    return static_cast<gssize>(bytes);
}

// Reads into the reader's own buffer. Only when zeros were held back and text follows them is
// that text kept aside, to go out after the zeros.
gssize ReadSource(GInputStream* input, void* buffer, gsize count, GCancellable*, GError** error) {
    ComInputStream* stream = Self(input);
    if (stream->source == nullptr) {
        g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_CLOSED, "Stream is already closed");
        return -1;
    }
    if (count == 0) {
        return 0;
    }
    auto* bytes = static_cast<guint8*>(buffer);
    for (;;) {
        if (stream->text->len > 0) {
            return PassOnHeld(stream, bytes, count);
        }
        ULONG got = 0;
        // No more than the text buffer can hold, should the whole read have to go there.
        const auto wanted = static_cast<ULONG>(std::min<gsize>({count, ULONG_MAX, G_MAXUINT}));
        const HRESULT result = stream->source->Read(bytes, wanted, &got);
        if (FAILED(result)) {
            g_set_error(error, G_IO_ERROR, G_IO_ERROR_FAILED, "Reading the document failed (%08X)",
                        static_cast<unsigned>(result));
            return -1;
        }
        if (got == 0) {
            // The source has ended, so the run held back was the block's padding.
            stream->heldZeros = 0;
            return 0;
        }
        const gsize end = EndOfText(bytes, got);
        if (end == 0) {
            stream->heldZeros += got;
            continue;
        }
        if (stream->heldZeros == 0) {
            stream->heldZeros = got - end;
            return static_cast<gssize>(end);
        }
        g_byte_array_append(stream->text, bytes, static_cast<guint>(end));
        stream->zerosAfterText = got - end;
    }
}

gboolean CloseSource(GInputStream* input, GCancellable*, GError**) {
    ReleaseSource(Self(input));
    return TRUE;
}

// Reads at once, on this thread, and completes through a task, instead of the default of
// running the synchronous read on a worker thread.
void ReadSourceAsync(GInputStream* input, void* buffer, gsize count, int, GCancellable* cancellable,
                     GAsyncReadyCallback callback, gpointer userData) {
    const Platform::GObjectPtr<GTask> task(g_task_new(input, cancellable, callback, userData));
    GError* error = nullptr;
    const gssize got = ReadSource(input, buffer, count, cancellable, &error);
    if (got < 0) {
        g_task_return_error(task.get(), error); // the task takes the error
    } else {
        g_task_return_int(task.get(), got);
    }
}

gssize ReadSourceFinish(GInputStream*, GAsyncResult* result, GError** error) {
    return g_task_propagate_int(G_TASK(result), error);
}

void CloseSourceAsync(GInputStream* input, int, GCancellable* cancellable,
                      GAsyncReadyCallback callback, gpointer userData) {
    const Platform::GObjectPtr<GTask> task(g_task_new(input, cancellable, callback, userData));
    ReleaseSource(Self(input));
    g_task_return_boolean(task.get(), TRUE);
}

gboolean CloseSourceFinish(GInputStream*, GAsyncResult* result, GError** error) {
    return g_task_propagate_boolean(G_TASK(result), error);
}

void com_input_stream_finalize(GObject* object) {
    ReleaseSource(Self(object));
    g_byte_array_unref(Self(object)->text);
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
    stream->heldZeros = 0;
    stream->text = g_byte_array_new();
    stream->textAt = 0;
    stream->zerosAfterText = 0;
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
