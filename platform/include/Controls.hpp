// Controls and windowed controls.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/Controls.h"
#include "vcl/components/Graphics.h"
