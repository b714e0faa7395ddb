// The value of a hexadecimal digit: the same helper on both platforms.
#pragma once

#include "../HexDigits.h"
