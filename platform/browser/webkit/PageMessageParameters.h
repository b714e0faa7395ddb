// A page's message as the parameters of the user message that carries it from the web
// process's extension to the view (PageMessageWire.h), and back: both ends use these two, so
// the wire is written in one place.
#pragma once

#include "browser/PageMessageLine.h"

#include <glib.h>

namespace Platform {

// A floating variant of type PageMessageType holding `message`.
GVariant* ParametersOf(const PageMessage& message);

// The message that `parameters`, of type PageMessageType, hold; numbers the enumerations
// don't know become MessageSource::Other and MessageLevel::Log.
PageMessage PageMessageOf(GVariant* parameters);

} // namespace Platform
