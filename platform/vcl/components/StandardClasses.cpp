// The layer's own controls, which every layout may name.
#include "vcl/components/BitmapButton.h"
#include "vcl/components/Forms.h"
#include "vcl/components/MetaClass.h"
#include "vcl/components/SHDocVw.h"
#include "vcl/components/PushButton.h"
#include "vcl/components/Memo.h"

namespace Platform {

void RegisterStandardClasses() {
    RegisterClass(__classid(TButton));
    RegisterClass(__classid(TBitBtn));
    RegisterClass(__classid(TMemo));
    RegisterClass(__classid(TWebBrowser));
}

} // namespace Platform
