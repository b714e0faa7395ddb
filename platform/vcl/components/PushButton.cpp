// A push button's caption and its stored properties.
#include "vcl/components/PushButton.h"
#include "vcl/layout/StoredProperties.h"

// A button's caption is held twice: the component's copy answers GetText and the toolkit's window
// gets its own through SetText, which is also the path a layout's Caption takes, so the two stay
// in step.
TButton::TButton(TComponent* AOwner)
    : TWinControl(AOwner), window_(Platform::NewButtonWindow(*this)) {
    StoreBounds(0, 0, 75, 25);
    SetTabStop(true);
    window_->SetSize(75, 25);
    SetControlWindow(*window_);
}

void TButton::SetText(const AnsiString& caption) {
    caption_ = caption;
    window_->SetCaption(caption);
}

const Platform::PropertyTable& TButton::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        Platform::PropertyTable properties(&TWinControl::StoredProperties());
        properties.String("Caption", &TButton::SetText).Event("OnClick", &TButton::SetOnClick);
        return properties;
    }();
    return table;
}
