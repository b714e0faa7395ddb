// Code-page conversions over glibc iconv. iconv stops at the first unconvertible sequence, so
// each conversion resumes past it after writing the code page's replacement.
#include "kernel/CodePages.h"
#include "kernel/LastError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <strings.h>

namespace {

constexpr std::string_view Utf8Replacement = "\xEF\xBF\xBD";
constexpr std::string_view Utf16Replacement = "\xFD\xFF"; // U+FFFD, little-endian
constexpr std::string_view Utf16Question("?\0", 2);

UINT Resolve(UINT codePage) {
    return codePage == CP_ACP || codePage == CP_OEMCP ? GetACP() : codePage;
}

const char* IconvName(UINT codePage) {
    switch (codePage) {
    case 1252:
        return "CP1252";
    case 936:
        return "CP936"; // GBK with the euro sign at 0x80, as the system's page has it
    case CP_UTF8:
        return "UTF-8";
    default:
        return nullptr;
    }
}

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (valid()) {
            iconv_close(handle_);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return handle_; }

private:
    iconv_t handle_;
};

// Decides what stands in for an input sequence that can't be converted, and how many input
// bytes it covers. `at` points at the offending sequence, `left` bytes remain.
struct Substitute {
    std::string bytes;
    std::size_t skip;
    bool isDefault;
};
using Substitution = Substitute (*)(const char* at, std::size_t left, void* context);

// Empty when iconv lacks one of the two charsets, which a complete C library never does.
std::optional<std::string> Transcode(std::string_view input, const char* to, const char* from,
                                     Substitution substitute, void* context) {
    Converter converter(to, from);
    if (!converter.valid()) {
        return std::nullopt;
    }
    std::string output;
    output.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t written = 0;
    while (inLeft > 0) {
        char* out = output.data() + written;
        std::size_t outLeft = output.size() - written;
        const std::size_t result = iconv(converter.get(), &in, &inLeft, &out, &outLeft);
        written = output.size() - outLeft;
        if (result != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            output.resize(output.size() * 2);
            continue;
        }
        // EILSEQ or EINVAL (a sequence cut off by the end): replace it and go on behind it.
        const Substitute replacement = substitute(in, inLeft, context);
        if (output.size() - written < replacement.bytes.size()) {
            output.resize(output.size() * 2 + replacement.bytes.size());
        }
        std::memcpy(output.data() + written, replacement.bytes.data(), replacement.bytes.size());
        written += replacement.bytes.size();
        in += replacement.skip;
        inLeft -= replacement.skip;
        iconv(converter.get(), nullptr, nullptr, nullptr, nullptr);
    }
    output.resize(written);
    return output;
}

// Decoding into UTF-16LE: what a code page can't decode.
Substitute DecodeFailure(const char* at, std::size_t, void* context) {
    const UINT codePage = *static_cast<const UINT*>(context);
    if (codePage == 1252) {
        // 0x81, 0x8D, 0x8F, 0x90 and 0x9D are undefined in 1252; the system maps each to the
        // control character of the same value.
        const auto byte = static_cast<unsigned char>(*at);
        return {std::string{static_cast<char>(byte), '\0'}, 1, false};
    }
    if (codePage == CP_UTF8) {
        return {std::string(Utf16Replacement), 1, true};
    }
    return {std::string(Utf16Question), 1, true};
}

struct EncodeContext {
    std::string defaultChar;
    std::size_t unit; // bytes per input character unit: 2 for UTF-16LE, 1 for UTF-8
    UINT codePage;    // the target's
};

// glibc's 936 decoder drops 0xFF silently, where the system's decoder substitutes a character.
// 0xFF is neither a lead nor a trail byte in 936, so it always stands alone and can be replaced
// beforehand. Returns the input itself when there is nothing to replace.
std::string_view ReplaceLoneFF(std::string_view input, UINT codePage, std::string& storage) {
    if (codePage != 936 || input.find('\xFF') == std::string_view::npos) {
        return input;
    }
    storage.assign(input);
    std::replace(storage.begin(), storage.end(), '\xFF', '?');
    return storage;
}

