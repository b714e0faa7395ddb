// The browser control's stored state: its extent first, then settings and a shell link that
// the control keeps and writes back unchanged.
#pragma once

#include "kernel/WinTypes.h"

#include <optional>
#include <vector>

namespace Platform {

class ControlState {
public:
    // The state of a control that has never been saved: a blank shell link, no settings.
    static ControlState Default(SIZEL extent);
    // Parses the stored form: a block that begins with its own length (76 at least), whose
    // bytes 4 and 8 hold the extent in HIMETRIC units, then a shell link header (76 bytes,
    // beginning with its length), then extra-data blocks up to a terminal block of size 0.
    // Nothing when the bytes don't have that shape.
    static std::optional<ControlState> Parse(const std::vector<BYTE>& bytes);

    SIZEL Extent() const { return extent_; }
    void SetExtent(SIZEL extent) { extent_ = extent; }

    // The stored form, with the current extent written into it.
    std::vector<BYTE> Bytes() const;

private:
    explicit ControlState(std::vector<BYTE> bytes);

    std::vector<BYTE> bytes_;
    SIZEL extent_{};
};

} // namespace Platform
