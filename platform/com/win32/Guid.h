// GUIDs: the system's own.
#pragma once

#include "com/System.h"
