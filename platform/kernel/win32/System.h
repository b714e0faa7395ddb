// On Windows the kernel piece is the system itself: its headers, as mingw-w64 ships them.
#pragma once

#include <windows.h>
