// Where the time of a click goes in the program's own process, and whether its text reaches the
// engine through one block only. The probe watches the click's global memory calls through the
// kernel's observer seam and the engine's calls into WebKit and memcpy through the linker's
// --wrap on their C names, so the real click is split at its own boundaries: the navigation, the
// read of the memo, the block's allocation, the copy into it, and the hand-over from the
// stream's creation to Load returning; and where the bytes WebKit reads come from.
#pragma once

#include "kernel/WinTypes.h"

#include <cstddef>
#include <cstdint>

namespace Bench {

struct ClickSplit {
    double wallMs = 0;
    double cpuMs = 0;      // the thread's CPU time over the whole click
    double navigateMs = 0; // CPU: the click's start up to the navigation's request returning
    double readMs = 0;     // CPU: from there to the block's allocation: the memo's read
    double codePageMs = 0; // CPU of the read's code-page step on the click's text (see End)
    double allocMs = 0;    // CPU: GlobalAlloc
    double copyMs = 0;     // CPU: from the allocation to the stream's creation: the copy
    double handOverMs = 0; // CPU: from the stream's creation to Load returning
    std::int64_t readBeginNs = 0;
    std::int64_t readEndNs = 0;
    unsigned allocCalls = 0;
    std::size_t blockBytes = 0;
    HGLOBAL block = nullptr;
};

class ClickProbe {
public:
    // Starts probing a click. A click that is `traced` has every read of the engine's reader
    // watched, which costs a little time on each; the timed clicks are not traced.
    static void Begin(bool traced = false);
    static ClickSplit End();
    // GlobalAlloc calls since Begin, the click's own and any made while the engine reads.
    static unsigned AllocCallsSinceBegin();
    // Documents the engine has handed to WebKit for reading since Begin.
    static unsigned ReadersSinceBegin();
    // For a traced click, once the page is drawn: the bytes WebKit's reads answered, and how
    // many of them were copied into WebKit's read buffer straight out of the click's block,
    // while it lived. Where every byte came that way, no copy of the block stood between.
    static std::uint64_t BytesRead();
    static std::uint64_t BytesReadStraightFromBlock();
};

} // namespace Bench
