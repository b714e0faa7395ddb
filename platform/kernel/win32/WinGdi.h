// The character sets of fonts: the system's own.
#pragma once

#include "kernel/System.h"
