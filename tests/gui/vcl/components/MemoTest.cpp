// The memo: keys, word wrap, its look, and its narrow text, byte for byte in each ANSI code
// page, from the table the rule itself is tested with (MemoTextCases.h).
#include "VclTestSupport.h"

#include "rules/MemoTextCases.h"
#include "TestText.h"

#include <cstring>

namespace MemoTextTable {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace of
// the case type. A failure then names the case instead of dumping the object's bytes.
void PrintTo(const MemoTextCase& c, std::ostream* out) {
    *out << c.name;
}

void PrintTo(const TypedCase& c, std::ostream* out) {
    *out << c.name;
}

} // namespace MemoTextTable

namespace ComponentTests {
namespace {

using MemoTextTable::MemoTextCase;
using MemoTextTable::TypedCase;

using Memo = VclTest;

// Every byte GetTextBuf copies, for a buffer of `size` bytes; the copy must end in a zero
// right after what the answer counts.
std::string TextBuf(TControl& control, int size) {
    // The eight extra '#' bytes give an overrun somewhere to land, and the first of them, at index
    // size, is checked below. The size must be at least 1: with 0 there is no room for the closing
    // zero that is expected here, so that call is tested directly in MemoText.
    std::vector<char> buffer(static_cast<std::size_t>(size) + 8, '#');
    const int copied = control.GetTextBuf(buffer.data(), size);
    EXPECT_GE(copied, 0);
    EXPECT_LT(copied, std::max(size, 1));
    EXPECT_EQ(buffer[static_cast<std::size_t>(copied)], '\0');
    EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '#') << "wrote past the buffer";
    return std::string(buffer.data(), static_cast<std::size_t>(copied));
}

std::vector<std::string> LinesOf(TMemo& memo) {
    std::vector<std::string> lines;
    for (int i = 0; i < memo.Lines->GetCount(); ++i) {
        lines.push_back(memo.Lines->GetStrings(i).str());
    }
    return lines;
}

TEST_F(Memo, EnterStartsALineTabMovesOnAndNeitherPressesTheButton) {
    TForm1* form = CreateMainForm();
    int clicks = 0;
    form->onButton = [&](TObject*) { ++clicks; };
    ASSERT_TRUE(ShowAndWait(*form));
    form->Memo1->SetText("ab");
    form->Memo1->SetFocus();
    ASSERT_EQ(form->GetActiveControl(), form->Memo1);
    // Enter has to break the line after "ab", and the C must land behind that break, for the text
    // to become "ab\r\nc".
    MoveCursorToEnd(*form->Memo1);

    SendKey(*form, Key::Return);
    SendKey(*form, Key::C);
    SendKey(*form, Key::Escape);
    EXPECT_EQ(form->Memo1->GetText(), "ab\r\nc");
    EXPECT_EQ(form->GetActiveControl(), form->Memo1);

    // This also moves the focus to the browser pane, which the second half of the test needs: the
    // next Enter and Esc go there.
    SendKey(*form, Key::Tab);
    EXPECT_EQ(form->Memo1->GetText(), "ab\r\nc") << "Tab is no character of the memo";
    EXPECT_EQ(form->GetActiveControl(), form->WebBrowser1);

    // Nor do Enter and Esc press the button from the pane: no press may even start.
    const ButtonPressWatch presses(*form->BitBtn1);
    SendKey(*form, Key::Return);
    SendKey(*form, Key::Escape);
    // The watch counts only from the pane's keys on, while clicks has counted since before the
    // form was shown and so covers the memo's keys too.
    EXPECT_EQ(presses.Count(), 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(IsDefaultButton(*form->BitBtn1));
}

TEST_F(Memo, AWrappedLineReadsBackWithOnlyItsOwnLineBreak) {
    TForm1* form = CreateMainForm();
    form->Memo1->Lines->Clear();
    // Ten words of 6 characters and thirty of 7, their spaces included, make 270 characters, so
    // GetTextLen must answer 272 with the one CR LF.
    std::string line;
    for (int i = 0; i < 40; ++i) {
        line += "word" + std::to_string(i) + " ";
    }
    form->Memo1->Lines->Add(line);
    ASSERT_TRUE(ShowAndWait(*form));
    // The text is read only once the wrapping is visible; before that, the checks below would
    // prove nothing about breaks that wrapping might add.
    ASSERT_TRUE(RunUntil([&] { return ShowsWrappedLines(*form->Memo1); }))
        << "the line is shown wrapped";
    EXPECT_EQ(form->Memo1->GetText(), line + "\r\n");
    EXPECT_EQ(form->Memo1->Lines->GetCount(), 1);
    EXPECT_EQ(form->Memo1->GetTextLen(), static_cast<int>(line.size()) + 2);
}

class MemoText : public VclTest, public testing::WithParamInterface<MemoTextCase> {};

TEST_P(MemoText, GivenTextReadsBackByteForByteWithItsLines) {
    const MemoTextCase& c = GetParam();
    // A case with code page 0 runs under whatever page GetACP answers.
    ANSI_CODE_PAGE_OR_SKIP(scope, c.codePage != 0 ? c.codePage : GetACP());
    TMemo* memo = CreateMainForm()->Memo1;
    memo->SetText(c.given);
    EXPECT_EQ(ShownText(*memo), c.shown);
    EXPECT_EQ(memo->GetText(), c.text);
    const int length = memo->GetTextLen();
    EXPECT_EQ(length, static_cast<int>(c.text.size()));
    // The buffer size counts the closing zero, so the whole text needs one byte more than
    // GetTextLen answers.
    EXPECT_EQ(TextBuf(*memo, length + 1), c.text);
    EXPECT_EQ(LinesOf(*memo), c.lines);
    // A short buffer gets what fits and its zero.
    EXPECT_EQ(TextBuf(*memo, 3), c.text.substr(0, 2));
    // A buffer of one byte has room for the zero alone.
    EXPECT_EQ(TextBuf(*memo, 1), "");
    char untouched = '#';
    // With size 0 not even the zero may be written, so the one byte behind the pointer must keep
    // its '#'.
    EXPECT_EQ(memo->GetTextBuf(&untouched, 0), 0);
    EXPECT_EQ(untouched, '#');

    // Adding the lines one by one makes the same text.
    memo->Lines->Clear();
    EXPECT_EQ(memo->Lines->GetCount(), 0);
    for (const std::string& line : c.lines) {
        memo->Lines->Add(line);
    }
    EXPECT_EQ(LinesOf(*memo), c.lines);
    // The two reads are compared with each other and not with the case's text, because Add ends
    // the last line with CR LF too, which the given text may lack.
    EXPECT_EQ(memo->Lines->GetText(), memo->GetText()) << "each line and its CR LF";
}

INSTANTIATE_TEST_SUITE_P(Texts, MemoText, testing::ValuesIn(MemoTextTable::Cases()),
                         [](const testing::TestParamInfo<MemoTextCase>& info) {
                             // GoogleTest takes only letters, digits and underscores in these
                             // names, and each may occur once in the suite.
                             return info.param.name;
                         });

class MemoTyped : public VclTest, public testing::WithParamInterface<TypedCase> {};

TEST_P(MemoTyped, WhatTheUserTypedReadsInTheAnsiCodePage) {
    const TypedCase& c = GetParam();
    ANSI_CODE_PAGE_OR_SKIP(scope, c.codePage != 0 ? c.codePage : GetACP());
    TMemo* memo = CreateMainForm()->Memo1;
    TypeText(*memo, c.typed);
    EXPECT_EQ(memo->GetText(), c.text);
    EXPECT_EQ(TextBuf(*memo, memo->GetTextLen() + 1), c.text);
    EXPECT_EQ(memo->Lines->GetCount(), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Texts, MemoTyped, testing::ValuesIn(MemoTextTable::TypedCases()),
                         [](const testing::TestParamInfo<TypedCase>& info) {
                             return info.param.name;
                         });

TEST_F(Memo, TextBufAfterAChangeReadsTheNewText) {
    TMemo* memo = CreateMainForm()->Memo1;
    memo->SetText("first");
    // Asking for the length prepares a converted text for the next GetTextBuf. The Add that
    // follows must make that copy invalid, or the read would still give "first".
    ASSERT_EQ(memo->GetTextLen(), 5);
    memo->Lines->Add("more");
    // Add starts no new line of its own: "first" has no line break at its end, so "more" joins it
    // and the break comes after both.
    EXPECT_EQ(TextBuf(*memo, 64), "firstmore\r\n") << "what GetTextLen converted is stale";
    memo->SetText("x");
    ASSERT_EQ(memo->GetTextLen(), 1);
    EXPECT_EQ(TextBuf(*memo, 64), "x");
    EXPECT_EQ(TextBuf(*memo, 64), "x") << "the text is read again once the prepared one is used";
    // The lines follow the text the user changes, too.
    TypeText(*memo, "a\nb");
    EXPECT_EQ(memo->Lines->GetCount(), 2);
    EXPECT_EQ(memo->Lines->GetStrings(1), "b");
}

// The memo has no length limit, however its text comes: lines the program adds, characters
// the user types and text the user pastes, past the 30,000 characters to which a system edit
// control keeps its text until it is told otherwise. Each case fills the memo with 400 lines
// of 99 characters, 40,400 bytes with their line breaks; those that type or paste set the
// first 399 lines as a whole, which no limit holds back, and add the last line their way,
// without its line break (40,398 bytes).
struct FillCase {
    const char* name;
    // Answers false when the text could not be entered this way, which ends the test before
    // anything is measured.
    std::function<bool(TMemo&, const std::vector<std::string>&)> fill;
    bool lastLineBreak;
};

void PrintTo(const FillCase& c, std::ostream* out) {
    *out << c.name;
}

// The last line gets its "\n" as well, so 399 joined lines leave an empty 400th one for the typed
// or pasted line.
std::string JoinedLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) {
        joined += line + "\n";
    }
    return joined;
}

class MemoLimit : public VclTest, public testing::WithParamInterface<FillCase> {};

TEST_P(MemoLimit, FourHundredLinesOfNinetyNineCharactersAllStay) {
    TMemo* memo = CreateMainForm()->Memo1;
    std::vector<std::string> lines;
    for (int i = 0; i < 400; ++i) {
        std::string line;
        for (int j = 0; j < 99; ++j) {
            line.push_back(static_cast<char>('a' + (i + j) % 26));
        }
        lines.push_back(line);
    }
    ASSERT_TRUE(GetParam().fill(*memo, lines));
    const int expected = 400 * (99 + 2) - (GetParam().lastLineBreak ? 0 : 2);
    // Waiting for "at least" ends the wait on too much text as well; the exact comparison after it
    // then reports the surplus.
    EXPECT_TRUE(RunUntil([&] { return memo->GetTextLen() >= expected; }, 5s))
        << memo->GetTextLen() << " bytes";
    EXPECT_EQ(memo->GetTextLen(), expected);
    // Stops here on a wrong count, so that index 399 below is read only when it exists.
    ASSERT_EQ(memo->Lines->GetCount(), 400);
    EXPECT_EQ(memo->Lines->GetStrings(399), lines.back());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, MemoLimit,
    testing::Values(
        FillCase{"LinesAdded",
                 [](TMemo& memo, const std::vector<std::string>& lines) {
                     // Add appends to what the memo already holds, so it has to be empty for the
                     // count to come out at 400.
                     memo.Lines->Clear();
                     for (const std::string& line : lines) {
                         memo.Lines->Add(line);
                     }
                     return true;
                 },
                 true},
        FillCase{"Typed",
                 [](TMemo& memo, const std::vector<std::string>& lines) {
                     TypeText(memo, JoinedLines({lines.begin(), lines.end() - 1}));
                     // The caret must stand on the empty last line, or the last line would be put
                     // into the text before it.
                     MoveCursorToEnd(memo);
                     TypeCharacters(memo, lines.back());
                     return true;
                 },
                 false},
        FillCase{"Pasted",
                 [](TMemo& memo, const std::vector<std::string>& lines) {
                     TypeText(memo, JoinedLines({lines.begin(), lines.end() - 1}));
                     MoveCursorToEnd(memo);
                     return PasteText(memo, lines.back());
                 },
                 false}),
    [](const testing::TestParamInfo<FillCase>& info) { return info.param.name; });

TEST_F(Memo, TenMegabytesGoThroughTextLenAndTextBuf) {
    ANSI_CODE_PAGE_OR_SKIP(scope, 1252);
    TMemo* memo = CreateMainForm()->Memo1;
    std::string text;
    // The euro sign is three bytes in UTF-8 and the single byte 0x80 in code page 1252. With its
    // break a line goes from 49 bytes to 48, since "\n" becomes CR LF: 204,082 lines turn
    // 10,000,018 bytes into 9,795,936.
    const std::string line = "<p>0123456789 abcdefghijklmnopqrstuvwxyz \xE2\x82\xAC</p>";
    while (text.size() < 10'000'000) {
        text += line + "\n";
    }
    TypeText(*memo, text);
    std::string expected;
    const std::string narrowLine = "<p>0123456789 abcdefghijklmnopqrstuvwxyz \x80</p>";
    for (std::size_t start = 0; start < text.size();) {
        // The text ends in "\n", so a break is found on each pass and start finally lands on
        // text.size().
        const std::size_t end = text.find('\n', start);
        expected += narrowLine + "\r\n";
        start = end + 1;
    }
    const int length = memo->GetTextLen();
    ASSERT_EQ(length, static_cast<int>(expected.size()));
    std::string copied(static_cast<std::size_t>(length) + 1, '\0');
    EXPECT_EQ(memo->GetTextBuf(copied.data(), length + 1), length);
    // Drops the closing zero, which the expected text doesn't have.
    copied.resize(static_cast<std::size_t>(length));
    // A plain comparison keeps a failure from printing both texts of nearly ten megabytes.
    EXPECT_TRUE(copied == expected);
}

TEST_F(Memo, WrapsWordsWithoutBarsSunkenAndHidesItsSelectionUnfocused) {
    TMemo* memo = CreateMainForm()->Memo1;
    const MemoLook look = LookOf(*memo);
    EXPECT_TRUE(look.wordWrap);
    EXPECT_FALSE(look.horizontalBar);
    EXPECT_FALSE(look.verticalBar);
    EXPECT_TRUE(look.sunkenBorder);
    EXPECT_TRUE(look.selectionHiddenUnfocused);
}

TEST_F(Memo, ScrollBarsShowOnlyWhereAskedAndAcrossOnlyWithoutWordWrap) {
    TMemo* memo = CreateMainForm()->Memo1;
    memo->SetScrollBars(ssBoth);
    MemoLook look = LookOf(*memo);
    EXPECT_TRUE(look.wordWrap);
    EXPECT_FALSE(look.horizontalBar) << "wrapped lines never need a bar across";
    EXPECT_TRUE(look.verticalBar);
    // The bars are still set to ssBoth from above; turning the wrapping off must be enough to
    // bring out the one across.
    memo->SetWordWrap(false);
    // LookOf gives a snapshot, so it is taken again after each change.
    look = LookOf(*memo);
    EXPECT_FALSE(look.wordWrap);
    EXPECT_TRUE(look.horizontalBar);
    EXPECT_TRUE(look.verticalBar);
    memo->SetScrollBars(ssNone);
    look = LookOf(*memo);
    EXPECT_FALSE(look.horizontalBar);
    EXPECT_FALSE(look.verticalBar);
}

} // namespace
} // namespace ComponentTests
