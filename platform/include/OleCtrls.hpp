// OLE controls.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/OleCtrls.h"
