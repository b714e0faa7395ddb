// The web browser control.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/SHDocVw.h"
