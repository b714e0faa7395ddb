// The component library in one header, as a program's project file includes it.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "Buttons.hpp"
#include "Classes.hpp"
#include "Controls.hpp"
#include "Dialogs.hpp"
#include "Forms.hpp"
#include "OleCtrls.hpp"
#include "SHDocVw.hpp"
#include "StdCtrls.hpp"
#include "SysUtils.hpp"
#include "vcl/startup/Startup.h"
#include "vcl/startup/UnitSections.h"
