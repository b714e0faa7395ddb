// An edit's text and its lines.
#include "vcl/rules/MemoText.h"
#include "vcl/components/Component.h"
#include "vcl/components/Strings.h"

namespace Platform {

// Normalises an edit's text in a single pass, while splitting it into lines is left to SplitLines.
std::string MemoTextOf(std::string_view text) {
    std::string adjusted;
    adjusted.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\0') {
            continue;
        }
        if (c == '\r' || c == '\n') {
            adjusted += "\r\n";
            // The LF of a CR LF pair is skipped here, or the pair would give two breaks. CR LF LF
            // gives two, and so does LF CR.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            adjusted += c;
        }
    }
    return adjusted;
}

std::vector<AnsiString> MemoLinesOf(std::string_view text) {
    return SplitLines(text);
}

} // namespace Platform
