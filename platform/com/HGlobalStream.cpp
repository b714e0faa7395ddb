// The stream keeps its own logical size over the block, grows the block on writes past the
// end, and shares the block with its clones; only the last of them frees it.
#include "com/HGlobalStream.h"
#include "com/ComEntry.h"
#include "com/ComObject.h"
#include "com/testing/HGlobalStreamTesting.h"
#include "kernel/GlobalMemory.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

thread_local int creationFailures = 0;
thread_local HRESULT creationFailure = E_OUTOFMEMORY;

// {2F5B6C1E-8D3A-4E0B-9C41-6A7E2D1B0F93}: answers QueryInterface only inside this platform, so
// GetHGlobalFromStream can tell its own streams from others.
constexpr IID IID_HGlobalStreamIdentity =
    Platform::MakeGuid("{2F5B6C1E-8D3A-4E0B-9C41-6A7E2D1B0F93}");

class SharedBlock {
public:
    SharedBlock(HGLOBAL handle, bool deleteOnRelease)
        : handle_(handle), size_(GlobalSize(handle)), deleteOnRelease_(deleteOnRelease) {}
    ~SharedBlock() {
        if (deleteOnRelease_) {
            GlobalFree(handle_);
        }
    }
    SharedBlock(const SharedBlock&) = delete;
    SharedBlock& operator=(const SharedBlock&) = delete;

    HGLOBAL Handle() const { return handle_; }
    void Disown() { deleteOnRelease_ = false; }
    BYTE* Bytes() const { return static_cast<BYTE*>(handle_); }
    ULONGLONG Size() const { return size_; }

    // Bytes that come (back) into the stream read as zero, whether the block had to grow for
    // them or still held stale content from before a shrink.
    bool Resize(ULONGLONG newSize) {
        if (newSize > SIZE_MAX) {
            return false;
        }
        const SIZE_T capacity = GlobalSize(handle_);
        if (newSize > capacity) {
            HGLOBAL grown = GlobalReAlloc(handle_, static_cast<SIZE_T>(newSize),
                                          GMEM_MOVEABLE | GMEM_ZEROINIT);
            if (grown == nullptr) {
                return false;
            }
            handle_ = grown;
        }
        if (newSize > size_) {
            const ULONGLONG staleEnd = std::min<ULONGLONG>(newSize, capacity);
            if (staleEnd > size_) {
                std::memset(Bytes() + size_, 0, static_cast<std::size_t>(staleEnd - size_));
            }
        }
        size_ = newSize;
        return true;
    }

private:
    HGLOBAL handle_;
    ULONGLONG size_;
    bool deleteOnRelease_;
};

class HGlobalStream final : public Platform::ComObject<IStream> {
public:
    explicit HGlobalStream(std::shared_ptr<SharedBlock> block, ULONGLONG position = 0)
        : block_(std::move(block)), position_(position) {}

    HGLOBAL Handle() const { return block_->Handle(); }

