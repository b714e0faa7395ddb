// Forms: bounds and client area, show states, scaling to the screen, keyboard focus in tab
// order, and reading a form class's layout.
#include "vcl/components/Forms.h"
#include "kernel/MulDiv.h"
#include "vcl/layout/LayoutReader.h"
#include "vcl/components/Resources.h"
#include "vcl/components/Screen.h"
#include "kernel/WinUser.h"
#include "vcl/startup/CallbackGuard.h"
#include "vcl/startup/StartupInfo.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <utility>

namespace {

Platform::FormHost* formHost = nullptr;

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner)
    : TWinControl(AOwner), window_(Platform::NewFormWindow(*this)),
      pixelsPerInch_(Platform::ScreenPixelsPerInch()) {
    // Forms stay hidden until shown.
    TControl::SetVisible(false);
    StoreBounds(0, 0, 320, 240);
    font_.OnChange = [this] { window_->SetFont(font_); };
    window_->SetFont(font_);
    window_->SetColor(Platform::PaintColorOf(color_));
    SetControlWindow(*window_);
}

void TCustomForm::SetColor(TColor color) {
    color_ = color;
    window_->SetColor(Platform::PaintColorOf(color_));
}

TCustomForm::~TCustomForm() {
    BeginDestruction();
    if (onDestroy_) {
        Platform::Guarded([this] { onDestroy_(this); });
    }
    if (formHost != nullptr) {
        formHost->FormDestroyed(this);
    }
    // Controls go while the window they sit in still exists; the window has nothing more to
    // tell a form that is going.
    window_->Detach();
    DestroyComponents();
    while (GetControlCount() > 0) {
        GetControls(GetControlCount() - 1)->SetParent(nullptr);
    }
}

void TCustomForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Platform::ClampBounds(ALeft, ATop, AWidth, AHeight);
    StoreBounds(ALeft, ATop, AWidth, AHeight);
    window_->SetBounds(ALeft, ATop, AWidth, AHeight);
}

int TCustomForm::GetClientWidth() const {
    // Until the window has a size of its own, the client area is the stored outer size less
    // the frame, with no scroll bar yet.
    return window_->ClientWidth().value_or(GetWidth() - window_->FrameWidth());
}

int TCustomForm::GetClientHeight() const {
    return window_->ClientHeight().value_or(GetHeight() - window_->FrameHeight());
}

void TCustomForm::SetClientWidth(int value) {
    // A scroll bar that shows keeps its place beside the client area.
    const int frame = window_->FrameWidth();
    const int bars = GetWidth() - frame - GetClientWidth();
    SetBounds(GetLeft(), GetTop(), value + frame + std::max(0, bars), GetHeight());
}

void TCustomForm::SetClientHeight(int value) {
    const int frame = window_->FrameHeight();
    const int bars = GetHeight() - frame - GetClientHeight();
    SetBounds(GetLeft(), GetTop(), GetWidth(), value + frame + std::max(0, bars));
}

void TCustomForm::SetText(const AnsiString& caption) {
    caption_ = caption;
    window_->SetTitle(caption);
}

void TCustomForm::SetVisible(bool visible) {
    if (visible == GetVisible()) {
        return;
    }
    if (visible) {
        HandleNeeded();
        window_->PlaceBeforeShowing();
    }
    TWinControl::SetVisible(visible);
    if (visible && onShow_) {
        onShow_(this);
    }
}

void TCustomForm::ShowWithState(int showCommand) {
    switch (Platform::FirstShowingOf(showCommand)) {
    case Platform::FirstShowing::Maximized:
        window_->Maximize();
        break;
    case Platform::FirstShowing::Minimized:
        window_->MinimizeWithoutActivation();
        break;
    case Platform::FirstShowing::Stored:
        break;
    }
    SetVisible(true);
}

void TCustomForm::Close() {
    if (formHost != nullptr && formHost->IsMainForm(this)) {
        formHost->MainFormClosed();
    } else {
        SetVisible(false);
    }
}

void TCustomForm::ScaleForScreen() {
    if (!scaled_) {
        return;
    }
    const int screen = Platform::ScreenPixelsPerInch();
    if (pixelsPerInch_ != screen && pixelsPerInch_ > 0) {
        font_.SetHeight(MulDiv(font_.GetHeight(), screen, pixelsPerInch_));
    }
    pixelsPerInch_ = screen;
    if (textHeight_ > 0) {
        const int measured = Platform::TextHeightOf(Platform::FontRequestOf(font_));
        if (measured > 0 && measured != textHeight_) {
            ScaleControls(measured, textHeight_);
            textHeight_ = measured;
        }
    }
}

void TCustomForm::ScaleControls(int numerator, int denominator) {
    // The window's own place and size stay as stored; only what it holds scales.
    for (int i = 0; i < GetControlCount(); ++i) {
        GetControls(i)->ScaleControls(numerator, denominator);
    }
}

