// A GIO input stream over a COM stream, so the engine reads the document's bytes itself, in
// its own chunks, straight from the stream it was given.
#pragma once

#include "com/PersistStreamInit.h"

#include <gio/gio.h>

namespace Platform {

// The new input stream holds its own reference to `source` until it is closed or finalized.
// Every read, asynchronous ones too, runs on the calling thread: the COM stream belongs to the
// GUI thread, so no read may wander off to a worker thread.
//
// Zero bytes at the end of the source are the padding of the memory block under it, not part
// of the document, and never reach the reader: a run of zero bytes is held back until a byte
// that is not zero follows it, and then passed on unchanged, or until the source ends, and then
// dropped. Everything else passes in the reader's own chunks, as the source gives it.
GInputStream* NewStreamInputStream(IStream* source);

} // namespace Platform
