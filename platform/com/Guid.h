// GUIDs: the 128-bit identifiers of COM classes and interfaces, and their registry text form.
#pragma once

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

inline bool IsEqualGUID(REFGUID a, REFGUID b) {
    return a == b;
}
inline bool IsEqualIID(REFIID a, REFIID b) {
    return a == b;
}
inline bool IsEqualCLSID(REFCLSID a, REFCLSID b) {
    return a == b;
}

namespace Platform {

// Parses "{8856F961-340A-11D0-A96B-00C04FD705A2}" (braces required, either letter case).
std::optional<GUID> ParseGuid(std::string_view text);
// The registry form: braces, upper-case hexadecimal digits.
std::string GuidToString(const GUID& guid);

// The 16 bytes of a GUID as files and streams store it: the first three fields little-endian.
void GuidToBytes(const GUID& guid, BYTE (&bytes)[16]);
GUID GuidFromBytes(const BYTE* bytes);

// Compile-time GUID from its registry form, for the interface and class identifiers.
consteval GUID MakeGuid(const char (&text)[39]) {
    auto hex = [&](int first, int digits) {
        unsigned long long value = 0;
        for (int i = first; i < first + digits; ++i) {
            const char c = text[i];
            const int digit = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                     : throw "not a hexadecimal digit";
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    };
    if (text[0] != '{' || text[9] != '-' || text[14] != '-' || text[19] != '-' || text[24] != '-' ||
        text[37] != '}') {
        throw "not a GUID in registry form";
    }
    GUID guid{};
    guid.Data1 = static_cast<DWORD>(hex(1, 8));
    guid.Data2 = static_cast<WORD>(hex(10, 4));
    guid.Data3 = static_cast<WORD>(hex(15, 4));
    guid.Data4[0] = static_cast<BYTE>(hex(20, 2));
    guid.Data4[1] = static_cast<BYTE>(hex(22, 2));
    for (int i = 0; i < 6; ++i) {
        guid.Data4[2 + i] = static_cast<BYTE>(hex(25 + 2 * i, 2));
    }
    return guid;
}

} // namespace Platform
