// Streams over global blocks: the block's whole size, zeros past the text, no copy of the
// block, and the block freed once, by the last stream.
#include "com/HGlobalStream.h"
#include "com/testing/HGlobalStreamTesting.h"
#include "com/PersistStreamInit.h"
#include "kernel/GlobalMemory.h"
#include "kernel/testing/GlobalMemoryTesting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>

namespace {

HGLOBAL BlockWith(const std::string& text, SIZE_T extra = 1) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, text.size() + extra);
    std::memcpy(block, text.data(), text.size());
    return block;
}

std::string ReadAll(IStream* stream) {
    std::string content;
    char chunk[7]; // odd size, so reads straddle the end
    ULONG got = 0;
    do {
        EXPECT_EQ(stream->Read(chunk, sizeof chunk, &got), S_OK);
        content.append(chunk, got);
    } while (got > 0);
    return content;
}

ULONGLONG Position(IStream* stream) {
    ULARGE_INTEGER position{};
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &position);
    return position.QuadPart;
}

// A block of a text and its padding of zero bytes, as a load makes it, read through a stream
// made over it.
struct BlockCase {
    const char* name;
    std::string text;
    SIZE_T padding;
    friend std::ostream& operator<<(std::ostream& out, const BlockCase& c) { return out << c.name; }
};

class StreamOverBlock : public testing::TestWithParam<BlockCase> {};

TEST_P(StreamOverBlock, ContentIsTheWholeBlockFromTheStart) {
    const BlockCase& c = GetParam();
    const std::size_t live = KernelTesting::LiveGlobalBlocks();
    _di_IStream stream;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith(c.text, c.padding), TRUE, &stream), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, c.text.size() + c.padding);
    EXPECT_EQ(stat.type, STGTY_STREAM);
    EXPECT_EQ(Position(stream), 0u);
    EXPECT_EQ(ReadAll(stream), c.text + std::string(c.padding, '\0'));
    stream.Clear();
    EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), live);
}

INSTANTIATE_TEST_SUITE_P(Blocks, StreamOverBlock,
                         testing::Values(BlockCase{"TextAndItsZero", "<p>hi</p>", 1},
                                         BlockCase{"TextAndSeveralZeros", "<p>hi</p>", 3},
                                         BlockCase{"EmptyTextGivesOneZeroByte", "", 1}),
                         [](const testing::TestParamInfo<BlockCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(HGlobalStream, StreamReadsTheBlockItselfWithoutACopy) {
    HGLOBAL block = BlockWith("abc");
    _di_IStream stream;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), S_OK);
    HGLOBAL under = nullptr;
    ASSERT_EQ(GetHGlobalFromStream(stream, &under), S_OK);
    EXPECT_EQ(under, block);
    static_cast<char*>(block)[1] = 'X'; // visible through the stream: it is the same memory
    EXPECT_EQ(ReadAll(stream), std::string("aXc\0", 4));
}

TEST(HGlobalStream, LastReferenceAmongClonesFreesTheBlockOnce) {
    const std::size_t live = KernelTesting::LiveGlobalBlocks();
    _di_IStream stream;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith("abcdef"), TRUE, &stream), S_OK);
    char two[2];
    stream->Read(two, 2, nullptr);
    _di_IStream clone;
    ASSERT_EQ(stream->Clone(&clone), S_OK);
    EXPECT_EQ(Position(clone), 2u) << "a clone starts where its original stands";
    _di_IStream extra = stream; // a second reference, as a reader keeping the stream would hold
    stream.Clear();
    extra.Clear();
    EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), live + 1) << "the clone still needs the block";
    EXPECT_EQ(ReadAll(clone), std::string("cdef\0", 5));
    clone.Clear();
    EXPECT_EQ(KernelTesting::LiveGlobalBlocks(), live);
}

TEST(HGlobalStream, WithoutDeleteOnReleaseTheCallerKeepsTheBlock) {
    HGLOBAL block = BlockWith("x");
    {
        _di_IStream stream;
        ASSERT_EQ(CreateStreamOnHGlobal(block, FALSE, &stream), S_OK);
    }
    EXPECT_EQ(GlobalSize(block), 2u);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(HGlobalStream, SeekWriteAndSetSize) {
    _di_IStream stream;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    ULONG written = 0;
    ASSERT_EQ(stream->Write("hello", 5, &written), S_OK);
    EXPECT_EQ(written, 5u);
    LARGE_INTEGER move{};
    move.QuadPart = 8;
    ULARGE_INTEGER position{};
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, &position), S_OK);
    ASSERT_EQ(stream->Write("!", 1, nullptr), S_OK);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(ReadAll(stream), std::string("hello\0\0\0!", 9))
        << "a gap past the end reads as zeros";

    move.QuadPart = -1;
    EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, nullptr), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(stream->Seek(move, 7, nullptr), STG_E_INVALIDFUNCTION);
    ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &position), S_OK);
    EXPECT_EQ(position.QuadPart, 8u);

    ULARGE_INTEGER size{};
    size.QuadPart = 3;
    ASSERT_EQ(stream->SetSize(size), S_OK);
    size.QuadPart = 6;
    ASSERT_EQ(stream->SetSize(size), S_OK);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(ReadAll(stream), std::string("hel\0\0\0", 6)) << "regrown bytes are zero";
}

TEST(HGlobalStream, ShrunkenBytesReadAsZeroWhenTheBlockRegrows) {
    _di_IStream stream;
    ASSERT_EQ(CreateStreamOnHGlobal(BlockWith("0123456789", 0), TRUE, &stream), S_OK);
    ULARGE_INTEGER size{};
    ASSERT_EQ(stream->SetSize(size), S_OK);
    size.QuadPart = 100; // past the block's capacity, so the block moves and grows
    ASSERT_EQ(stream->SetSize(size), S_OK);
    EXPECT_EQ(ReadAll(stream), std::string(100, '\0'));
}

TEST(HGlobalStream, ForcedCreationFailureLeavesTheBlockWithTheCaller) {
    HGLOBAL block = BlockWith("x");
    ComTesting::FailCreateStreamOnHGlobal(E_OUTOFMEMORY);
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(CreateStreamOnHGlobal(block, TRUE, &stream), E_OUTOFMEMORY);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(GlobalSize(block), 2u);
    GlobalFree(block);
}

TEST(HGlobalStream, ArgumentErrors) {
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, nullptr), E_INVALIDARG);
    int notABlock = 0;
    IStream* stream = nullptr;
    EXPECT_EQ(CreateStreamOnHGlobal(&notABlock, TRUE, &stream), E_INVALIDARG);
    _di_IStream valid;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &valid), S_OK);
    EXPECT_EQ(valid->Read(nullptr, 1, nullptr), STG_E_INVALIDPOINTER);
    EXPECT_EQ(valid->Stat(nullptr, 0), STG_E_INVALIDPOINTER);
}

} // namespace
