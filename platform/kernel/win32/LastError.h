// The thread's last error: the system's own.
#pragma once

#include "kernel/System.h"
