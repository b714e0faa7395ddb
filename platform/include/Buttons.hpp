// Bitmap buttons.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/BitmapButton.h"
