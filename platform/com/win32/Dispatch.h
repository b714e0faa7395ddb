// IDispatch: the system's own, and the layer's smart pointer for it.
#pragma once

#include "com/InterfacePtr.h"
#include "com/NoTypeInfo.h"
#include "com/System.h"

using _di_IDispatch = InterfacePtr<IDispatch>;
