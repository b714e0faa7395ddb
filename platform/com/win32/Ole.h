// Joining OLE and creating objects: the system's own.
#pragma once

#include "com/System.h"
