// Bounds, parents, tab order and focus of controls.
#include "vcl/components/Controls.h"
#include "kernel/MulDiv.h"
#include "vcl/layout/StoredProperties.h"

#include <algorithm>
#include <cstring>

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

TControl::~TControl() {
    // The subclass's window is gone already, and took itself off the parent.
    if (parent_ != nullptr) {
        parent_->RemoveControl(this, false);
    }
}

void TControl::SetControlWindow(Platform::ControlWindow& window) {
    window_ = &window;
    window_->SetVisible(visible_);
    window_->SetEnabled(enabled_);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    Platform::ClampBounds(ALeft, ATop, AWidth, AHeight);
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) {
        return;
    }
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateBounds();
}

void TControl::UpdateBounds() {
    if (window_ != nullptr) {
        window_->SetSize(width_, height_);
    }
    if (parent_ != nullptr) {
        parent_->MoveChild(*this);
    }
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) {
        return;
    }
    if (parent == this) {
        throw EInvalidOperation("A control cannot have itself as its parent");
    }
    if (parent_ != nullptr) {
        parent_->RemoveControl(this, true);
    }
    if (parent != nullptr) {
        parent->InsertControl(this);
    }
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) {
        return;
    }
    visible_ = visible;
    if (window_ != nullptr) {
        window_->SetVisible(visible);
    }
    if (parent_ != nullptr) {
        parent_->MoveChild(*this);
    }
}

void TControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (window_ != nullptr) {
        window_->SetEnabled(enabled);
    }
}

void TControl::SetText(const AnsiString& text) {
    text_ = text;
}

int TControl::GetTextLen() {
    return GetText().Length();
}

int TControl::GetTextBuf(char* Buffer, int BufSize) {
    if (Buffer == nullptr || BufSize <= 0) {
        return 0;
    }
    const AnsiString text = TextForBuffer();
    const int count = std::min(text.Length(), BufSize - 1);
    std::memcpy(Buffer, text.c_str(), static_cast<std::size_t>(count));
    Buffer[count] = '\0';
    return count;
}

void TControl::Click() {
    if (onClick_) {
        onClick_(this);
    }
}

void TControl::ScaleControls(int numerator, int denominator) {
    // Edges scale, so neighbouring controls stay neighbours; sizes follow from the edges.
    const int left = MulDiv(left_, numerator, denominator);
    const int top = MulDiv(top_, numerator, denominator);
    const int right = MulDiv(left_ + width_, numerator, denominator);
    const int bottom = MulDiv(top_ + height_, numerator, denominator);
    SetBounds(left, top, right - left, bottom - top);
}

const Platform::PropertyTable& TControl::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        using Kind = Platform::LayoutValueKind;
        Platform::PropertyTable properties(&TComponent::StoredProperties());
        properties.Integer("Left", &TControl::SetLeft)
            .Integer("Top", &TControl::SetTop)
            .Integer("Width", &TControl::SetWidth)
            .Integer("Height", &TControl::SetHeight)
            .Boolean("Visible", &TControl::SetVisible)
            .Boolean("Enabled", &TControl::SetEnabled);
        // Controls never move on resizing here; hints and inherited looks have no counterpart
        // either, but layouts carry them.
        properties.Ignored("Anchors", {Kind::Set})
            .Ignored("Hint", {Kind::String})
            .Ignored("ShowHint", {Kind::Identifier})
            .Ignored("ParentShowHint", {Kind::Identifier})
            .Ignored("ParentFont", {Kind::Identifier})
            .Ignored("ParentColor", {Kind::Identifier});
        return properties;
    }();
    return table;
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

namespace Platform {

void ClampBounds(int& left, int& top, int& width, int& height) {
    left = std::clamp(left, -MaxCoordinate - 1, MaxCoordinate);
    top = std::clamp(top, -MaxCoordinate - 1, MaxCoordinate);
    width = std::clamp(width, 0, MaxCoordinate);
    height = std::clamp(height, 0, MaxCoordinate);
}

} // namespace Platform

TWinControl::~TWinControl() {
    // Children that outlive their parent are left without one; their windows went with ours.
    for (TControl* child : controls_) {
        child->parent_ = nullptr;
    }
}

