// The push button over the system's BUTTON control.
#include "vcl/startup/CallbackGuard.h"
#include "vcl/components/PushButton.h"
#include "vcl/win32/Win32Control.h"

namespace Platform {

namespace {

class Win32ButtonWindow final : public Win32Control<ButtonWindow> {
public:
    explicit Win32ButtonWindow(TButton& owner) : owner_(owner) {
        Attach(MakeChildWindow("BUTTON", WS_TABSTOP | BS_PUSHBUTTON));
    }

    void SetCaption(const AnsiString& caption) override {
        // The system's "&" rules are the component library's.
        SetWindowTextA(Handle(), caption.c_str());
    }

    void Command(WORD code) override {
        if (code == BN_CLICKED) {
            Guarded([this] { owner_.Click(); });
        }
    }

private:
    TButton& owner_;
};

} // namespace

std::unique_ptr<ButtonWindow> NewButtonWindow(TButton& button) {
    return std::make_unique<Win32ButtonWindow>(button);
}

} // namespace Platform
