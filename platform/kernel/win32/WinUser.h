// The show commands and message box styles: the system's own.
#pragma once

#include "kernel/System.h"
