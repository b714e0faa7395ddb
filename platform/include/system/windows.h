// The system's main header: kernel calls, types and the COM basics.
#pragma once

#include "com/HResult.h"
#include "com/Unknown.h"
#include "kernel/CodePages.h"
#include "kernel/GlobalMemory.h"
#include "kernel/LastError.h"
#include "kernel/MulDiv.h"
#include "kernel/SystemMessages.h"
#include "kernel/WinTypes.h"
