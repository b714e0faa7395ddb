// The same on both platforms.
#pragma once

#include "../ComEntry.h"
