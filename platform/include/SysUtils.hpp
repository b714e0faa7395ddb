// Exceptions, strings and the error reports.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "rtl/AnsiString.h"
#include "rtl/ErrorReports.h"
#include "rtl/Exceptions.h"
#include "rtl/Sysmac.h"
#include "rtl/TObject.h"
#include "rtl/WideString.h"
