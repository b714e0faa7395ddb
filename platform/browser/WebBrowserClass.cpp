// FIXME: the control itself is not built yet; until it is, the class stays unregistered.
#include "browser/WebBrowserClass.h"

namespace Platform {

void RegisterWebBrowserClass() {}

} // namespace Platform
