// The name a download is offered under, as a table: what a page may suggest, and what the
// save dialog offers for it.
#include "browser/DownloadName.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using Platform::LongestDownloadName;
using Platform::SafeDownloadName;

// The two names are std::string rather than char pointers, since one row carries a zero byte
// inside the name and gives its length of 3.
struct NameCase {
    const char* name;
    std::string suggested;
    std::string offered;
    friend std::ostream& operator<<(std::ostream& out, const NameCase& c) { return out << c.name; }
};

class DownloadNames : public testing::TestWithParam<NameCase> {};

TEST_P(DownloadNames, AreOfferedSafe) {
    EXPECT_EQ(SafeDownloadName(GetParam().suggested), GetParam().offered);
}

// 300 bytes, more than LongestDownloadName, so both rows built on it have to be cut.
const std::string Long(300, 'a');

// Bytes that are not UTF-8 become one "_" each, so \xff\xfe gives two, while the two bytes
// \xc2\x9b are a single control character and give one. One literal is split because a hex escape
// swallows the hex digits after it, and b and c are such digits. Of ".tar.gz" the last part alone
// counts as the extension, and the stem gives way to it: LongestDownloadName - 3 letters and ".gz"
// fill the limit exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, DownloadNames,
    testing::Values(
        NameCase{"Plain", "report.csv", "report.csv"},
        NameCase{"SpacesInside", "my report 2.csv", "my report 2.csv"},
        NameCase{"NonAscii", "\xe6\x97\xa5\xe8\xae\xb0.txt", "\xe6\x97\xa5\xe8\xae\xb0.txt"},
        NameCase{"FolderParts", "../../.ssh/authorized_keys", "authorized_keys"},
        NameCase{"AbsolutePath", "/etc/passwd", "passwd"},
        NameCase{"OtherSystemsFolders", "..\\..\\start.bat", "start.bat"},
        NameCase{"EndsInASeparator", "folder/", "download"},
        NameCase{"Hidden", ".bashrc", "bashrc"},
        NameCase{"HiddenAfterAFolder", "x/.profile", "profile"},
        NameCase{"DotsAndSpacesFirst", " . .. x", "x"}, NameCase{"Dot", ".", "download"},
        NameCase{"DotDot", "..", "download"}, NameCase{"Empty", "", "download"},
        NameCase{"SpacesOnly", "   ", "download"}, NameCase{"TrailingSpaces", "a.txt  ", "a.txt"},
        NameCase{"ControlCharacters", "a\nb\tc\x1b[31m.txt", "a_b_c_[31m.txt"},
        NameCase{"DeleteAndC1",
                 "a\x7f"
                 "b\xc2\x9b"
                 "c",
                 "a_b_c"},
        NameCase{"NoUtf8", "a\xff\xfe.txt", "a__.txt"},
        NameCase{"NulInside", std::string("a\0b", 3), "a_b"},
        NameCase{"TooLongKeepsItsExtension", Long + ".tar.gz",
                 std::string(LongestDownloadName - 3, 'a') + ".gz"},
        NameCase{"TooLongWithoutExtension", Long, std::string(LongestDownloadName, 'a')},
        // 2-byte characters: the cut falls inside one, which goes whole.
        NameCase{"TooLongCutAtACharacter",
                 std::string("bb") +
                     [] {
                         std::string s;
                         for (int i = 0; i < 200; ++i) {
                             // Two bytes a turn: with "bb" in front the suggestion has 2 + 200 * 2
                             // = 402 bytes.
                             s += "\xc3\xa9";
                         }
                         return s;
                     }(),
                 std::string("bb") +
                     [] {
                         std::string s;
                         // 2 + 126 * 2 = 254 bytes; one byte more would be the first half of the
                         // next character.
                         for (int i = 0; i < 126; ++i) {
                             s += "\xc3\xa9";
                         }
                         return s;
                     }()}),
    [](const testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

} // namespace
