// BSTR: the length-prefixed wide strings that automation passes around.
#pragma once

#include "kernel/WinTypes.h"

using OLECHAR = WCHAR;
using BSTR = OLECHAR*;
using LPOLESTR = OLECHAR*;

// A null BSTR is the empty string. SysAllocStringLen copies `length` units and adds a zero.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT length);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
