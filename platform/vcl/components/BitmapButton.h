// Bitmap buttons: push buttons that may carry a picture beside their caption. Pictures are
// not drawn here; the caption stands centred as on a plain button.
#pragma once

#include "vcl/components/PushButton.h"

class TBitBtn : public TButton {
public:
    explicit __fastcall TBitBtn(TComponent* AOwner);

    const Platform::PropertyTable& StoredProperties() const override;
};
