// Push buttons: a caption, whose "&" marks the access key, and a click.
#pragma once

#include "vcl/components/ControlWindows.h"
#include "vcl/components/Controls.h"

#include <memory>

class TButton : public TWinControl {
public:
    explicit __fastcall TButton(TComponent* AOwner);

    AnsiString GetText() const override { return caption_; }
    // "&" marks the access key, "&&" stands for "&" itself.
    void SetText(const AnsiString& caption) override;

    const Platform::PropertyTable& StoredProperties() const override;

private:
    std::unique_ptr<Platform::ButtonWindow> window_;
    AnsiString caption_;
};
