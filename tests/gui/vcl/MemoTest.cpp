// The memo: keys, word wrap, and its narrow text, byte for byte in each ANSI code page.
#include "VclTestSupport.h"

#include "glibptr/GLibPtr.h"
#include "vcl/gtk/GtkControl.h"

#include <clocale>
#include <cstring>

namespace GuiTests {
namespace {

using Memo = VclTest;

std::string BufferText(TMemo& memo) {
    Glib::RefPtr<Gtk::TextBuffer> buffer = Platform::GtkTextViewOf(memo).get_buffer();
    return buffer->get_text(buffer->begin(), buffer->end(), true).raw();
}

// Every byte GetTextBuf copies, for a buffer of `size` bytes; the copy must end in a zero
// right after what the answer counts.
std::string TextBuf(TControl& control, int size) {
    std::vector<char> buffer(static_cast<std::size_t>(size) + 8, '#');
    const int copied = control.GetTextBuf(buffer.data(), size);
    EXPECT_GE(copied, 0);
    EXPECT_LT(copied, std::max(size, 1));
    EXPECT_EQ(buffer[static_cast<std::size_t>(copied)], '\0');
    EXPECT_EQ(buffer[static_cast<std::size_t>(size)], '#') << "wrote past the buffer";
    return std::string(buffer.data(), static_cast<std::size_t>(copied));
}

TEST_F(Memo, EnterStartsALineTabMovesOnAndNeitherPressesTheButton) {
    TForm1* form = CreateMainForm();
    int clicks = 0;
    form->onButton = [&](TObject*) { ++clicks; };
    ShowAndWait(*form);
    Gtk::Window& window = Platform::GtkWindowOf(*form);
    form->Memo1->SetText("ab");
    form->Memo1->SetFocus();
    ASSERT_EQ(form->GetActiveControl(), form->Memo1);
    Glib::RefPtr<Gtk::TextBuffer> buffer = Platform::GtkTextViewOf(*form->Memo1).get_buffer();
    buffer->place_cursor(buffer->end());

    SendKey(window, GDK_KEY_Return);
    SendKey(window, GDK_KEY_c);
    SendKey(window, GDK_KEY_Escape);
    EXPECT_EQ(form->Memo1->GetText(), "ab\r\nc");
    EXPECT_EQ(form->GetActiveControl(), form->Memo1);

    SendKey(window, GDK_KEY_Tab);
    EXPECT_EQ(form->Memo1->GetText(), "ab\r\nc") << "Tab is no character of the memo";
    EXPECT_EQ(form->GetActiveControl(), form->WebBrowser1);

    // Nor do Enter and Esc press the button from the pane. A key that presses a button starts
    // the button's activation at once and clicks it a moment later, so no activation may start.
    int activations = 0;
    sigc::connection watch =
        Platform::GtkButtonOf(*form->BitBtn1).signal_activate().connect([&] { ++activations; });
    SendKey(window, GDK_KEY_Return);
    SendKey(window, GDK_KEY_Escape);
    watch.disconnect();
    EXPECT_EQ(activations, 0);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Platform::GtkButtonOf(*form->BitBtn1).has_default());
}

TEST_F(Memo, AWrappedLineReadsBackWithOnlyItsOwnLineBreak) {
    TForm1* form = CreateMainForm();
    form->Memo1->Lines->Clear();
    std::string line;
    for (int i = 0; i < 40; ++i) {
        line += "word" + std::to_string(i) + " ";
    }
    form->Memo1->Lines->Add(line);
    ShowAndWait(*form);

    Gtk::TextView& view = Platform::GtkTextViewOf(*form->Memo1);
    ASSERT_TRUE(RunUntil([&] {
        Gtk::TextIter start = view.get_buffer()->begin();
        Gdk::Rectangle first;
        Gdk::Rectangle last;
        view.get_iter_location(start, first);
        view.get_iter_location(view.get_buffer()->get_iter_at_offset(line.size() - 1), last);
        return last.get_y() > first.get_y();
    })) << "the line is shown wrapped";
    EXPECT_EQ(form->Memo1->GetText(), line + "\r\n");
    EXPECT_EQ(form->Memo1->Lines->GetCount(), 1);
    EXPECT_EQ(form->Memo1->GetTextLen(), static_cast<int>(line.size()) + 2);
}

struct CodePageCase {
    const char* name;
    const char* locale;
    UINT codePage;
    std::vector<std::string> lines; // narrow, as the program adds them
    std::string buffer;             // what the toolkit holds, UTF-8
    std::string text;               // what reads back, narrow
};

void PrintTo(const CodePageCase& c, std::ostream* out) {
    *out << c.name;
}

class MemoCodePage : public VclTest, public testing::WithParamInterface<CodePageCase> {
protected:
    void SetUp() override {
        VclTest::SetUp();
        ASSERT_NE(std::setlocale(LC_ALL, GetParam().locale), nullptr) << GetParam().locale;
        ASSERT_EQ(GetACP(), GetParam().codePage);
    }
    void TearDown() override {
        std::setlocale(LC_ALL, "C");
        VclTest::TearDown();
    }
};

TEST_P(MemoCodePage, LinesAddAndTextBufAreByteExact) {
    const CodePageCase& c = GetParam();
    TMemo* memo = CreateMainForm()->Memo1;
    memo->Lines->Clear();
    for (const std::string& line : c.lines) {
        memo->Lines->Add(line);
    }
    EXPECT_EQ(BufferText(*memo), c.buffer);
    const int length = memo->GetTextLen();
    EXPECT_EQ(length, static_cast<int>(c.text.size()));
    EXPECT_EQ(TextBuf(*memo, length + 1), c.text);
    EXPECT_EQ(memo->GetText(), c.text);
    EXPECT_EQ(memo->Lines->GetCount(), static_cast<int>(c.lines.size()));
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
        EXPECT_EQ(memo->Lines->GetStrings(static_cast<int>(i)), c.lines[i]);
    }
    // A short buffer gets what fits and its zero.
    EXPECT_EQ(TextBuf(*memo, 3), c.text.substr(0, 2));
    EXPECT_EQ(TextBuf(*memo, 1), "");
    char untouched = '#';
    EXPECT_EQ(memo->GetTextBuf(&untouched, 0), 0);
    EXPECT_EQ(untouched, '#');

