// OLE: the join, object creation, streams, persistence and automation.
#pragma once

#include "com/Dispatch.h"
#include "com/HGlobalStream.h"
#include "com/Ole.h"
#include "com/OleControl.h"
#include "com/PersistStreamInit.h"
#include "com/Stream.h"
#include "com/Variant.h"
#include "windows.h"
