// The program's own layout hands the browser control its stored state: 156 bytes, which the
// control is given unchanged at the first showing, at every desktop resolution. The bytes are
// written out here field by field, as the control's own block and an empty shell link.
#include "VclTestSupport.h"

#include <cstdint>

namespace ComponentTests {
namespace {

using StoredState = VclTest;

class StateBytes {
public:
    StateBytes& Number(std::uint32_t value, int size = 4) {
        for (int i = 0; i < size; ++i) {
            bytes_.push_back(static_cast<BYTE>(value >> (8 * i) & 0xFF));
        }
        return *this;
    }
    StateBytes& Zeros(int count) {
        bytes_.insert(bytes_.end(), static_cast<std::size_t>(count), 0);
        return *this;
    }
    StateBytes& Guid(std::uint32_t data1, std::uint16_t data2, std::uint16_t data3,
                     std::initializer_list<BYTE> data4) {
        Number(data1).Number(data2, 2).Number(data3, 2);
        bytes_.insert(bytes_.end(), data4);
        return *this;
    }
    const std::vector<BYTE>& Bytes() const { return bytes_; }

private:
    std::vector<BYTE> bytes_;
};

std::vector<BYTE> TheLayoutsState() {
    StateBytes state;
    state.Number(76)          // this block's length; the shell link follows
        .Number(7938)         // the pane's 300 pixels in HIMETRIC at 96 pixels per inch
        .Number(9128)         // and its 345
        .Zeros(24)
        .Number(76)
        .Zeros(8)
        .Number(1)
        .Guid(0x0057D0E0, 0x3573, 0x11CF, {0xAE, 0x69, 0x08, 0x00, 0x2B, 0x2E, 0x12, 0x62})
        .Number(8)
        .Number(0);
    // An empty shell link's header: its size, its class, IsUnicode alone, no attributes,
    // times, size or icon, shown normally, no hot key, and its reserved fields.
    state.Number(76)
        .Guid(0x00021401, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46})
        .Number(0x80)
        .Number(0)
        .Zeros(24)
        .Number(0)
        .Number(0)
        .Number(1)
        .Number(0, 2)
        .Zeros(10);
    state.Number(0); // the link's terminal block
    return state.Bytes();
}

TEST_F(StoredState, TheControlGetsTheLayoutsStateUnchanged) {
    const std::vector<BYTE> expected = TheLayoutsState();
    ASSERT_EQ(expected.size(), 156u);
    TForm1* form = CreateMainForm();
    EXPECT_EQ(form->WebBrowser1->GetControlData(), expected);
    ASSERT_TRUE(ShowAndWait(*form));
    EXPECT_EQ(fakeLog.loaded, expected) << "the bytes the control read from its stream";
}

} // namespace
} // namespace ComponentTests
