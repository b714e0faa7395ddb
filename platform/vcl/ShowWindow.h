// How a program's main window first appears: the show commands that start-up hands over.
#pragma once

#include "kernel/WinUser.h"
