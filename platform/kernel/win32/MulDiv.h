// MulDiv: the system's own.
#pragma once

#include "kernel/System.h"
