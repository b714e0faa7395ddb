// GUIDs: the 128-bit identifiers of COM classes and interfaces, and their registry text form.
#pragma once

#include "kernel/HexDigits.h"
#include "kernel/WinTypes.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];

    friend bool operator==(const GUID&, const GUID&) = default;
};

using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

constexpr GUID GUID_NULL{};

namespace Platform {

// Parses "{8856F961-340A-11D0-A96B-00C04FD705A2}" (braces required, either letter case).
constexpr std::optional<GUID> ParseGuid(std::string_view text) {
    // Group lengths between the dashes: 8-4-4-4-12.
    if (text.size() != 38 || text[0] != '{' || text[9] != '-' || text[14] != '-' ||
        text[19] != '-' || text[24] != '-' || text[37] != '}') {
        return std::nullopt;
    }
    bool valid = true;
    auto hex = [&](std::size_t first, std::size_t digits) {
        unsigned long long value = 0;
        for (std::size_t i = first; i < first + digits; ++i) {
            const int digit = HexDigitValue(text[i]);
            valid = valid && digit >= 0;
            value = value * 16 + static_cast<unsigned>(digit < 0 ? 0 : digit);
        }
        return value;
    };
    GUID guid{};
    guid.Data1 = static_cast<DWORD>(hex(1, 8));
    guid.Data2 = static_cast<WORD>(hex(10, 4));
    guid.Data3 = static_cast<WORD>(hex(15, 4));
    guid.Data4[0] = static_cast<BYTE>(hex(20, 2));
    guid.Data4[1] = static_cast<BYTE>(hex(22, 2));
    for (std::size_t i = 0; i < 6; ++i) {
        guid.Data4[2 + i] = static_cast<BYTE>(hex(25 + 2 * i, 2));
    }
    if (!valid) {
        return std::nullopt;
    }
    return guid;
}

// The registry form: braces, upper-case hexadecimal digits.
std::string GuidToString(const GUID& guid);

// The 16 bytes of a GUID as files and streams store it: the first three fields little-endian.
void GuidToBytes(const GUID& guid, BYTE (&bytes)[16]);
GUID GuidFromBytes(const BYTE* bytes);

// Compile-time GUID from its registry form, for the interface and class identifiers.
consteval GUID MakeGuid(const char (&text)[39]) {
    const std::optional<GUID> guid = ParseGuid(std::string_view(text, 38));
    if (!guid) {
        throw "not a GUID in registry form";
    }
    return *guid;
}

} // namespace Platform
