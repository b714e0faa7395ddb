// The component library in one header, as a program's project file includes it.
#pragma once

#include "ole2.h"
#include "windows.h"

#include "Buttons.hpp"
#include "Classes.hpp"
#include "Controls.hpp"
#include "Dialogs.hpp"
#include "Forms.hpp"
#include "OleCtrls.hpp"
#include "SHDocVw.hpp"
#include "StdCtrls.hpp"
#include "SysUtils.hpp"
#include "vcl/Startup.h"
#include "vcl/UnitSections.h"

// A project file names its units and forms; the build here already knows them.
#define USEFORM(FileName, FormName) static_assert(sizeof(FileName) > 0, "")
#define USEUNIT(FileName) static_assert(sizeof(FileName) > 0, "")
#define USERES(FileName) static_assert(sizeof(FileName) > 0, "")