HWND TWinControl::GetHandle() {
    HandleNeeded();
    return GetControlWindow()->Handle();
}

void TWinControl::HandleNeeded() {
    if (!handleCreated_) {
        CreateWnd();
        handleCreated_ = true;
    }
    for (TControl* child : std::vector<TControl*>(controls_)) {
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) {
            windowed->HandleNeeded();
        }
    }
}

TControl* TWinControl::GetControls(int index) const {
    if (index < 0 || index >= GetControlCount()) {
        throw EInvalidOperation("List index out of bounds (" + AnsiString(std::to_string(index)) +
                                ")");
    }
    return controls_[static_cast<std::size_t>(index)];
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
        tabList_.push_back(windowed);
    }
    control->parent_ = this;
    PlaceChild(*control);
}

void TWinControl::RemoveControl(TControl* control, bool unplace) {
    if (unplace && control->window_ != nullptr) {
        control->window_->Unplace();
    }
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), control), tabList_.end());
    control->parent_ = nullptr;
    if (!IsDestroying()) {
        ChildRemoved();
    }
}

void TWinControl::PlaceChild(TControl& child) {
    throw EInvalidOperation("Control '" + GetName() + "' cannot hold control '" + child.GetName() +
                            "'");
}

void TWinControl::MoveChild(TControl&) {}

int TWinControl::GetTabOrder() const {
    const TWinControl* parent = GetParent();
    if (parent == nullptr) {
        return -1;
    }
    const auto found = std::find(parent->tabList_.begin(), parent->tabList_.end(), this);
    return found == parent->tabList_.end() ? -1
                                           : static_cast<int>(found - parent->tabList_.begin());
}

void TWinControl::SetTabOrder(int value) {
    requestedTabOrder_ = value;
    TWinControl* parent = GetParent();
    if (parent == nullptr || IsLoading() || parent->IsLoading()) {
        return; // the parent puts its list in order once the layout is read
    }
    auto& list = parent->tabList_;
    const int current = GetTabOrder();
    const int target = std::clamp(value, 0, static_cast<int>(list.size()) - 1);
    if (current < 0 || current == target) {
        return;
    }
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, this);
}

void TWinControl::FixupTabList() {
    std::vector<std::pair<int, TWinControl*>> keyed;
    for (std::size_t i = 0; i < tabList_.size(); ++i) {
        const int requested = tabList_[i]->requestedTabOrder_;
        keyed.emplace_back(requested >= 0 ? requested : static_cast<int>(i), tabList_[i]);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        tabList_[i] = keyed[i].second;
    }
}

void TWinControl::Loaded() {
    TControl::Loaded();
    FixupTabList();
}

bool TWinControl::CanFocus() const {
    for (const TControl* control = this; control != nullptr; control = control->GetParent()) {
        if (!control->GetVisible() || !control->GetEnabled()) {
            return false;
        }
    }
    return true;
}

bool TWinControl::Focused() const {
    return GetControlWindow() != nullptr && GetControlWindow()->HasFocus();
}

void TWinControl::SetFocus() {
    if (!CanFocus()) {
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    }
    TakeFocus(true);
}

bool TWinControl::TakeFocus(bool forward) {
    return GetControlWindow() != nullptr &&
           GetControlWindow()->TakeFocus(Platform::FocusEntryFor(forward));
}

std::vector<TWinControl*> TWinControl::GetTabOrderList() const {
    std::vector<TWinControl*> list;
    for (TWinControl* control : tabList_) {
        list.push_back(control);
        const std::vector<TWinControl*> inner = control->GetTabOrderList();
        list.insert(list.end(), inner.begin(), inner.end());
    }
    return list;
}

const Platform::PropertyTable& TWinControl::StoredProperties() const {
    static const Platform::PropertyTable table = [this] {
        Platform::PropertyTable properties(&TControl::StoredProperties());
        properties.Integer("TabOrder", &TWinControl::SetTabOrder)
            .Boolean("TabStop", &TWinControl::SetTabStop);
        return properties;
    }();
    return table;
}
