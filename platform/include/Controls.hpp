// Controls and windowed controls.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
