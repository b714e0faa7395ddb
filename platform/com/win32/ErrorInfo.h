// Error information: the system's own (oleauto.h).
#pragma once

#include "com/System.h"
