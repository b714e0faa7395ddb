// The task allocator: memory that COM calls hand to their callers, who free it.
#pragma once

#include "kernel/WinTypes.h"

LPVOID CoTaskMemAlloc(SIZE_T bytes);
void CoTaskMemFree(LPVOID memory);