TWinControl* TCustomForm::GetActiveControl() const {
    TWinControl* active = nullptr;
    // Children follow their parents in the list, so the last match is the innermost.
    for (TWinControl* control : GetTabOrderList()) {
        if (control->Focused()) {
            active = control;
        }
    }
    return active;
}

bool TCustomForm::SelectNext(TWinControl* current, bool forward, bool checkTabStop) {
    const std::vector<TWinControl*> list = GetTabOrderList();
    const int count = static_cast<int>(list.size());
    if (count == 0) {
        return false;
    }
    const auto found = std::find(list.begin(), list.end(), current);
    const int start = found != list.end() ? static_cast<int>(found - list.begin())
                      : forward           ? count - 1
                                          : 0;
    int i = start;
    do {
        i = forward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* candidate = list[static_cast<std::size_t>(i)];
        if (candidate->CanFocus() && (!checkTabStop || candidate->GetTabStop()) &&
            candidate->TakeFocus(forward)) {
            return true;
        }
    } while (i != start);
    return false;
}

void TCustomForm::WindowPlaced(int left, int top, int width, int height, bool normalState) {
    if (normalState) {
        StoreBounds(left, top, width, height);
    }
}

void TCustomForm::WindowActivated() {
    if (GetActiveControl() != nullptr) {
        focusGiven_ = true;
    } else if (!focusGiven_) {
        focusGiven_ = SelectNext(nullptr, true, true);
    }
}

void TCustomForm::DoCreate() {
    if (onCreate_) {
        onCreate_(this);
    }
}

void TCustomForm::PlaceChild(TControl& child) {
    Platform::ControlWindow* window = child.GetControlWindow();
    if (window == nullptr) {
        throw EInvalidOperation("Control '" + child.GetName() + "' has no window");
    }
    window->SetSize(child.GetWidth(), child.GetHeight());
    window_->PutChild(*window, child.GetLeft(), child.GetTop());
    UpdateClientExtent();
}

void TCustomForm::MoveChild(TControl& child) {
    if (Platform::ControlWindow* window = child.GetControlWindow()) {
        window_->MoveChild(*window, child.GetLeft(), child.GetTop());
    }
    UpdateClientExtent();
}

void TCustomForm::ChildRemoved() {
    UpdateClientExtent();
}

void TCustomForm::UpdateClientExtent() {
    // The scroll bars show exactly while the client area is smaller than what the controls
    // cover.
    int right = 0;
    int bottom = 0;
    for (int i = 0; i < GetControlCount(); ++i) {
        const TControl* control = GetControls(i);
        if (control->GetVisible()) {
            right = std::max(right, control->GetLeft() + control->GetWidth());
            bottom = std::max(bottom, control->GetTop() + control->GetHeight());
        }
    }
    window_->SetClientExtent(right, bottom);
}

const Platform::PropertyTable& TCustomForm::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        using Kind = Platform::LayoutValueKind;
        Platform::PropertyTable properties(&TWinControl::StoredProperties());
        properties.String("Caption", &TCustomForm::SetText)
            .Integer("ClientWidth", &TCustomForm::SetClientWidth)
            .Integer("ClientHeight", &TCustomForm::SetClientHeight)
            .Enumeration("Color", &TCustomForm::SetColorValue, Platform::ColorNames(), true)
            .Enumeration("Font.Charset", &TCustomForm::SetFontCharset, Platform::CharsetNames(),
                         true)
            .Enumeration("Font.Color", &TCustomForm::SetFontColor, Platform::ColorNames(), true)
            .Integer("Font.Height", &TCustomForm::SetFontHeight)
            .String("Font.Name", &TCustomForm::SetFontName)
            .Set("Font.Style", &TCustomForm::SetFontStyle, Platform::FontStyleNames())
            .Integer("PixelsPerInch", &TCustomForm::SetPixelsPerInch)
            .Integer("TextHeight", &TCustomForm::SetTextHeight)
            .Boolean("Scaled", &TCustomForm::SetScaled)
            .Event("OnCreate", &TCustomForm::SetOnCreate)
            .Event("OnDestroy", &TCustomForm::SetOnDestroy)
            .Event("OnShow", &TCustomForm::SetOnShow);
        // The order of OnCreate and the constructor is fixed here; layouts still say which
        // order they were made for.
        properties.Ignored("OldCreateOrder", {Kind::Identifier});
        return properties;
    }();
    return table;
}

namespace Platform {

void SetFormHost(FormHost* host) {
    formHost = host;
}

void ReadFormLayout(TCustomForm& form, const TMetaClass& formClass) {
    std::string name = formClass.ClassName().str();
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const std::optional<std::string> text = FindResourceData(name);
    if (!text) {
        throw EResNotFound("Resource " + AnsiString(name) + " not found");
    }
    ReadComponentLayout(form, *text, name, formClass.Published());
    form.ScaleForScreen();
}

} // namespace Platform
