// The one order of pastes and clicks of the GTK backend's windows: the memo tells it of each
// paste it fetches, and the button holds a click made before a paste has landed.
#pragma once

#include "vcl/rules/InputAfterPaste.h"

namespace Platform {

InputAfterPaste& PasteOrder();

} // namespace Platform
