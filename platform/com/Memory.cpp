// The task allocator is the C heap.
#include "com/Memory.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T bytes) {
    return std::malloc(bytes == 0 ? 1 : bytes);
}

void CoTaskMemFree(LPVOID memory) {
    std::free(memory);
}
