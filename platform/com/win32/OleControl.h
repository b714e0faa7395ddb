// The OLE control interfaces: the system's own, and the layer's smart pointers for them.
#pragma once

#include "com/InterfacePtr.h"
#include "com/System.h"

using _di_IOleObject = InterfacePtr<IOleObject>;
using _di_IOleInPlaceObject = InterfacePtr<IOleInPlaceObject>;
using _di_IOleClientSite = InterfacePtr<IOleClientSite>;
using _di_IConnectionPointContainer = InterfacePtr<IConnectionPointContainer>;
using _di_IConnectionPoint = InterfacePtr<IConnectionPoint>;
