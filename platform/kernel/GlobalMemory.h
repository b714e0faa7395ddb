// Global memory blocks: the system's heap blocks that are handed between components by handle.
#pragma once

#include "kernel/WinTypes.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Only fixed blocks exist here: the handle of a block is its address, as for GMEM_FIXED on the
// real system. A failed allocation returns null and sets the last error.
HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
// Grows or shrinks a block; GMEM_MOVEABLE lets it move, and then the new handle differs.
HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// Returns null on success and the handle itself when it names no live block.
HGLOBAL WINAPI GlobalFree(HGLOBAL block);
// 0 with ERROR_INVALID_HANDLE for a handle that names no live block.
SIZE_T WINAPI GlobalSize(HGLOBAL block);
LPVOID WINAPI GlobalLock(HGLOBAL block);
BOOL WINAPI GlobalUnlock(HGLOBAL block);
