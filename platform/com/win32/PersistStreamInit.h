// IPersistStreamInit: the system's own, and the layer's smart pointers for it and its stream.
#pragma once

#include "com/InterfacePtr.h"
#include "com/System.h"

using _di_IStream = InterfacePtr<IStream>;
using _di_IPersistStreamInit = InterfacePtr<IPersistStreamInit>;
