// Where the time of a click goes in the program's own process, and whether its text reaches the
// engine through one block only. The probe watches the click's global memory calls through the
// kernel's observer seam and the engine's calls into WebKit through the linker's --wrap on their
// C names, so the real click is split at its own boundaries: the navigation, the read of the
// memo, the block's allocation, the copy into it, and the hand-over from the stream's creation
// to Load returning.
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
    bool streamOverBlock = false; // the click's stream was made over the click's block
};

class ClickProbe {
public:
    static void Begin();
    static ClickSplit End();
    // GlobalAlloc calls since Begin, the click's own and any made while the engine reads.
    static unsigned AllocCallsSinceBegin();
    // Streams the engine has handed to WebKit for reading since Begin, and how many of them
    // read the click's block.
    static unsigned ReadersSinceBegin();
    static unsigned ReadersOverBlock();
};

} // namespace Bench
