// The system's message texts (FormatMessage).
#pragma once

#include "kernel/System.h"
