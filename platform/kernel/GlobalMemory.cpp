// Global blocks live on the C heap; a registry of live blocks makes stale and foreign handles
// detectable instead of corrupting the heap, as the system detects them.
#include "kernel/GlobalMemory.h"
#include "kernel/testing/GlobalMemoryTesting.h"
#include "kernel/LastError.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace {

std::mutex registryMutex;
std::unordered_map<void*, SIZE_T>& Registry() {
    static std::unordered_map<void*, SIZE_T> blocks;
    return blocks;
}

thread_local int failuresToForce = 0;
thread_local DWORD forcedError = ERROR_NOT_ENOUGH_MEMORY;
thread_local std::uint64_t allocCalls = 0;
thread_local KernelTesting::GlobalMemoryObserver* observer = nullptr;

bool Lookup(HGLOBAL block, SIZE_T& size) {
    std::lock_guard lock(registryMutex);
    const auto found = Registry().find(block);
    if (found == Registry().end()) {
        return false;
    }
    size = found->second;
    return true;
}

HGLOBAL AllocateBlock(UINT flags, SIZE_T bytes) {
    if ((flags & ~GMEM_ZEROINIT) != GMEM_FIXED) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (failuresToForce > 0) {
        --failuresToForce;
        SetLastError(forcedError);
        return nullptr;
    }
    // malloc(0) may answer null; an empty block still needs an address of its own.
    const SIZE_T allocation = bytes == 0 ? 1 : bytes;
    void* memory = (flags & GMEM_ZEROINIT) ? std::calloc(allocation, 1) : std::malloc(allocation);
    if (memory == nullptr) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    std::lock_guard lock(registryMutex);
    Registry().emplace(memory, bytes);
    return memory;
}

} // namespace

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    ++allocCalls;
    if (observer == nullptr) {
        return AllocateBlock(flags, bytes);
    }
    observer->AllocEntered(flags, bytes);
    HGLOBAL block = AllocateBlock(flags, bytes);
    observer->AllocReturning(block);
    return block;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    if ((flags & ~(GMEM_MOVEABLE | GMEM_ZEROINIT)) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The block's entry leaves the registry before realloc and goes back only if realloc fails:
    // once realloc has succeeded, the old address is freed memory and is never read again.
    std::unique_lock lock(registryMutex);
    auto entry = Registry().extract(block);
    if (entry.empty()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const SIZE_T oldSize = entry.mapped();
    const auto refuse = [&](DWORD error) {
        Registry().insert(std::move(entry));
        SetLastError(error);
        return nullptr;
    };
    // A fixed block may only change in place unless the caller lets it move; the C heap can't
    // promise growth in place, so growing without GMEM_MOVEABLE fails as it may on the system.
    if (bytes > oldSize && !(flags & GMEM_MOVEABLE)) {
        return refuse(ERROR_NOT_ENOUGH_MEMORY);
    }
    if (failuresToForce > 0) {
        --failuresToForce;
        return refuse(forcedError);
    }
    void* memory = std::realloc(block, bytes == 0 ? 1 : bytes);
    if (memory == nullptr) {
        return refuse(ERROR_NOT_ENOUGH_MEMORY);
    }
    if ((flags & GMEM_ZEROINIT) && bytes > oldSize) {
        std::memset(static_cast<char*>(memory) + oldSize, 0, bytes - oldSize);
    }
    entry.key() = memory;
    entry.mapped() = bytes;
    Registry().insert(std::move(entry));
    return memory;
}

HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
    if (block == nullptr) {
        return nullptr;
    }
    {
        std::lock_guard lock(registryMutex);
        if (Registry().erase(block) == 0) {
            SetLastError(ERROR_INVALID_HANDLE);
            return block;
        }
    }
    if (observer != nullptr) {
        observer->Freed(block);
    }
    std::free(block);
    return nullptr;
}

SIZE_T WINAPI GlobalSize(HGLOBAL block) {
    if (observer != nullptr) {
        observer->SizeAsked(block);
    }
    SIZE_T size = 0;
    if (!Lookup(block, size)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return size;
}

LPVOID WINAPI GlobalLock(HGLOBAL block) {
    SIZE_T size = 0;
    if (!Lookup(block, size)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return block;
}

BOOL WINAPI GlobalUnlock(HGLOBAL block) {
    SIZE_T size = 0;
    // Fixed blocks carry no lock count: the answer is always "no longer locked".
    SetLastError(Lookup(block, size) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE);
    return FALSE;
}

namespace KernelTesting {

void FailGlobalAllocs(DWORD lastError, int count) {
    forcedError = lastError;
    failuresToForce = count;
}

std::size_t LiveGlobalBlocks() {
    std::lock_guard lock(registryMutex);
    return Registry().size();
}

std::uint64_t GlobalAllocCalls() {
    return allocCalls;
}

GlobalMemoryObserver* ObserveGlobalMemory(GlobalMemoryObserver* newObserver) {
    return std::exchange(observer, newObserver);
}

} // namespace KernelTesting
