// Forms: top-level windows whose client area holds controls at fixed pixel positions, and
// scrolls with scroll bars of its own when the window is smaller than the area the controls
// cover.
#pragma once

#include "vcl/components/ControlWindows.h"
#include "vcl/components/Controls.h"
#include "vcl/components/Graphics.h"
#include "vcl/components/MetaClass.h"

#include <memory>

class TCustomForm : public TWinControl {
public:
    explicit __fastcall TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;

    // The window's outer position and size, the window manager's frame included.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    // The client area: the window without its frame and without the scroll bars that show.
    int GetClientWidth() const;
    int GetClientHeight() const;
    void SetClientWidth(int value);
    void SetClientHeight(int value);

    // Showing makes the windows of all controls first, so a control that fails to come up
    // raises here, before anything appears.
    void SetVisible(bool visible) override;
    // Shows the form the way a start-up show command (SW_...) asks: maximised, minimised
    // without activation, or normally.
    void ShowWithState(int showCommand);
    // The main form's close ends the application; other forms hide.
    void Close();

    AnsiString GetText() const override { return caption_; }
    void SetText(const AnsiString& caption) override;

    TFont* GetFont() { return &font_; }
    TColor GetColor() const { return color_; }
    // The client area is painted in it.
    void SetColor(TColor color);
    int GetPixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int value) { pixelsPerInch_ = value; }
    int GetTextHeight() const { return textHeight_; }
    void SetTextHeight(int value) { textHeight_ = value; }
    bool GetScaled() const { return scaled_; }
    void SetScaled(bool value) { scaled_ = value; }

    // Brings a layout made at another resolution to this screen: the font follows the pixels
    // per inch, and the controls follow the font's text height.
    void ScaleForScreen();

    // The control that has the keyboard focus, or null.
    TWinControl* GetActiveControl() const;
    // Moves the focus to the next control in tab order that takes it; false when none does.
    bool SelectNext(TWinControl* current, bool forward, bool checkTabStop);

    TNotifyEvent GetOnCreate() const { return onCreate_; }
    void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
    TNotifyEvent GetOnDestroy() const { return onDestroy_; }
    void SetOnDestroy(TNotifyEvent handler) { onDestroy_ = std::move(handler); }
    TNotifyEvent GetOnShow() const { return onShow_; }
    void SetOnShow(TNotifyEvent handler) { onShow_ = std::move(handler); }
    // Fires OnCreate; the application calls it once the layout is read.
    void DoCreate();
    // Records bounds that the window manager or the user gave the window, in its normal state
    // only: a maximised or minimised window keeps the bounds it goes back to.
    void WindowPlaced(int left, int top, int width, int height, bool normalState);
    // The window became active. When no control has had the focus yet, the first control in
    // tab order takes it; later the toolkit gives the focus back where it was.
    void WindowActivated();

    void ScaleControls(int numerator, int denominator) override;
    const Platform::PropertyTable& StoredProperties() const override;

protected:
    void PlaceChild(TControl& child) override;
    void MoveChild(TControl& child) override;
    void ChildRemoved() override;

private:
    void UpdateClientExtent();
    void SetFontHeight(int value) { font_.SetHeight(value); }
    void SetFontName(const AnsiString& value) { font_.SetName(value); }
    void SetFontCharset(int value) { font_.SetCharset(value); }
    void SetFontColor(int value) { font_.SetColor(value); }
    void SetFontStyle(unsigned value) { font_.SetStyle(value); }
    void SetColorValue(int value) { SetColor(value); }

    std::unique_ptr<Platform::FormWindow> window_;
    AnsiString caption_;
    TFont font_;
    TColor color_ = clBtnFace;
    int pixelsPerInch_;
    int textHeight_ = 0;
    bool scaled_ = true;
    bool focusGiven_ = false;
    TNotifyEvent onCreate_;
    TNotifyEvent onDestroy_;
    TNotifyEvent onShow_;
};

class TForm : public TCustomForm {
public:
    explicit __fastcall TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

namespace Platform {

// What a form tells the object that runs the forms, the application: that a form is going,
// and that the main form was closed, which ends the program.
class FormHost {
public:
    virtual bool IsMainForm(const TCustomForm* form) const = 0;
    virtual void FormDestroyed(TCustomForm* form) = 0;
    virtual void MainFormClosed() = 0;

protected:
    ~FormHost() = default;
};

// The host forms tell; null for none.
void SetFormHost(FormHost* host);

// The layout of a form class: the resource named after the class in upper case ("TFORM1"),
// read onto the form and then scaled to the screen (TCustomForm::ScaleForScreen). A class
// without such a resource raises EResNotFound.
void ReadFormLayout(TCustomForm& form, const TMetaClass& formClass);

} // namespace Platform
