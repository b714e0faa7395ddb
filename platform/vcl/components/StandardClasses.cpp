// The layer's own controls, which every layout may name.
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/MetaClass.h"
#include "vcl/SHDocVw.h"
#include "vcl/StdCtrls.h"

namespace Platform {

void RegisterStandardClasses() {
    RegisterClass(__classid(TButton));
    RegisterClass(__classid(TBitBtn));
    RegisterClass(__classid(TMemo));
    RegisterClass(__classid(TWebBrowser));
}

} // namespace Platform