    // Setting the text is the way back.
    memo->SetText(c.text);
    EXPECT_EQ(BufferText(*memo), c.buffer);
}

INSTANTIATE_TEST_SUITE_P(AnsiCodePages, MemoCodePage,
                         testing::Values(CodePageCase{"Windows1252",
                                                      "en_US.ISO-8859-1",
                                                      1252,
                                                      {"caf\xE9", "<p>\x80</p>"},
                                                      "caf\xC3\xA9\n<p>\xE2\x82\xAC</p>\n",
                                                      "caf\xE9\r\n<p>\x80</p>\r\n"},
                                         CodePageCase{"GBK",
                                                      "zh_CN.GBK",
                                                      936,
                                                      {"\xB9\xD8 \xBF\xAA", ""},
                                                      "\xE5\x85\xB3 \xE5\xBC\x80\n\n",
                                                      "\xB9\xD8 \xBF\xAA\r\n\r\n"},
                                         CodePageCase{"Utf8",
                                                      "en_US.UTF-8",
                                                      65001,
                                                      {"\xE5\x85\xB3", "x"},
                                                      "\xE5\x85\xB3\nx\n",
                                                      "\xE5\x85\xB3\r\nx\r\n"}),
                         [](const testing::TestParamInfo<CodePageCase>& info) {
                             return info.param.name;
                         });

TEST_F(Memo, TextTheCodePageLacksReadsAsQuestionMarks) {
    ASSERT_NE(std::setlocale(LC_ALL, "en_US.ISO-8859-1"), nullptr);
    TMemo* memo = CreateMainForm()->Memo1;
    Platform::GtkTextViewOf(*memo).get_buffer()->set_text("\xE5\x85\xB3\xE5\xBC\x80 \xC3\xA9");
    EXPECT_EQ(memo->GetText(), "?? \xE9");
    std::setlocale(LC_ALL, "C");
}

struct LineBreakCase {
    const char* buffer;
    const char* text;
    int lines; // as Lines counts them
};

void PrintTo(const LineBreakCase& c, std::ostream* out) {
    *out << testing::PrintToString(std::string(c.buffer));
}

class MemoLineBreaks : public VclTest, public testing::WithParamInterface<LineBreakCase> {};

TEST_P(MemoLineBreaks, EveryLineBreakOfTheBufferReadsAsOneCrLf) {
    TMemo* memo = CreateMainForm()->Memo1;
    Platform::GtkTextViewOf(*memo).get_buffer()->set_text(GetParam().buffer);
    EXPECT_EQ(memo->GetText(), GetParam().text);
    const int length = memo->GetTextLen();
    EXPECT_EQ(TextBuf(*memo, length + 1), GetParam().text);
    EXPECT_EQ(memo->Lines->GetCount(), GetParam().lines);
    TStringList split;
    split.SetText(GetParam().text);
    EXPECT_EQ(memo->Lines->GetText(), split.GetText()) << "each line and its CR LF";
}

