// The same on both platforms.
#pragma once

#include "../InterfacePtr.h"
