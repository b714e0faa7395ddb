// The string lists' text and lookups, and the split into lines.
#include "vcl/components/Strings.h"
#include "vcl/components/ComponentErrors.h"

#include <string>

// Text conversion and search for string lists, written against the virtual Add, Clear, GetCount
// and GetStrings, so a subclass that supplies the storage gets them unchanged. SetText empties the
// list and adds what SplitLines finds; GetText joins the lines again, ending each with CR LF
// whichever break the source used.
AnsiString TStrings::GetText() const {
    std::string text;
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        text += GetStrings(i).str();
        text += "\r\n";
    }
    return AnsiString(std::move(text));
}

void TStrings::SetText(const AnsiString& text) {
    Clear();
    for (const AnsiString& line : Platform::SplitLines(text.str())) {
        Add(line);
    }
}

int TStrings::IndexOf(const AnsiString& S) const {
    const int count = GetCount();
    for (int i = 0; i < count; ++i) {
        if (Platform::SameText(GetStrings(i).str(), S.str())) {
            return i;
        }
    }
    return -1;
}

void TStrings::Error(const char* message, int index) const {
    throw EStringListError(AnsiString(message) + " (" + AnsiString(std::to_string(index)) + ")");
}

int TStringList::Add(const AnsiString& S) {
    items_.push_back(S);
    return GetCount() - 1;
}

AnsiString TStringList::GetStrings(int Index) const {
    if (Index < 0 || Index >= GetCount()) {
        // Error throws, so the cast below only sees an index from 0 to GetCount() - 1.
        Error("List index out of bounds", Index);
    }
    return items_[static_cast<std::size_t>(Index)];
}

namespace Platform {

std::vector<AnsiString> SplitLines(std::string_view text) {
    std::vector<AnsiString> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '\r' || text[i] == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF counts as one break: "a\r\nb" gives "a" and "b", while "a\n\rb" gives an empty
            // line between them.
            i += text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    // After a final break start equals the size, so text from GetText doesn't gain an empty line
    // here.
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

} // namespace Platform
