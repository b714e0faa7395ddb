// MulDiv as the system does it: exact 64-bit product, symmetric rounding, -1 on overflow.
#include "kernel/MulDiv.h"

#include <cstdint>
#include <limits>

int WINAPI MulDiv(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    const std::int64_t product = static_cast<std::int64_t>(number) * numerator;
    const bool negative = (product < 0) != (denominator < 0);
    const std::uint64_t magnitude =
        product < 0 ? 0 - static_cast<std::uint64_t>(product) : static_cast<std::uint64_t>(product);
    const std::uint64_t divisor = denominator < 0 ? 0 - static_cast<std::uint64_t>(denominator)
                                                  : static_cast<std::uint64_t>(denominator);
    const std::uint64_t rounded = (magnitude + divisor / 2) / divisor;
    const std::uint64_t limit =
        static_cast<std::uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (rounded > limit) {
        return -1;
    }
    const auto result = static_cast<std::int64_t>(rounded);
    return static_cast<int>(negative ? -result : result);
}
