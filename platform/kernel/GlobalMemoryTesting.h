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

} // namespace KernelTesting
