// Reading and writing the stored state. Every length field is checked against what is left,
// so no stored state can make the reader run past its bytes.
#include "browser/ControlState.h"

#include "com/Guid.h"

#include <cstring>

namespace Platform {

namespace {

constexpr DWORD FirstBlockMinimum = 76;
constexpr DWORD ShellLinkHeaderSize = 76;
constexpr GUID ShellLinkClass = MakeGuid("{00021401-0000-0000-C000-000000000046}");
constexpr GUID LargeIconsView = MakeGuid("{0057D0E0-3573-11CF-AE69-08002B2E1262}");

DWORD ReadDword(const std::vector<BYTE>& bytes, std::size_t at) {
    return static_cast<DWORD>(bytes[at]) | static_cast<DWORD>(bytes[at + 1]) << 8 |
           static_cast<DWORD>(bytes[at + 2]) << 16 | static_cast<DWORD>(bytes[at + 3]) << 24;
}

void WriteDword(std::vector<BYTE>& bytes, std::size_t at, DWORD value) {
    for (int i = 0; i < 4; ++i) {
        bytes[at + static_cast<std::size_t>(i)] = static_cast<BYTE>(value >> (8 * i));
    }
}

void WriteGuid(std::vector<BYTE>& bytes, std::size_t at, const GUID& guid) {
    BYTE raw[16];
    GuidToBytes(guid, raw);
    std::memcpy(bytes.data() + at, raw, sizeof raw);
}

} // namespace

ControlState::ControlState(std::vector<BYTE> bytes) : bytes_(std::move(bytes)) {
    extent_.cx = static_cast<LONG>(ReadDword(bytes_, 4));
    extent_.cy = static_cast<LONG>(ReadDword(bytes_, 8));
}

ControlState ControlState::Default(SIZEL extent) {
    std::vector<BYTE> bytes(FirstBlockMinimum + ShellLinkHeaderSize + 4, 0);
    WriteDword(bytes, 0, FirstBlockMinimum);
    WriteDword(bytes, 36, FirstBlockMinimum);
    WriteDword(bytes, 48, 1);
    WriteGuid(bytes, 52, LargeIconsView);
    WriteDword(bytes, 68, 8);
    WriteDword(bytes, 76, ShellLinkHeaderSize);
    WriteGuid(bytes, 80, ShellLinkClass);
    WriteDword(bytes, 96, 0x80); // LinkFlags: IsUnicode
    WriteDword(bytes, 136, 1);   // ShowCommand: SW_SHOWNORMAL
    ControlState state(std::move(bytes));
    state.SetExtent(extent);
    return state;
}

std::optional<ControlState> ControlState::Parse(const std::vector<BYTE>& bytes) {
    if (bytes.size() < FirstBlockMinimum) {
        return std::nullopt;
    }
    const DWORD firstBlock = ReadDword(bytes, 0);
    if (firstBlock < FirstBlockMinimum || firstBlock > bytes.size()) {
        return std::nullopt;
    }
    std::size_t at = firstBlock;
    if (bytes.size() - at < ShellLinkHeaderSize || ReadDword(bytes, at) != ShellLinkHeaderSize) {
        return std::nullopt;
    }
    at += ShellLinkHeaderSize;
    // Extra-data blocks, each led by its size; a size below 4 ends the list.
    while (true) {
        if (bytes.size() - at < 4) {
            return std::nullopt;
        }
        const DWORD size = ReadDword(bytes, at);
        if (size < 4) {
            at += 4;
            break;
        }
        if (size > bytes.size() - at) {
            return std::nullopt;
        }
        at += size;
    }
    const auto cx = static_cast<LONG>(ReadDword(bytes, 4));
    const auto cy = static_cast<LONG>(ReadDword(bytes, 8));
    if (cx < 0 || cy < 0) {
        return std::nullopt;
    }
    return ControlState(std::vector<BYTE>(bytes.begin(), bytes.begin() + static_cast<long>(at)));
}

std::vector<BYTE> ControlState::Bytes() const {
    std::vector<BYTE> bytes = bytes_;
    WriteDword(bytes, 4, static_cast<DWORD>(extent_.cx));
    WriteDword(bytes, 8, static_cast<DWORD>(extent_.cy));
    return bytes;
}

} // namespace Platform