    HRESULT STDMETHODCALLTYPE Read(void* buffer, ULONG bytes, ULONG* bytesRead) override {
        if (bytesRead != nullptr) {
            *bytesRead = 0;
        }
        if (buffer == nullptr) {
            return STG_E_INVALIDPOINTER;
        }
        const ULONGLONG available = position_ < block_->Size() ? block_->Size() - position_ : 0;
        const auto count = static_cast<ULONG>(std::min<ULONGLONG>(bytes, available));
        if (count > 0) {
            std::memcpy(buffer, block_->Bytes() + position_, count);
        }
        position_ += count;
        if (bytesRead != nullptr) {
            *bytesRead = count;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Write(const void* buffer, ULONG bytes, ULONG* bytesWritten) override {
        if (bytesWritten != nullptr) {
            *bytesWritten = 0;
        }
        if (buffer == nullptr) {
            return STG_E_INVALIDPOINTER;
        }
        if (bytes == 0) {
            return S_OK;
        }
        const ULONGLONG end = position_ + bytes;
        if (end > block_->Size() && !block_->Resize(end)) {
            return STG_E_MEDIUMFULL;
        }
        std::memcpy(block_->Bytes() + position_, buffer, bytes);
        position_ = end;
        if (bytesWritten != nullptr) {
            *bytesWritten = bytes;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Seek(LARGE_INTEGER move, DWORD origin,
                                   ULARGE_INTEGER* newPosition) override {
        LONGLONG base = 0;
        switch (origin) {
        case STREAM_SEEK_SET:
            base = 0;
            break;
        case STREAM_SEEK_CUR:
            base = static_cast<LONGLONG>(position_);
            break;
        case STREAM_SEEK_END:
            base = static_cast<LONGLONG>(block_->Size());
            break;
        default:
            return STG_E_INVALIDFUNCTION;
        }
        LONGLONG target = 0;
        if (__builtin_add_overflow(base, move.QuadPart, &target) || target < 0) {
            return STG_E_INVALIDFUNCTION;
        }
        position_ = static_cast<ULONGLONG>(target);
        if (newPosition != nullptr) {
            newPosition->QuadPart = position_;
        }
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE SetSize(ULARGE_INTEGER newSize) override {
        return block_->Resize(newSize.QuadPart) ? S_OK : STG_E_MEDIUMFULL;
    }

    HRESULT STDMETHODCALLTYPE CopyTo(IStream* target, ULARGE_INTEGER bytes,
                                     ULARGE_INTEGER* bytesRead,
                                     ULARGE_INTEGER* bytesWritten) override {
        if (target == nullptr) {
            return STG_E_INVALIDPOINTER;
        }
        const ULONGLONG available = position_ < block_->Size() ? block_->Size() - position_ : 0;
        ULONGLONG count = std::min(bytes.QuadPart, available);
        ULONGLONG written = 0;
        HRESULT result = S_OK;
        while (written < count && SUCCEEDED(result)) {
            const auto chunk = static_cast<ULONG>(std::min<ULONGLONG>(count - written, 1u << 30));
            ULONG done = 0;
            result = target->Write(block_->Bytes() + position_ + written, chunk, &done);
            written += done;
            if (done < chunk) {
                break;
            }
        }
        position_ += written;
        if (bytesRead != nullptr) {
            bytesRead->QuadPart = written;
        }
        if (bytesWritten != nullptr) {
            bytesWritten->QuadPart = written;
        }
        return result;
    }

    HRESULT STDMETHODCALLTYPE Commit(DWORD) override { return S_OK; }
    HRESULT STDMETHODCALLTYPE Revert() override { return S_OK; }
    HRESULT STDMETHODCALLTYPE LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }
    HRESULT STDMETHODCALLTYPE UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override {
        return STG_E_INVALIDFUNCTION;
    }

    HRESULT STDMETHODCALLTYPE Stat(STATSTG* statistics, DWORD) override {
        if (statistics == nullptr) {
            return STG_E_INVALIDPOINTER;
        }
        *statistics = {};
        statistics->type = STGTY_STREAM;
        statistics->cbSize.QuadPart = block_->Size();
        statistics->grfMode = STGM_READWRITE;
        return S_OK;
    }

    HRESULT STDMETHODCALLTYPE Clone(IStream** clone) override {
        if (clone == nullptr) {
            return STG_E_INVALIDPOINTER;
        }
        *clone = Platform::NewComObject<HGlobalStream>(block_, position_);
        return *clone != nullptr ? S_OK : E_OUTOFMEMORY;
    }

protected:
    void* QueryMore(REFIID riid) override {
        if (riid == IID_ISequentialStream) {
            return static_cast<ISequentialStream*>(this);
        }
        if (riid == IID_HGlobalStreamIdentity) {
            return this;
        }
        return nullptr;
    }

private:
    std::shared_ptr<SharedBlock> block_;
    ULONGLONG position_;
};

} // namespace

HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream) {
    if (stream == nullptr) {
        return E_INVALIDARG;
    }
    *stream = nullptr;
    if (creationFailures > 0) {
        --creationFailures;
        return creationFailure;
    }
    if (block == nullptr) {
        block = GlobalAlloc(GMEM_FIXED, 0);
        if (block == nullptr) {
            return E_OUTOFMEMORY;
        }
        deleteOnRelease = TRUE;
    } else if (GlobalSize(block) == 0 && GlobalLock(block) == nullptr) {
        return E_INVALIDARG;
    }
    return Platform::ComEntry([&] {
        const auto shared = std::make_shared<SharedBlock>(block, deleteOnRelease != FALSE);
        *stream = Platform::NewComObject<HGlobalStream>(shared);
        if (*stream == nullptr) {
            // The caller still owns the block when no stream could be made over it.
            shared->Disown();
            return E_OUTOFMEMORY;
        }
        return S_OK;
    });
}

HRESULT WINAPI GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block) {
    if (stream == nullptr || block == nullptr) {
        return E_INVALIDARG;
    }
    void* identity = nullptr;
    if (FAILED(stream->QueryInterface(IID_HGlobalStreamIdentity, &identity))) {
        return E_INVALIDARG;
    }
    auto* own = static_cast<HGlobalStream*>(identity);
    *block = own->Handle();
    own->Release();
    return S_OK;
}

namespace ComTesting {

void FailCreateStreamOnHGlobal(HRESULT result, int count) {
    creationFailure = result;
    creationFailures = count;
}

} // namespace ComTesting
