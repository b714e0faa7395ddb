// Exceptions, strings, the error reports, and the smart pointers for COM interfaces.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "com/Dispatch.h"
#include "com/OleControl.h"
#include "com/PersistStreamInit.h"
#include "rtl/AnsiString.h"
#include "rtl/ErrorReports.h"
#include "rtl/Exceptions.h"
#include "rtl/Sysmac.h"
#include "rtl/TObject.h"
#include "rtl/WideString.h"
