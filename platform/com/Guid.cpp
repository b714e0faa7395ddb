// Text and byte forms of GUIDs.
#include "com/Guid.h"

#include <cstdio>

namespace Platform {

std::optional<GUID> ParseGuid(std::string_view text) {
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') {
        return std::nullopt;
    }
    // Group lengths between the dashes: 8-4-4-4-12.
    constexpr int dashes[] = {9, 14, 19, 24};
    for (int at : dashes) {
        if (text[at] != '-') {
            return std::nullopt;
        }
    }
    auto hex = [&](std::size_t first, std::size_t digits) -> std::optional<unsigned long long> {
        unsigned long long value = 0;
        for (std::size_t i = first; i < first + digits; ++i) {
            const char c = text[i];
            int digit = 0;
            if (c >= '0' && c <= '9') {
                digit = c - '0';
            } else if (c >= 'A' && c <= 'F') {
                digit = c - 'A' + 10;
            } else if (c >= 'a' && c <= 'f') {
                digit = c - 'a' + 10;
            } else {
                return std::nullopt;
            }
            value = value * 16 + static_cast<unsigned>(digit);
        }
        return value;
    };
    GUID guid{};
    const auto data1 = hex(1, 8);
    const auto data2 = hex(10, 4);
    const auto data3 = hex(15, 4);
    const auto data4a = hex(20, 2);
    const auto data4b = hex(22, 2);
    if (!data1 || !data2 || !data3 || !data4a || !data4b) {
        return std::nullopt;
    }
    guid.Data1 = static_cast<DWORD>(*data1);
    guid.Data2 = static_cast<WORD>(*data2);
    guid.Data3 = static_cast<WORD>(*data3);
    guid.Data4[0] = static_cast<BYTE>(*data4a);
    guid.Data4[1] = static_cast<BYTE>(*data4b);
    for (std::size_t i = 0; i < 6; ++i) {
        const auto byte = hex(25 + 2 * i, 2);
        if (!byte) {
            return std::nullopt;
        }
        guid.Data4[2 + i] = static_cast<BYTE>(*byte);
    }
    return guid;
}

std::string GuidToString(const GUID& guid) {
    char text[39];
    std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, guid.Data4[0],
                  guid.Data4[1], guid.Data4[2], guid.Data4[3], guid.Data4[4], guid.Data4[5],
                  guid.Data4[6], guid.Data4[7]);
    return text;
}

void GuidToBytes(const GUID& guid, BYTE (&bytes)[16]) {
    for (int i = 0; i < 4; ++i) {
        bytes[i] = static_cast<BYTE>(guid.Data1 >> (8 * i));
    }
    for (int i = 0; i < 2; ++i) {
        bytes[4 + i] = static_cast<BYTE>(guid.Data2 >> (8 * i));
        bytes[6 + i] = static_cast<BYTE>(guid.Data3 >> (8 * i));
    }
    for (int i = 0; i < 8; ++i) {
        bytes[8 + i] = guid.Data4[i];
    }
}

GUID GuidFromBytes(const BYTE* bytes) {
    GUID guid{};
    for (int i = 0; i < 4; ++i) {
        guid.Data1 |= static_cast<DWORD>(bytes[i]) << (8 * i);
    }
    guid.Data2 = static_cast<WORD>(bytes[4] | bytes[5] << 8);
    guid.Data3 = static_cast<WORD>(bytes[6] | bytes[7] << 8);
    for (int i = 0; i < 8; ++i) {
        guid.Data4[i] = bytes[8 + i];
    }
    return guid;
}

} // namespace Platform
