// Random Read/Write/Seek/SetSize/Stat/Clone sequences on a stream over a global block, against
// a model of what the stream must hold.
#include "FuzzCheck.h"
#include "com/HGlobalStream.h"
#include "com/PersistStreamInit.h"
#include "kernel/GlobalMemory.h"
#include "kernel/testing/GlobalMemoryTesting.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Turns the fuzzer's bytes into choices. It borrows the bytes without copying them, so they must
// outlive it, and reading past their end gives zeros instead of failing.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return at_ >= size_; }
    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    // Joins two bytes, high byte first, and reduces them modulo the bound, so the result is below
    // it: bytes 1 and 2 make 258, which a bound of 64 turns into 2. A zero bound answers 0 to
    // avoid dividing by zero, but still uses up the two bytes.
    std::uint32_t Number(std::uint32_t bound) {
        std::uint32_t value = Byte();
        value = value << 8 | Byte();
        return bound == 0 ? 0 : value % bound;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

// Equal to 65536, so a two-byte number passes through the modulo unchanged and covers 0 to 65535.
constexpr std::uint32_t Bound = 1 << 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Taken before the block is allocated, so the comparison at the end covers it and whatever the
    // stream operations allocate.
    const std::size_t liveBefore = KernelTesting::LiveGlobalBlocks();
    Input input(data, size);
    std::vector<std::uint8_t> model(input.Number(64));
    for (auto& byte : model) {
        byte = input.Byte();
    }
    // A fixed block's handle is its address, which lets the copy below write to it without
    // locking.
    HGLOBAL block = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, model.size());
    if (!model.empty()) {
        std::memcpy(block, model.data(), model.size());
    }
    {
        _di_IStream stream;
        // TRUE hands the block to the stream, which frees it on the last release; nothing here may
        // free it as well.
        Check(CreateStreamOnHGlobal(block, TRUE, &stream) == S_OK);
        _di_IStream clone;
        std::uint64_t position = 0;
        std::uint64_t clonePosition = 0;
        std::vector<std::uint8_t> buffer;
        // Every round takes at least the operation byte, so the loop ends with the input.
        while (!input.Empty()) {
            switch (input.Byte() % 6) {
            case 0: { // Read
                const std::uint32_t count = input.Number(Bound);
                buffer.assign(count + 1, 0xAA); // never a null buffer, even for no bytes
                ULONG got = 0;
                Check(stream->Read(buffer.data(), count, &got) == S_OK);
                const std::uint64_t available =
                    position < model.size() ? model.size() - position : 0;
                // A position past the end is legal and reads nothing, still with S_OK. With 10
                // bytes held and position 8, a read of 5 gets 2.
                Check(got == std::min<std::uint64_t>(count, available));
                Check(got == 0 || std::memcmp(buffer.data(), model.data() + position, got) == 0);
                position += got;
                break;
            }
            case 1: { // Write
                const std::uint32_t count = input.Number(Bound);
                buffer.resize(count + 1);
                for (auto& byte : buffer) {
                    byte = input.Byte();
                }
                ULONG written = 0;
                Check(stream->Write(buffer.data(), count, &written) == S_OK && written == count);
                if (count > 0) {
                    // Writing past the end fills the gap with zeros: 5 bytes at position 100 of a
                    // 10-byte stream make it 105 long, with 10 to 99 zero. An empty write leaves
                    // the size alone, even there.
                    if (position + count > model.size()) {
                        model.resize(position + count, 0);
                    }
                    std::memcpy(model.data() + position, buffer.data(), count);
                    position += count;
                }
                break;
            }
            case 2: { // Seek
                // Origin 3 is deliberately possible, as it must be refused.
                const DWORD origin = input.Byte() % 4;
                LARGE_INTEGER move{};
                // Shifts the range to -32768 through 32767, so moves go both ways.
                move.QuadPart = static_cast<std::int64_t>(input.Number(Bound)) - Bound / 2;
                ULARGE_INTEGER now{};
                const HRESULT result = stream->Seek(move, origin, &now);
                const std::int64_t base = origin == STREAM_SEEK_SET ? 0
                                          : origin == STREAM_SEEK_CUR
                                              ? static_cast<std::int64_t>(position)
                                              : static_cast<std::int64_t>(model.size());
                const std::int64_t target = base + move.QuadPart;
                // A refused seek leaves the position as it was; a target beyond the end is
                // accepted without growing the stream.
                if (origin > STREAM_SEEK_END || target < 0) {
                    Check(result == STG_E_INVALIDFUNCTION);
                } else {
                    Check(result == S_OK && now.QuadPart == static_cast<std::uint64_t>(target));
                    position = static_cast<std::uint64_t>(target);
                }
                break;
            }
            case 3: { // SetSize
                ULARGE_INTEGER newSize{};
                newSize.QuadPart = input.Number(Bound);
                Check(stream->SetSize(newSize) == S_OK);
                // Growth adds zeros and shrinking drops the tail. The position stays put, so it
                // may now lie past the end.
                model.resize(newSize.QuadPart, 0);
                break;
            }
            case 4: { // Stat
                STATSTG stat{};
                Check(stream->Stat(&stat, STATFLAG_NONAME) == S_OK);
                Check(stat.cbSize.QuadPart == model.size() && stat.type == STGTY_STREAM);
                break;
            }
            case 5: { // Clone: shares the bytes, keeps its own position
                // The stream's own position is not advanced here, so later operations would expose
                // a clone that moved it.
                Check(stream->Clone(&clone) == S_OK);
                clonePosition = position;
                buffer.assign(8, 0);
                ULONG got = 0;
                clone->Read(buffer.data(), 8, &got);
                const std::uint64_t available =
                    clonePosition < model.size() ? model.size() - clonePosition : 0;
                Check(got == std::min<std::uint64_t>(8, available));
                Check(got == 0 ||
                      std::memcmp(buffer.data(), model.data() + clonePosition, got) == 0);
                break;
            }
            }
        }
    }
    // Checked after the inner scope has released the stream and the last clone, which together
    // keep the block alive.
    Check(KernelTesting::LiveGlobalBlocks() == liveBefore);
    return 0;
}
