// Numbers read from reply texts: blanks, signs, trailing text and values
// beyond the width.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "interface/ReplyNumbers.h"

namespace {

// Each text has a 32-bit and a 64-bit expected value. Leading zeros and blanks are skipped and one
// sign is taken. Reading stops at the first non-digit, so "12AB" gives 12, and a text with no
// digits gives 0. A value past a width stays at that width's limit: "2147483648" gives MAX32 in 32
// bits but reads exactly in 64.
TEST(ReplyNumbers, ReadDigitsAfterBlanksAndHoldValuesAtTheWidthsLimits) {
    struct Case {
        const char* text;
        int32_t value32;
        int64_t value64;
    };
    constexpr int32_t MAX32 = std::numeric_limits<int32_t>::max();
    constexpr int32_t MIN32 = std::numeric_limits<int32_t>::min();
    constexpr int64_t MAX64 = std::numeric_limits<int64_t>::max();
    constexpr int64_t MIN64 = std::numeric_limits<int64_t>::min();
    const Case cases[] = {
        {"000123", 123, 123},
        {"  42", 42, 42},
        {"-17", -17, -17},
        {"+8", 8, 8},
        {"12AB", 12, 12},
        {"", 0, 0},
        {"S", 0, 0},
        {"2147483647", MAX32, 2147483647LL},
        {"2147483648", MAX32, 2147483648LL},
        {"-2147483648", MIN32, -2147483648LL},
        {"-2147483649", MIN32, -2147483649LL},
        {"9223372036854775807", MAX32, MAX64},
        {"99999999999999999999", MAX32, MAX64},
        {"-9223372036854775808", MIN32, MIN64},
        {"-99999999999999999999", MIN32, MIN64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(iReplyNumber32(c.text), c.value32);
        EXPECT_EQ(llReplyNumber64(c.text), c.value64);
    }
    // A null text reads as 0, the same as an empty one.
    EXPECT_EQ(iReplyNumber32(nullptr), 0);
}

}  // namespace
