// Buttons and memos.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/PushButton.h"
#include "vcl/components/Memo.h"
