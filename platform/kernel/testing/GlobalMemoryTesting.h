// Test seam of the global memory blocks: forced failures and a view of what is allocated.
#pragma once

#include "kernel/WinTypes.h"

#include <cstdint>

namespace KernelTesting {

// The next `count` allocations and reallocations on this thread fail and leave `lastError` as the last error.
void FailGlobalAllocs(DWORD lastError, int count = 1);
// Blocks allocated and not yet freed, over all threads.
std::size_t LiveGlobalBlocks();
// GlobalAlloc calls made on this thread, failed ones included.
std::uint64_t GlobalAllocCalls();

// Watches this thread's calls on global memory blocks, for a benchmark that splits a caller's
// time at them. Each callback runs inside the call it reports, so it has to be quick.
class GlobalMemoryObserver {
public:
    virtual ~GlobalMemoryObserver() = default;
    // GlobalAlloc was called and has not allocated yet.
    virtual void AllocEntered(UINT flags, SIZE_T bytes) = 0;
    // GlobalAlloc is about to answer `block`, null when it failed.
    virtual void AllocReturning(HGLOBAL block) = 0;
    // GlobalSize was asked about `block`, a live block or not.
    virtual void SizeAsked(HGLOBAL block) = 0;
    // GlobalFree is freeing the live block `block`.
    virtual void Freed(HGLOBAL block) = 0;
};

// Reports this thread's calls to `observer` from now on, or to none when it is null; answers
// the observer it replaces.
GlobalMemoryObserver* ObserveGlobalMemory(GlobalMemoryObserver* observer);

} // namespace KernelTesting