INSTANTIATE_TEST_SUITE_P(Breaks, MemoLineBreaks,
                         testing::Values(LineBreakCase{"a\nb", "a\r\nb", 2},
                                         LineBreakCase{"a\r\nb\r\n", "a\r\nb\r\n", 2},
                                         LineBreakCase{"a\rb", "a\r\nb", 2},
                                         LineBreakCase{"a\r\n\nb", "a\r\n\r\nb", 3},
                                         LineBreakCase{"a\xE2\x80\xA9z", "a\r\nz", 2},
                                         LineBreakCase{"\n", "\r\n", 1}, LineBreakCase{"", "", 0}));

TEST_F(Memo, TextBufAfterAChangeReadsTheNewText) {
    TMemo* memo = CreateMainForm()->Memo1;
    memo->SetText("first");
    ASSERT_EQ(memo->GetTextLen(), 5);
    memo->Lines->Add("more");
    EXPECT_EQ(TextBuf(*memo, 64), "firstmore\r\n") << "what GetTextLen converted is stale";
    memo->SetText("x");
    ASSERT_EQ(memo->GetTextLen(), 1);
    EXPECT_EQ(TextBuf(*memo, 64), "x");
    EXPECT_EQ(TextBuf(*memo, 64), "x") << "the text is read again once the prepared one is used";
}

TEST_F(Memo, TenMegabytesGoThroughTextLenAndTextBuf) {
    TMemo* memo = CreateMainForm()->Memo1;
    std::string text;
    const std::string line = "<p>0123456789 abcdefghijklmnopqrstuvwxyz \xE2\x82\xAC</p>";
    while (text.size() < 10'000'000) {
        text += line + "\n";
    }
    Platform::GtkTextViewOf(*memo).get_buffer()->set_text(text);
    std::string expected;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        expected += text.substr(start, end - start) + "\r\n";
        start = end + 1;
    }
    const int length = memo->GetTextLen();
    ASSERT_EQ(length, static_cast<int>(expected.size()));
    std::string copied(static_cast<std::size_t>(length) + 1, '\0');
    EXPECT_EQ(memo->GetTextBuf(copied.data(), length + 1), length);
    copied.resize(static_cast<std::size_t>(length));
    EXPECT_TRUE(copied == expected);
}

// The colour the style gives the memo's selection, with the memo focused or not.
GdkRGBA SelectionBackground(TMemo& memo, bool focused) {
    GtkWidget* view = GTK_WIDGET(Platform::GtkTextViewOf(memo).gobj());
    const Platform::GLibPtr<GtkWidgetPath, gtk_widget_path_unref> heldPath(
        gtk_widget_path_copy(gtk_widget_get_path(view)));
    GtkWidgetPath* path = heldPath.get();
    gtk_widget_path_iter_set_state(path, gtk_widget_path_length(path) - 1,
                                   focused ? GTK_STATE_FLAG_FOCUSED : GTK_STATE_FLAG_NORMAL);
    for (const char* node : {"text", "selection"}) {
        gtk_widget_path_append_type(path, G_TYPE_NONE);
        gtk_widget_path_iter_set_object_name(path, -1, node);
    }
    const Platform::GObjectPtr<GtkStyleContext> style(gtk_style_context_new());
    GtkStyleContext* context = style.get();
    gtk_style_context_set_screen(context, gtk_widget_get_screen(view));
    gtk_style_context_set_path(context, path);
    gtk_style_context_set_state(context, GTK_STATE_FLAG_SELECTED);
    GdkRGBA* colour = nullptr;
    gtk_style_context_get(context, GTK_STATE_FLAG_SELECTED, "background-color", &colour, nullptr);
    const Platform::GLibPtr<GdkRGBA, gdk_rgba_free> heldColour(colour);
    return *heldColour;
}

TEST_F(Memo, WrapsWordsWithoutBarsAndHidesItsSelectionUnfocused) {
    TMemo* memo = CreateMainForm()->Memo1;
    EXPECT_EQ(Platform::GtkTextViewOf(*memo).get_wrap_mode(), Gtk::WRAP_WORD_CHAR);
    EXPECT_FALSE(Platform::GtkTextViewOf(*memo).get_accepts_tab());
    Gtk::PolicyType horizontal;
    Gtk::PolicyType vertical;
    Platform::GtkScrollerOf(*memo).get_policy(horizontal, vertical);
    EXPECT_EQ(horizontal, Gtk::POLICY_NEVER);
    EXPECT_EQ(vertical, Gtk::POLICY_EXTERNAL);
    EXPECT_EQ(Platform::GtkScrollerOf(*memo).get_shadow_type(), Gtk::SHADOW_IN);

    // No selection is drawn while the memo is unfocused.
    EXPECT_EQ(SelectionBackground(*memo, false).alpha, 0.0);
    EXPECT_GT(SelectionBackground(*memo, true).alpha, 0.0);
}

} // namespace
} // namespace GuiTests
