// Buttons and memos.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/StdCtrls.h"
