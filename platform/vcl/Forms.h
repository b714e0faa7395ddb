// Forms: top-level windows whose client area holds controls at fixed pixel positions, and
// scrolls with scroll bars of its own when the window is smaller than the area the controls
// cover.
#pragma once

#include "vcl/Controls.h"
#include "vcl/Graphics.h"
#include "vcl/ScrollingClient.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/window.h>

#include <optional>
#include <vector>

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
    void SetColor(TColor color) { color_ = color; }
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

    void ScaleControls(int numerator, int denominator) override;
    const Platform::PropertyTable& StoredProperties() const override;

    // The toolkit side: the window; its client area with the plane the controls sit on,
    // moved by the scroll offset; and the form's two scroll bars.
    Gtk::Window& GetWindow() { return window_; }
    Platform::ScrollingClient& GetClientArea() { return client_; }
    Gtk::Fixed& GetControlPlane() { return client_.GetPlane(); }
    Gtk::Scrollbar& GetHorzScrollBar() { return client_.GetHorizontalBar(); }
    Gtk::Scrollbar& GetVertScrollBar() { return client_.GetVerticalBar(); }

protected:
    void PlaceChild(TControl& child) override;
    void MoveChild(TControl& child) override;
    void ChildRemoved() override;

private:
    void UpdateClientExtent();
    void UpdateFont();
    void SetFontHeight(int value) { font_.SetHeight(value); }
    void SetFontName(const AnsiString& value) { font_.SetName(value); }
    void SetFontCharset(int value) { font_.SetCharset(value); }
    void SetFontColor(int value) { font_.SetColor(value); }
    void SetFontStyle(unsigned value) { font_.SetStyle(value); }
    void SetColorValue(int value) { color_ = value; }
    void CorrectFrame();

    bool OnDelete(GdkEventAny* event);
    bool OnKeyPress(GdkEventKey* event);
    bool OnFocus(Gtk::DirectionType direction);
    void OnSetFocus(Gtk::Widget* widget);
    void OnActiveChanged();
    bool OnMap(GdkEventAny* event);
    bool OnConfigure(GdkEventConfigure* event);

    Gtk::Window window_;
    Platform::ScrollingClient client_;
    Glib::RefPtr<Gtk::CssProvider> fontCss_;
    std::string styleClass_;
    std::vector<sigc::connection> connections_;

    AnsiString caption_;
    TFont font_;
    TColor color_ = clBtnFace;
    int pixelsPerInch_;
    int textHeight_ = 0;
    bool scaled_ = true;
    bool placed_ = false;
    bool frameKnown_ = false;
    bool hadFocus_ = false;
    int frameWidth_ = 0;
    int frameHeight_ = 0;
    TNotifyEvent onCreate_;
    TNotifyEvent onDestroy_;
    TNotifyEvent onShow_;

    // A key press, known by its time and key.
    struct KeyPress {
        guint32 time = 0;
        guint keyval = 0;
        friend bool operator==(const KeyPress&, const KeyPress&) = default;
    };
    // The last key given to a control that gives the focus away itself.
    std::optional<KeyPress> keyToControl_;
    // A key whose step the control's own move has taken, should the control hand it back, and
    // the widget it was given to.
    struct HandBack {
        KeyPress key;
        Glib::RefPtr<Gtk::Widget> widget;
    };
    std::optional<HandBack> handBack_;
};

class TForm : public TCustomForm {
public:
    explicit __fastcall TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};
