// Forms and the application object.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/Application.h"
#include "vcl/Forms.h"
#include "kernel/WinUser.h"
