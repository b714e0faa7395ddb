// The text is made of words picked by a fixed pseudo-random sequence, so every run and both
// engines see the same page.
#include "Pages.h"
#include "Results.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <sstream>

namespace Bench {

namespace {

constexpr std::array<const char*, 24> Words{
    "memo",   "button", "browser", "window", "stream", "block",  "engine", "page",
    "clock",  "switch", "text",    "line",   "paint",  "layout", "parse",  "load",
    "script", "form",   "input",   "value",  "timer",  "frame",  "byte",   "document"};

class WordSequence {
public:
    const char* Next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return Words[(state_ >> 33) % Words.size()];
    }

private:
    std::uint64_t state_ = 42;
};

// A line of about 90 characters of words.
void AppendLine(std::string& page, WordSequence& words) {
    std::size_t length = 0;
    while (length < 90) {
        const char* word = words.Next();
        if (length != 0) {
            page += ' ';
            ++length;
        }
        page += word;
        length += std::char_traits<char>::length(word);
    }
    page += "\r\n";
}

} // namespace

std::string GeneratedPage(std::size_t bytes) {
    const std::string head = "<!DOCTYPE html>\r\n<html>\r\n<head><title>Generated page of " +
                             std::to_string(bytes) + " bytes</title></head>\r\n<body>\r\n";
    const std::string tail = "</body>\r\n</html>\r\n";
    std::string page = head;
    page.reserve(bytes + 4096);
    WordSequence words;
    // Each block stays well under this many bytes, so the page never overshoots its size.
    constexpr std::size_t BlockBound = 8192;
    unsigned block = 0;
    while (page.size() + BlockBound + tail.size() < bytes) {
        if (block % 8 == 0) {
            page += "<h2>Section " + std::to_string(block / 8 + 1) + "</h2>\r\n";
        }
        ++block;
        for (int paragraph = 0; paragraph < 4; ++paragraph) {
            page += "<p>";
            for (int line = 0; line < 4; ++line) {
                AppendLine(page, words);
            }
            page += "</p>\r\n";
        }
    }
    // The last lines fill the page up to its exact size.
    page += "<p>";
    const std::size_t fill = bytes - page.size() - tail.size() - std::string("</p>\r\n").size();
    for (std::size_t i = 0; i < fill; ++i) {
        page += (i % 92 == 90 && i + 1 < fill) ? '\r' : (i % 92 == 91) ? '\n' : 'x';
    }
    page += "</p>\r\n" + tail;
    if (page.size() != bytes) {
        Fail("the generated page came out " + std::to_string(page.size()) + " bytes");
    }
    return page;
}

std::string PastedText(const std::string& kind) {
    if (kind == "minified") {
        // Short names, dense punctuation and a space only after a keyword, as minifiers leave
        // code.
        static constexpr std::array<const char*, 12> Pieces{
            "function(t,n){return t.length>n?t.slice(0,n):t}", "var e=",
            "new Map;", "if(t&&n)", "for(var r=0;r<t.length;++r)", "{n[r]=t[r]*2+1}",
            "typeof t==\"string\"?", "e.push(", "Math.max(t,n)", ")}",
            "return void 0;", "this.x=this.y=0;"};
        std::string text;
        WordSequence words;
        std::uint64_t state = 7;
        while (text.size() < 280'000) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            text += Pieces[(state >> 33) % Pieces.size()];
            if ((state >> 40) % 5 == 0) {
                text += words.Next();
            }
        }
        return text + "\n";
    }
    if (kind == "nested") {
        std::string text;
        for (int i = 0; i < 10'000; ++i) {
            text += "<div>";
        }
        text += "x";
        for (int i = 0; i < 10'000; ++i) {
            text += "</div>";
        }
        return text + "\n";
    }
    if (kind == "unbroken") {
        std::string text;
        for (int i = 0; i < 300'000; ++i) {
            text += static_cast<char>('a' + i % 26);
        }
        return text + "\n";
    }
    const std::size_t bytes = kind == "10mb" ? 10u << 20 : 1u << 20;
    std::string text;
    for (const char c : GeneratedPage(bytes)) {
        if (c != '\r') {
            text += c;
        }
    }
    return text;
}

std::string FoldedAt80(const std::string& text) {
    std::string folded;
    folded.reserve(text.size() + text.size() / 80 + 1);
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\n') {
            column = 0;
        } else if (column == 80) {
            folded += '\n';
            column = 0;
        }
        if (c != '\n') {
            ++column;
        }
        folded += c;
    }
    return folded;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Fail("can't read " + path);
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
    if (!file.flush()) {
        Fail("can't write " + path);
    }
}

} // namespace Bench
