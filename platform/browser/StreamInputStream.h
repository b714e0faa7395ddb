// A GIO input stream over a COM stream, so the engine reads the document's bytes itself, in
// its own chunks, straight from the stream it was given.
#pragma once

#include "com/PersistStreamInit.h"

#include <gio/gio.h>

namespace Platform {

// The new input stream holds its own reference to `source` until it is closed or finalized.
// Every read, asynchronous ones too, runs on the calling thread: the COM stream belongs to the
// GUI thread, so no read may wander off to a worker thread.
GInputStream* NewStreamInputStream(IStream* source);

} // namespace Platform