// The length of the well-formed UTF-8 character at `at`, or 0 when the bytes there are not
// one: overlong forms, surrogates and code points past U+10FFFF are malformed.
std::size_t WellFormedUtf8Length(const unsigned char* at, std::size_t left) {
    const unsigned char lead = at[0];
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    if (length > left || at[1] < low || at[1] > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((at[i] & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

bool WellFormed(std::string_view text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        if (bytes[at] < 0x80) {
            ++at;
            continue;
        }
        const std::size_t length = WellFormedUtf8Length(bytes + at, text.size() - at);
        if (length == 0) {
            return false;
        }
        at += length;
    }
    return true;
}

// UTF-8 with every malformed byte replaced by U+FFFD. glibc's UTF-8 to UTF-8 conversion lets
// some malformed sequences through (code points past U+10FFFF), so this one is done here.
std::string RepairUtf8(std::string_view text) {
    std::string repaired;
    repaired.reserve(text.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t at = 0;
    while (at < text.size()) {
        if (bytes[at] < 0x80) {
            repaired.push_back(static_cast<char>(bytes[at++]));
            continue;
        }
        const std::size_t length = WellFormedUtf8Length(bytes + at, text.size() - at);
        if (length == 0) {
            repaired.append(Utf8Replacement);
            ++at;
        } else {
            repaired.append(text.substr(at, length));
            at += length;
        }
    }
    return repaired;
}

// Encoding: a character the target lacks, or an unpaired surrogate, becomes the default
// character; a surrogate pair or a well-formed UTF-8 sequence counts as one character, and
// each byte of a malformed UTF-8 sequence as one. 1252's five undefined code points go back
// to their bytes, as the system's decoder gave them.
Substitute EncodeFailure(const char* at, std::size_t left, void* context) {
    const auto& encode = *static_cast<const EncodeContext*>(context);
    std::size_t skip = encode.unit;
    char32_t character = 0;
    if (encode.unit == 2) {
        character = static_cast<unsigned char>(at[0]) | static_cast<unsigned char>(at[1]) << 8;
        const auto lead = static_cast<unsigned char>(at[1]);
        const auto trail = left >= 4 ? static_cast<unsigned char>(at[3]) : 0;
        if (lead >= 0xD8 && lead <= 0xDB && trail >= 0xDC && trail <= 0xDF) {
            skip = 4;
        }
    } else {
        const auto* bytes = reinterpret_cast<const unsigned char*>(at);
        const std::size_t length = WellFormedUtf8Length(bytes, left);
        skip = length == 0 ? 1 : length;
        character = length == 2 ? (bytes[0] & 0x1Fu) << 6 | (bytes[1] & 0x3Fu) : 0;
    }
    if (encode.codePage == 1252 && (character == 0x81 || character == 0x8D || character == 0x8F ||
                                    character == 0x90 || character == 0x9D)) {
        return {std::string(1, static_cast<char>(character)), skip, false};
    }
    if (encode.codePage == CP_UTF8) {
        return {std::string(Utf8Replacement), skip, true};
    }
    return {encode.defaultChar, skip, true};
}

struct CountingEncodeContext {
    EncodeContext encode;
    bool usedDefault = false;
};

Substitute CountingEncodeFailure(const char* at, std::size_t left, void* context) {
    auto& counting = *static_cast<CountingEncodeContext*>(context);
    Substitute result = EncodeFailure(at, left, &counting.encode);
    counting.usedDefault = counting.usedDefault || result.isDefault;
    return result;
}

bool CharsetIs(const char* charset, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        if (strcasecmp(charset, name) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

UINT WINAPI GetACP() {
    const char* charset = nl_langinfo(CODESET);
    if (charset == nullptr) {
        return CP_UTF8;
    }
    if (CharsetIs(charset, {"GBK", "GB2312", "GB18030", "CP936"})) {
        return 936;
    }
    if (CharsetIs(charset, {"ISO-8859-1", "ISO8859-1", "CP1252", "WINDOWS-1252"})) {
        return 1252;
    }
    return CP_UTF8;
}

int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR multiByte, int multiByteCount,
                               LPWSTR wideChar, int wideCharCount) {
    codePage = Resolve(codePage);
    if (IconvName(codePage) == nullptr || multiByte == nullptr || multiByteCount == 0 ||
        multiByteCount < -1 || wideCharCount < 0 || (wideCharCount > 0 && wideChar == nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    const std::size_t length = multiByteCount == -1 ? std::strlen(multiByte) + 1
                                                    : static_cast<std::size_t>(multiByteCount);
    std::string storage;
    const auto utf16 = Transcode(ReplaceLoneFF({multiByte, length}, codePage, storage), "UTF-16LE",
                                 IconvName(codePage), DecodeFailure, &codePage);
    if (!utf16) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::size_t units = utf16->size() / 2;
    if (wideCharCount == 0) {
        return static_cast<int>(units);
    }
    if (units > static_cast<std::size_t>(wideCharCount)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(wideChar, utf16->data(), units * 2);
    return static_cast<int>(units);
}

int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wideChar, int wideCharCount,
                               LPSTR multiByte, int multiByteCount, LPCSTR defaultChar,
                               LPBOOL usedDefaultChar) {
    codePage = Resolve(codePage);
    if (IconvName(codePage) == nullptr || wideChar == nullptr || wideCharCount == 0 ||
        wideCharCount < -1 || multiByteCount < 0 || (multiByteCount > 0 && multiByte == nullptr) ||
        (codePage == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags != 0) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    std::size_t units = 0;
    if (wideCharCount == -1) {
        while (wideChar[units] != 0) {
            ++units;
        }
        ++units;
    } else {
        units = static_cast<std::size_t>(wideCharCount);
    }
    CountingEncodeContext context{
        {defaultChar != nullptr ? std::string(defaultChar, 1) : "?", 2, codePage}};
    const auto narrow = Transcode({reinterpret_cast<const char*>(wideChar), units * 2},
                                  IconvName(codePage), "UTF-16LE", CountingEncodeFailure, &context);
    if (!narrow) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (usedDefaultChar != nullptr) {
        *usedDefaultChar = context.usedDefault ? TRUE : FALSE;
    }
    if (multiByteCount == 0) {
        return static_cast<int>(narrow->size());
    }
    if (narrow->size() > static_cast<std::size_t>(multiByteCount)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::memcpy(multiByte, narrow->data(), narrow->size());
    return static_cast<int>(narrow->size());
}

const char* RequireIconvName(UINT codePage) {
    const char* name = IconvName(codePage);
    if (name == nullptr) {
        throw std::invalid_argument("unsupported code page " + std::to_string(codePage));
    }
    return name;
}

namespace Platform {

bool IsSupportedCodePage(UINT codePage) {
    return IconvName(Resolve(codePage)) != nullptr;
}

std::string Utf8ToCodePage(std::string_view utf8, UINT codePage) {
    codePage = Resolve(codePage);
    if (codePage == CP_UTF8) {
        return RepairUtf8(utf8);
    }
    EncodeContext context{"?", 1, codePage};
    return Transcode(utf8, RequireIconvName(codePage), "UTF-8", EncodeFailure, &context).value();
}

bool IsWellFormedUtf8(std::string_view text) {
    return WellFormed(text);
}

std::u16string CodePageToWide(std::string_view narrow, UINT codePage) {
    codePage = Resolve(codePage);
    std::string storage;
    const std::string utf16 = Transcode(ReplaceLoneFF(narrow, codePage, storage), "UTF-16LE",
                                        RequireIconvName(codePage), DecodeFailure, &codePage)
                                  .value();
    std::u16string wide(utf16.size() / 2, u'\0');
    std::memcpy(wide.data(), utf16.data(), wide.size() * 2);
    return wide;
}

std::string WideToCodePage(std::u16string_view wide, UINT codePage) {
    codePage = Resolve(codePage);
    EncodeContext context{"?", 2, codePage};
    return Transcode({reinterpret_cast<const char*>(wide.data()), wide.size() * 2},
                     RequireIconvName(codePage), "UTF-16LE", EncodeFailure, &context)
        .value();
}

std::string CodePageToUtf8(std::string_view narrow, UINT codePage) {
    codePage = Resolve(codePage);
    if (codePage == CP_UTF8) {
        return RepairUtf8(narrow);
    }
    // The decoder's replacements are UTF-16, so the text takes the way through UTF-16.
    std::string storage;
    const std::string utf16 = Transcode(ReplaceLoneFF(narrow, codePage, storage), "UTF-16LE",
                                        RequireIconvName(codePage), DecodeFailure, &codePage)
                                  .value();
    EncodeContext context{"?", 2, CP_UTF8};
    return Transcode(utf16, "UTF-8", "UTF-16LE", EncodeFailure, &context).value();
}

} // namespace Platform
