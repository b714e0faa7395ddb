// Components, events, string lists and class references.
#pragma once

#include <ole2.h>
#include <windows.h>

#include "vcl/components/Component.h"
#include "vcl/components/ComponentErrors.h"
#include "vcl/components/Strings.h"
#include "vcl/layout/LayoutText.h"
#include "vcl/components/MetaClass.h"
#include "vcl/layout/Published.h"
#include "vcl/startup/UnitSections.h"
