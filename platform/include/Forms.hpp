// Forms and the application object.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/Application.h"
#include "vcl/components/Forms.h"
#include "kernel/WinUser.h"
