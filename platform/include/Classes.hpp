// Components, events, string lists and class references.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/Classes.h"
#include "vcl/LayoutText.h"
#include "vcl/MetaClass.h"
#include "vcl/Published.h"
#include "vcl/UnitSections.h"
