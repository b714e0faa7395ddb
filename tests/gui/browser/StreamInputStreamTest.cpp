// The input stream the engine pulls a document through: the text passes in the reader's
// chunks, and the zero bytes that pad the block after it never reach the reader.
#include "MainLoop.h"

#include "browser/webkit/StreamInputStream.h"
#include "com/HGlobalStream.h"
#include "com/InterfacePtr.h"
#include "glibptr/GLibPtr.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using InputPtr = Platform::GObjectPtr<GInputStream>;

InterfacePtr<IStream> StreamOf(const std::string& bytes) {
    InterfacePtr<IStream> stream;
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ULONG written = 0;
    EXPECT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
    EXPECT_EQ(written, bytes.size());
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
    return stream;
}

ULONGLONG PositionOf(IStream* stream) {
    ULARGE_INTEGER position{};
    EXPECT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position), S_OK);
    return position.QuadPart;
}

// Everything the reader gets, read `chunk` bytes at a time until the stream says it has ended.
// Every read before the end must hand over something: a read of nothing is the end to GIO.
std::string ReadAll(GInputStream* input, gsize chunk) {
    std::string got;
    std::vector<char> buffer(chunk);
    for (;;) {
        GError* failure = nullptr;
        const gssize read = g_input_stream_read(input, buffer.data(), chunk, nullptr, &failure);
        const Platform::GErrorPtr error(failure);
        EXPECT_EQ(error, nullptr) << (error ? error->message : "");
        if (read <= 0) {
            return got;
        }
        EXPECT_LE(static_cast<gsize>(read), chunk);
        got.append(buffer.data(), static_cast<std::size_t>(read));
    }
}

struct ZeroCase {
    const char* name;
    std::string source;
    gsize chunk;
    std::string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ZeroCase& test, std::ostream* out) {
    *out << test.name;
}

class ZeroBytes : public testing::TestWithParam<ZeroCase> {};

TEST_P(ZeroBytes, OnlyThoseThatTextFollowsReachTheReader) {
    const ZeroCase& test = GetParam();
    InterfacePtr<IStream> source = StreamOf(test.source);
    const InputPtr input(Platform::NewStreamInputStream(source));
    EXPECT_EQ(ReadAll(input.get(), test.chunk), test.expected);
    EXPECT_EQ(PositionOf(source), test.source.size()) << "the source is read to its end";
    // Once ended, the stream stays ended.
    char byte = 'x';
    EXPECT_EQ(g_input_stream_read(input.get(), &byte, 1, nullptr, nullptr), 0);
}

const std::string Page = "<textarea>abc\r\n";

INSTANTIATE_TEST_SUITE_P(
    Table, ZeroBytes,
    testing::Values(
        ZeroCase{"OneZeroAtTheEnd", Page + "\0"s, 4096, Page},
        ZeroCase{"ManyZerosAtTheEndOverSeveralReads", Page + std::string(37, '\0'), 8, Page},
        ZeroCase{"EndZerosBeginAtAReadBoundary", "abcd\0\0\0\0\0"s, 4, "abcd"},
        ZeroCase{"ZerosInTheMiddleThenText", "ab\0\0cd\0"s, 4096, "ab\0\0cd"s},
        ZeroCase{"ZerosAcrossTheReadBoundaryThenText", "abc\0\0\0de\0\0"s, 4, "abc\0\0\0de"s},
        ZeroCase{"ZerosLongerThanAReadThenText", "a"s + std::string(10, '\0') + "b\0"s, 3,
                 "a"s + std::string(10, '\0') + "b"},
        ZeroCase{"TextAfterZerosLongerThanTheRead", "a\0"s + std::string(9, 'x') + "\0"s, 4,
                 "a\0"s + std::string(9, 'x')},
        ZeroCase{"TextAfterZerosEndsInZerosThatTextFollows", "a\0b\0\0c\0"s, 3, "a\0b\0\0c"s},
        ZeroCase{"SingleByteReads", "a\0b\0\0c\0\0"s, 1, "a\0b\0\0c"s},
        ZeroCase{"ZeroFirst", "\0a\0"s, 2, "\0a"s},
        ZeroCase{"AllZeros", std::string(100, '\0'), 7, ""},
        ZeroCase{"OneZeroOnly", "\0"s, 4096, ""}, ZeroCase{"Empty", "", 4096, ""},
        ZeroCase{"NoZeros", Page, 5, Page}),
    [](const testing::TestParamInfo<ZeroCase>& info) { return std::string(info.param.name); });

// The engine gets each chunk of text as soon as it asks, not after the whole stream was read,
// and what is kept aside behind a run of zeros is at most one read.
TEST(StreamInputStream, HandsTextOnWithoutReadingAhead) {
    constexpr gsize Chunk = 4096;
    const std::string text = "abc" + std::string(Chunk - 3, '\0') + std::string(1024 * 1024, 'x');
    InterfacePtr<IStream> source = StreamOf(text + "\0"s);
    const InputPtr stream(Platform::NewStreamInputStream(source));
    GInputStream* input = stream.get();
    std::vector<char> buffer(Chunk);
    ASSERT_EQ(g_input_stream_read(input, buffer.data(), Chunk, nullptr, nullptr), 3);
    EXPECT_EQ(PositionOf(source), Chunk);
    // Text follows the zeros, so they go on; the text read with them waits for the next read.
    ASSERT_EQ(g_input_stream_read(input, buffer.data(), Chunk, nullptr, nullptr),
              static_cast<gssize>(Chunk - 3));
    EXPECT_EQ(std::string(buffer.data(), Chunk - 3), std::string(Chunk - 3, '\0'));
    EXPECT_EQ(PositionOf(source), 2 * Chunk);
    ASSERT_EQ(g_input_stream_read(input, buffer.data(), Chunk, nullptr, nullptr),
              static_cast<gssize>(Chunk));
    EXPECT_EQ(std::string(buffer.data(), Chunk), std::string(Chunk, 'x'));
    EXPECT_EQ(PositionOf(source), 2 * Chunk);
    EXPECT_EQ(ReadAll(input, Chunk), text.substr(2 * Chunk));
}

// The engine reads asynchronously; those reads answer on this thread with the same bytes.
TEST(StreamInputStream, AsynchronousReadsHoldBackTheZerosAsWell) {
    InterfacePtr<IStream> source = StreamOf("ab\0c\0\0"s);
    const InputPtr stream(Platform::NewStreamInputStream(source));
    GInputStream* input = stream.get();
    std::string got;
    char buffer[2];
    for (bool ended = false; !ended;) {
        bool done = false;
        gssize read = -1;
        struct Outcome {
            bool* done;
            gssize* read;
        } outcome{&done, &read};
        g_input_stream_read_async(
            input, buffer, sizeof buffer, G_PRIORITY_DEFAULT, nullptr,
            [](GObject* object, GAsyncResult* result, gpointer data) {
                auto* answer = static_cast<Outcome*>(data);
                *answer->read = g_input_stream_read_finish(G_INPUT_STREAM(object), result, nullptr);
                *answer->done = true;
            },
            &outcome);
        ASSERT_TRUE(GuiTests::RunUntil([&] { return done; }));
        ASSERT_GE(read, 0);
        got.append(buffer, static_cast<std::size_t>(read));
        ended = read == 0;
    }
    EXPECT_EQ(got, "ab\0c"s);
}

} // namespace
