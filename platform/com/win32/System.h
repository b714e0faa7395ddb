// On Windows the COM piece is the system itself: OLE, automation and the control interfaces,
// from mingw-w64's headers.
#pragma once

#include <windows.h>

#include <ocidl.h>
#include <ole2.h>
#include <oleauto.h>
