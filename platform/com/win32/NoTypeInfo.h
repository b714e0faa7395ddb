// The same on both platforms.
#pragma once

#include "../NoTypeInfo.h"
