// The same on both platforms.
#pragma once

#include "../ComObject.h"
