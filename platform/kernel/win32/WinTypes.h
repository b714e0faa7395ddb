// The system's base types.
#pragma once

#include "kernel/System.h"
