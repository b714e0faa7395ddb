// Making a suggested download name safe to offer.
#include "browser/DownloadName.h"
#include "browser/LineText.h"

namespace Platform {

namespace {

// Whether the character at `at` (of `length` bytes) is a control character: C0, DEL or C1.
bool IsControl(std::string_view text, std::size_t at, std::size_t length) {
    const auto lead = static_cast<unsigned char>(text[at]);
    return (length == 1 && (lead < 0x20 || lead == 0x7F)) ||
           (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0);
}

// Where the character that holds byte `at` starts, in valid UTF-8.
std::size_t CharacterStart(std::string_view text, std::size_t at) {
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
        --at;
    }
    return at;
}

// The longest extension kept whole when a name is cut, its dot included.
constexpr std::size_t LongestKeptExtension = 16;

} // namespace

std::string SafeDownloadName(std::string_view suggested) {
    const std::size_t separator = suggested.find_last_of("/\\");
    if (separator != std::string_view::npos) {
        suggested.remove_prefix(separator + 1);
    }
    std::string name;
    name.reserve(suggested.size());
    for (std::size_t at = 0; at < suggested.size();) {
        const std::size_t length = Utf8CharacterLength(suggested, at);
        if (length == 0 || IsControl(suggested, at, length)) {
            name += '_';
            at += length == 0 ? 1 : length;
        } else {
            name.append(suggested.substr(at, length));
            at += length;
        }
    }
    name.erase(0, name.find_first_not_of(" ."));
    name.erase(name.find_last_not_of(' ') + 1);
    if (name.size() > LongestDownloadName) {
        const std::size_t dot = name.rfind('.');
        const std::size_t kept =
            dot != std::string::npos && name.size() - dot <= LongestKeptExtension
                ? name.size() - dot
                : 0;
        const std::size_t cut = CharacterStart(name, LongestDownloadName - kept);
        name = name.substr(0, cut) + name.substr(name.size() - kept);
        // What the cut leaves at the stem's end may be a space.
        name.erase(name.find_last_not_of(' ') + 1);
    }
    return name.empty() ? std::string(FallbackDownloadName) : name;
}

} // namespace Platform
