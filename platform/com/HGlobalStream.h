// Streams over global memory blocks.
#pragma once

#include "com/Stream.h"

// The stream's content is the whole block, GlobalSize bytes, and its position is at the start.
// With deleteOnRelease the block is freed when the last stream over it (clones included) goes.
// A null block makes the stream allocate an empty one of its own.
HRESULT WINAPI CreateStreamOnHGlobal(HGLOBAL block, BOOL deleteOnRelease, LPSTREAM* stream);
// The block under a stream that CreateStreamOnHGlobal made; E_INVALIDARG for other streams.
HRESULT WINAPI GetHGlobalFromStream(LPSTREAM stream, HGLOBAL* block);
