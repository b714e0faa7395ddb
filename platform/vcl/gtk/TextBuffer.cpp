// Conversions between the toolkit's text and the components' narrow text.
#include "vcl/gtk/TextBuffer.h"
#include "kernel/CodePages.h"

#include <algorithm>

namespace Platform {

std::string BufferToNarrow(std::string_view utf8) {
    // Large texts pass through here on every click, so plain runs are copied whole, and the
    // result is sized once: each LF or CR grows by at most one byte.
    const std::size_t breaks = static_cast<std::size_t>(std::count(utf8.begin(), utf8.end(), '\n') +
                                                        std::count(utf8.begin(), utf8.end(), '\r'));
    std::string text;
    text.reserve(utf8.size() + breaks);
    const char* at = utf8.data();
    const char* const end = at + utf8.size();
    while (at < end) {
        const char* run = at;
        while (at < end && *at != '\r' && *at != '\n' && *at != '\xE2') {
            ++at;
        }
        text.append(run, at);
        if (at == end) {
            break;
        }
        if (*at == '\r') {
            text += "\r\n";
            at += at + 1 < end && at[1] == '\n' ? 2 : 1;
        } else if (*at == '\n') {
            text += "\r\n";
            ++at;
        } else if (end - at >= 3 && at[1] == '\x80' && at[2] == '\xA9') {
            text += "\r\n"; // U+2029, the paragraph separator
            at += 3;
        } else {
            text += *at++;
        }
    }
    if (GetACP() == CP_UTF8 && IsWellFormedUtf8(text)) {
        return text;
    }
    return Utf8ToCodePage(text, CP_ACP);
}

std::string NarrowToBuffer(std::string_view narrow) {
    const std::string utf8 = CodePageToUtf8(narrow, CP_ACP);
    std::string text;
    text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            continue; // the LF that follows is the buffer's line break
        }
        text += utf8[i];
    }
    return text;
}

std::string PastedText(std::string_view bytes) {
    std::string text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        if (c != '\0') {
            text += c;
        }
    }
    return IsWellFormedUtf8(text) ? text : Utf8ToCodePage(text, CP_UTF8);
}

std::string CaptionToMnemonic(std::string_view utf8) {
    std::string label;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '&') {
            if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
                label += '&';
                ++i;
            } else if (i + 1 < utf8.size()) {
                label += '_';
            }
        } else if (c == '_') {
            label += "__";
        } else {
            label += c;
        }
    }
    return label;
}

} // namespace Platform
